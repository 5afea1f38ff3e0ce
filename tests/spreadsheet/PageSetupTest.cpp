// How a sheet prints and what the workbook says about itself: the page set-up members refuse
// what the file cannot hold, and what they set is what an independent reader finds.
#include "platform/Error.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "tests/spreadsheet/XlsxReadBack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace velcaro::spreadsheet {
namespace {

using xlsxcheck::Fact;
using xlsxcheck::ReadBack;
using xlsxcheck::ReaderAvailable;
using xlsxcheck::TempFolder;

struct Refusal {
    const char* name;
    std::function<void(PageSetup&)> act;
};

const Refusal kRefusals[] = {
    {"orientation_three", [](PageSetup& p) { p.Orientation(3); }},
    {"paper_119", [](PageSetup& p) { p.PaperSize(119); }},
    {"negative_pages_wide", [](PageSetup& p) { p.FitToPagesWide(-1); }},
    {"pages_tall_beyond_the_file", [](PageSetup& p) { p.FitToPagesTall(32768); }},
    {"negative_margin", [](PageSetup& p) { p.LeftMargin(-1); }},
    {"margin_not_a_number", [](PageSetup& p) { p.TopMargin(std::nan("")); }},
    {"print_area_not_an_address", [](PageSetup& p) { p.PrintArea("B2:"); }},
    {"zoom_true", [](PageSetup& p) { p.Zoom(true); }},
    {"header_of_256_characters",
     [](PageSetup& p) {
         p.LeftHeader(std::string(120, 'a'));
         p.RightHeader(std::string(131, 'b')); // "&L" + 120 + "&R" + 131 = 255: accepted
         p.CenterHeader("cd");                 // 2 + 2 more: refused
     }},
};

class PageSetupRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(PageSetupRefuses, WithAnErrorAndLeavesThePageAsItWas) {
    Application app;
    app.Workbooks().Add();
    PageSetup page = app.ActiveSheet().PageSetup();
    EXPECT_THROW(GetParam().act(page), Error);
    EXPECT_EQ(page.Orientation(), xlPortrait);
    EXPECT_EQ(page.PaperSize(), 0);
    EXPECT_EQ(page.FitToPagesWide(), 1);
    EXPECT_EQ(page.FitToPagesTall(), 1);
    EXPECT_FALSE(page.FittedToPages());
    EXPECT_EQ(page.LeftMargin(), 0.7 * 72);
    EXPECT_EQ(page.TopMargin(), 0.75 * 72);
    EXPECT_EQ(page.PrintArea(), "");
    EXPECT_EQ(page.CenterHeader(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, PageSetupRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderFooterLiteral, DoublesEveryAmpersandAndNothingElse) {
    EXPECT_EQ(HeaderFooterLiteral("Rossi & Figli"), "Rossi && Figli");
    EXPECT_EQ(HeaderFooterLiteral("&P&&"), "&&P&&&&");
    EXPECT_EQ(HeaderFooterLiteral("Pezzo 300 × 400 mm"), "Pezzo 300 × 400 mm");
}

TEST(DocumentProperties, UnknownNameIsRefusedAndKnownOnesReadBack) {
    Application app;
    Workbook book = app.Workbooks().Add();
    EXPECT_THROW(book.BuiltinDocumentProperties("Autore"), Error);
    book.BuiltinDocumentProperties("author").Value("Anna Rossi");
    EXPECT_EQ(book.BuiltinDocumentProperties("Author").Value(), "Anna Rossi");
    EXPECT_EQ(book.BuiltinDocumentProperties("Title").Value(), "");
    EXPECT_FALSE(book.CreationDate());
}

TEST(PageSetupRoundTrip, AnIndependentReaderFindsWhatWasSet) {
    ASSERT_TRUE(ReaderAvailable()) << "python3-openpyxl is not installed";
    TempFolder folder;
    Application app;
    Workbook book = app.Workbooks().Add();
    Worksheet sheet = book.Worksheets(1);
    sheet.Name("Foglio");
    sheet.Range("A1").Value("x");
    PageSetup page = sheet.PageSetup();
    page.Zoom(75);
    page.Zoom(false);
    page.FitToPagesWide(1);
    page.FitToPagesTall(0);
    page.Orientation(xlLandscape);
    page.PaperSize(xlPaperA4);
    page.PrintArea("B2:D9");
    page.LeftMargin(36);
    page.RightMargin(18);
    page.TopMargin(72);
    page.BottomMargin(57.6);
    page.HeaderMargin(14.4);
    page.FooterMargin(21.6);
    page.CenterHorizontally(true);
    page.LeftHeader("Sinistra");
    page.RightHeader("Destra");
    page.CenterFooter("Pagina &P di &N");
    book.BuiltinDocumentProperties("Title").Value("Prova");
    book.BuiltinDocumentProperties("Keywords").Value("uno, due");
    book.CreationDate(1772712000); // 5 March 2026, 12:00 UTC
    const auto file = folder.path() / "pagina.xlsx";
    book.SaveAs(file.string());
    const auto f = ReadBack(file);
    const std::pair<const char*, const char*> expected[] = {
        {"Foglio!orientation", "landscape"},
        {"Foglio!paper", "9"},
        {"Foglio!fit_to_page", "True"},
        {"Foglio!fit", "1 x 0"},
        {"Foglio!print_scale", "75"},
        {"Foglio!print_area", "$B$2:$D$9"},
        {"Foglio!centred", "True|None"},
        {"Foglio!margins", "0.5|0.25|1.0|0.8|0.2|0.3"},
        {"Foglio!header.left", "Sinistra"},
        {"Foglio!header.right", "Destra"},
        {"Foglio!footer.center", "Pagina &P di &N"},
        {"property.title", "Prova"},
        {"property.keywords", "uno, due"},
        {"property.created", "2026-03-05T12:00:00Z"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Fact(f, key), value) << key;
    EXPECT_EQ(page.PrintArea(), "$B$2:$D$9");
}

} // namespace
} // namespace velcaro::spreadsheet
