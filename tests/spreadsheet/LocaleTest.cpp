// The workbook under an Italian process locale: the file is the same, byte for byte, as under
// the "C" locale, formulas read and write the point, and the writer leaves the thread's locale
// as it found it. The Italian locale must be installed (scripts/test.sh makes it available): a
// missing locale is a failure here, never a skip.
#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "tests/spreadsheet/XlsxReadBack.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>

namespace velcaro::spreadsheet {
namespace {

namespace fs = std::filesystem;
using xlsxcheck::TempFolder;

constexpr const char* kItalian = "it_IT.UTF-8";

// Runs the test body with the whole process locale set to `name`, and puts "C" back after.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name) { ok_ = std::setlocale(LC_ALL, name) != nullptr; }
    ~ProcessLocale() { std::setlocale(LC_ALL, "C"); }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// One part of the saved package, as its bytes.
std::string Part(const fs::path& xlsx, const std::string& part) {
    const std::string cmd =
        "/usr/bin/python3 -c \"import sys, zipfile; "
        "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))\" '" +
        xlsx.string() + "' '" + part + "'";
    std::string out;
    if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
            out.append(buf, n);
        EXPECT_EQ(::pclose(pipe), 0) << "cannot read " << part << " of " << xlsx;
    }
    return out;
}

// A sheet with the figures the Italian desktop broke: a computed value with many digits, a
// column width, the page margins (written by default), a print scale and a window zoom.
void Build(Application& app) {
    app.Workbooks().Add();
    Worksheet s = app.Workbooks(1).Worksheets(1);
    s.Name("Riepilogo Imballo");
    s.Range("A1").Value(9.800000000000001);
    s.Range("A2").Value(-0.5);
    s.Range("A3").Value(1234567.25);
    s.Range("A4").Formula("=SE(A1>0,5;A1*0,5;1,5)");
    s.Range("A5").Formula("=A3/1000");
    s.Range("A6").Formula("=ARROTONDA(2.675,2)");
    s.Range("A7").Formula("=A2&\" kg\"");
    s.Range("A3").NumberFormat("#.##0,00");
    s.Columns(1).ColumnWidth(27);
    s.Range("A1").Font().Size(10.5);
    s.PageSetup().Zoom(80);
    app.ActiveWindow().Zoom(90);
}

fs::path SaveUnder(const char* locale, const fs::path& folder) {
    const ProcessLocale scope(locale);
    EXPECT_TRUE(scope.ok()) << locale << " is not installed (scripts/install-deps.sh makes it)";
    Application app;
    Build(app);
    const fs::path file = folder / (std::string(locale) + ".xlsx");
    app.Workbooks(1).SaveAs(file.string());
    // The writer's own numeric locale is gone again: the thread is back to the user's.
    if (scope.ok() && std::string(locale) == kItalian) {
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
    return file;
}

TEST(WorkbookUnderItalianLocale, EveryPartIsTheSameAsUnderTheCLocale) {
    TempFolder folder;
    const fs::path italian = SaveUnder(kItalian, folder.path());
    const fs::path c = SaveUnder("C.UTF-8", folder.path());
    // docProps/core.xml holds the time of saving and is left out.
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/styles.xml", "xl/workbook.xml",
                             "[Content_Types].xml", "docProps/app.xml"})
        EXPECT_EQ(Part(italian, part), Part(c, part)) << part;
}

// The exact texts that came out with commas on an Italian desktop.
TEST(WorkbookUnderItalianLocale, NumbersInTheSheetXmlHaveThePoint) {
    TempFolder folder;
    const std::string xml = Part(SaveUnder(kItalian, folder.path()), "xl/worksheets/sheet1.xml");
    for (const char* fragment :
         {"<v>9.800000000000001</v>", "<v>-0.5</v>", "<v>1234567.25</v>", "<v>1234.56725</v>",
          "<f>IF(A1&gt;0.5,A1*0.5,1.5)</f><v>4.9</v>", "<f>ROUND(2.675,2)</f><v>2.68</v>",
          "<v>-0.5 kg</v>", "width=\"27.7109375\"", "scale=\"80\"", "zoomScale=\"90\"",
          "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
          "footer=\"0.3\"/>"})
        EXPECT_NE(xml.find(fragment), std::string::npos) << fragment << "\nin\n" << xml;
}

struct FormulaUnderLocale {
    const char* name;
    const char* formula;
    const char* invariant;
    CellValue value;
};

const FormulaUnderLocale kFormulas[] = {
    {"decimal_point_in_comma_form", "=0.5*3", "=0.5*3", 1.5},
    {"decimal_comma_in_semicolon_form", "=SE(1>0;0,25;1)", "=IF(1>0,0.25,1)", 0.25},
    {"exponent", "=1.5E3+1", "=1.5E3+1", 1501.0},
    {"text_read_as_number", "=\"2.5\"*2", "=\"2.5\"*2", 5.0},
    {"number_joined_to_text", "=0.1+0.2&\"\"", "=0.1+0.2&\"\"", std::string("0.3")},
    {"round_half_away_from_the_shown_digits", "=ARROTONDA(1.005,2)", "=ROUND(1.005,2)", 1.01},
};

class FormulaUnderItalianLocale : public ::testing::TestWithParam<FormulaUnderLocale> {};

TEST_P(FormulaUnderItalianLocale, ReadsAndWritesThePoint) {
    const ProcessLocale scope(kItalian);
    ASSERT_TRUE(scope.ok()) << "it_IT.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    Application app;
    app.Workbooks().Add();
    Worksheet s = app.Workbooks(1).Worksheets(1);
    s.Range("A1").Formula(GetParam().formula);
    s.Calculate();
    EXPECT_EQ(ToInvariantFormula(GetParam().formula), GetParam().invariant);
    EXPECT_EQ(s.Range("A1").Value(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, FormulaUnderItalianLocale, ::testing::ValuesIn(kFormulas),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeneralNumberText, IsPrintfGeneralFormWithThePointUnderAnyLocale) {
    const ProcessLocale scope(kItalian);
    ASSERT_TRUE(scope.ok()) << "it_IT.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    EXPECT_EQ(GeneralNumberText(9.800000000000001), "9.8");
    EXPECT_EQ(GeneralNumberText(1234.5), "1234.5");
    EXPECT_EQ(GeneralNumberText(-0.001), "-0.001");
    EXPECT_EQ(GeneralNumberText(1e20), "1e+20");
    EXPECT_EQ(GeneralNumberText(123456789012345678.0), "1.23456789012346e+17");
}

} // namespace
} // namespace velcaro::spreadsheet
