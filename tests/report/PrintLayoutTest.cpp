// The summary as it prints: the page set-up, print area, header and footer and the document
// properties of the saved workbook, read back by openpyxl, under the "C" and the Italian
// process locale alike.
#include "tests/report/ExportFixture.h"
#include "tests/report/ReadBack.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace velcaro::report::testing {
namespace {

const std::string kSheet = "Riepilogo Imballo!";
const std::string kProgram = std::string("Velcaro ") + VELCARO_VERSION;
constexpr std::time_t kExportTime = 1772712000; // 5 March 2026, 12:00 UTC

// The summary sheet's header line exactly as the file holds it.
std::string HeaderOf(const fs::path& xlsx) {
    const std::string cmd =
        "/usr/bin/python3 -c \"import sys, zipfile, xml.etree.ElementTree as ET; "
        "x = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml')); "
        "h = x.find('.//{http://schemas.openxmlformats.org/spreadsheetml/2006/main}oddHeader'); "
        "sys.stdout.write('(none)' if h is None else h.text)\" '" +
        xlsx.string() + "'";
    std::string out;
    if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
        char buf[1024];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
            out.append(buf, n);
        ::pclose(pipe);
    }
    return out;
}

class PrintLayout : public ::testing::TestWithParam<const char*>, public ExportFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(ReaderAvailable())
            << "python3-openpyxl is not installed (scripts/install-deps.sh installs it)";
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr)
            << GetParam() << " is not installed (scripts/install-deps.sh or scripts/test.sh)";
        exporter.Now = [] { return kExportTime; };
        exporter.UserName = [] { return std::string("Anna Rossi"); };
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    Facts ExportAndRead() {
        host.QueueAnswer(ui::DialogButton::No);
        const auto file = folder.path() / "riepilogo.xlsx";
        exporter.EsportaExcel(file.string());
        EXPECT_TRUE(fs::exists(file)) << DialogTexts();
        return ReadBack(file);
    }

    TempFolder folder;
};

TEST_P(PrintLayout, OneLandscapeA4PageThatSaysWhatItIs) {
    const Facts f = ExportAndRead();
    const std::pair<std::string, std::string> expected[] = {
        {kSheet + "orientation", "landscape"},
        {kSheet + "paper", "9"},
        {kSheet + "fit_to_page", "True"},
        {kSheet + "fit", "1 x 1"},
        {kSheet + "print_scale", "80"},
        {kSheet + "print_area", "$B$2:$S$37"},
        {kSheet + "centred", "True|None"},
        {kSheet + "margins", "0.5|0.5|0.8|0.8|0.3|0.3"},
        {kSheet + "header.left", "Pezzo 180 × 260 × 120 mm, 850 g - Contenitore CL1208"},
        {kSheet + "header.center", "Riepilogo Imballo"},
        {kSheet + "header.right", "05/03/2026"},
        {kSheet + "footer.left", kProgram},
        {kSheet + "footer.center", "Pagina &P di &N"},
        {"property.title", "Riepilogo Imballo"},
        {"property.subject",
         "Imballo del pezzo 180 × 260 × 120 mm, 850 g, nel contenitore CL1208 (Cassa 1200x800)"},
        {"property.creator", "Anna Rossi"},
        {"property.keywords", "imballo, riepilogo, CL1208, CASSA di LEGNO"},
        {"property.description", "Creato con " + kProgram},
        {"property.company", ""},
        {"property.created", "2026-03-05T12:00:00Z"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Fact(f, key), value) << key;
    // The on-screen zoom is not the page's business.
    EXPECT_EQ(Fact(f, kSheet + "footer.right"), "(none)");
}

// A container code with an ampersand shows as written, not as a header code.
TEST_P(PrintLayout, AnAmpersandInTheCodeIsPrintedAsItIs) {
    records.ExcelContenitore.Codice = "A&B";
    host.QueueAnswer(ui::DialogButton::No);
    const auto file = folder.path() / "riepilogo.xlsx";
    exporter.EsportaExcel(file.string());
    ASSERT_TRUE(exporter.ExcelApp);
    // The file holds the doubled ampersand; the layer reads back what was set.
    EXPECT_EQ(HeaderOf(file), "&LPezzo 180 × 260 × 120 mm, 850 g - Contenitore A&&B"
                              "&CRiepilogo Imballo&R05/03/2026");
}

INSTANTIATE_TEST_SUITE_P(Locales, PrintLayout, ::testing::Values("C.UTF-8", "it_IT.UTF-8"),
                         [](const auto& info) {
                             return std::string(info.param[0] == 'C' ? "C" : "Italian");
                         });

} // namespace
} // namespace velcaro::report::testing
