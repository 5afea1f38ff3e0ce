// What a cell shows (its value through its number format, under Italian and English settings),
// and pictures anchored at a cell, read back from the saved file.
#include "platform/Error.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "platform/text/Regional.h"
#include "tests/spreadsheet/XlsxReadBack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velcaro::spreadsheet {
namespace {

using xlsxcheck::Fact;
using xlsxcheck::ReadBack;
using xlsxcheck::ReaderAvailable;
using xlsxcheck::TempFolder;

class Regional : public ::testing::Test {
protected:
    ~Regional() override { text::SetRegional(saved_); }

private:
    text::RegionalSettings saved_ = text::Regional();
};

struct Shown {
    const char* name;
    const char* format; // as the program writes it; nullptr: none
    double value;
    const char* italian;
    const char* english;
};

// The formats of the summary sheet, with the cases that matter: grouping, the euro prefix,
// zero in a "#.###" cell (shows nothing), rounding half away from zero, no format at all.
const Shown kShown[] = {
    {"EuroOneDecimalGroups", "€ #.##0,0", 1234.5, "€ 1.234,5", "€ 1,234.5"},
    {"WholeGroups", "#.###", 13600, "13.600", "13,600"},
    {"WholeZeroShowsNothing", "#.###", 0, "", ""},
    {"WholeRoundsHalfUp", "#.###", 25.5, "26", "26"},
    {"EuroThreeDecimals", "€ #.##0,000", 2.525, "€ 2,525", "€ 2.525"},
    {"EuroWholeZero", "€ #.###", 0, "€ ", "€ "},
    {"TwoDecimalsHalfAwayFromZero", "#.##0,00", 19.375, "19,38", "19.38"},
    {"NoFormat", nullptr, 0.85, "0,85", "0.85"},
};

class ShownText : public Regional, public ::testing::WithParamInterface<Shown> {};

TEST_P(ShownText, NumbersShowThroughTheirFormatUnderTheRegionalSettings) {
    const Shown& c = GetParam();
    Application app;
    Worksheet s = app.Workbooks().Add().Worksheets(1);
    Range cell = s.Range("D6");
    cell.Value(c.value);
    if (c.format)
        cell.NumberFormat(c.format);
    text::SetRegional(text::RegionalSettings::Italian());
    EXPECT_EQ(cell.Text(), c.italian);
    text::SetRegional(text::RegionalSettings::English());
    EXPECT_EQ(cell.Text(), c.english);
}

INSTANTIATE_TEST_SUITE_P(Formats, ShownText, ::testing::ValuesIn(kShown),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Regional, TextsTruthValuesErrorsAndFormulaResultsShowAsTheSheetHasThem) {
    text::SetRegional(text::RegionalSettings::Italian());
    Application app;
    Worksheet s = app.Workbooks().Add().Worksheets(1);
    s.Range("A1").Value("Semirimorchio telonato 13,6 m");
    s.Range("A2").Value(true);
    s.Range("B1").Value(6);
    s.Range("B2").Value(0);
    s.Range("C1").Formula("=SE(B2=0,0,B1/B2)");
    s.Range("C2").Formula("=B1/B2");
    s.Range("C1:C2").NumberFormat("€ #.##0,000");
    s.Range("C3").Formula("=SOMMA(B1:B2)/4");
    s.Calculate();
    EXPECT_EQ(s.Range("A1").Text(), "Semirimorchio telonato 13,6 m");
    EXPECT_EQ(s.Range("A2").Text(), "VERO");
    EXPECT_EQ(s.Range("A9").Text(), "");
    EXPECT_EQ(s.Range("C1").Text(), "€ 0,000");
    EXPECT_EQ(s.Range("C2").Text(), "#DIV/0!");
    EXPECT_EQ(s.Range("C3").Text(), "1,5");
}

// A 3 x 2 picture.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12,
    0x16, 0xF1, 0x4D, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
    0xCF, 0xC0, 0x00, 0x41, 0x0C, 0x70, 0x16, 0x00, 0x41, 0xD2, 0x05, 0xFB, 0x87, 0xF0, 0xB9,
    0x48, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

TEST(Pictures, AnchoredAtTheirCellsOnTheirSheetInTheSavedFile) {
    if (!ReaderAvailable())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    Application app;
    Workbook book = app.Workbooks().Add();
    book.Worksheets(1).Name("Riepilogo Imballo");
    Worksheet drawings = book.Worksheets().Add();
    drawings.Name("Disegni");
    drawings.AddPicture("D4", kPng, 0.5, "Pianta del contenitore (1 strato)");
    drawings.AddPicture("$D$23", kPng, 1.0, "Vista lungo A");
    book.Worksheets("Riepilogo Imballo").Activate();
    EXPECT_EQ(drawings.PictureCount(), 2);
    TempFolder dir;
    const auto file = dir.path() / "disegni.xlsx";
    book.SaveAs(file.string());
    const auto f = ReadBack(file);
    EXPECT_EQ(Fact(f, "sheets"), "Riepilogo Imballo,Disegni");
    EXPECT_EQ(Fact(f, "active"), "Riepilogo Imballo");
    EXPECT_EQ(Fact(f, "Riepilogo Imballo!pictures"), "(none)");
    EXPECT_EQ(Fact(f, "Disegni!pictures"), "2");
    EXPECT_EQ(Fact(f, "Disegni!picture.D4"), "png|3x2|Pianta del contenitore (1 strato)");
    EXPECT_EQ(Fact(f, "Disegni!picture.D23"), "png|3x2|Vista lungo A");
}

TEST(Pictures, WhatIsNotAPngPictureOrNotToScaleIsRefused) {
    Application app;
    Worksheet s = app.Workbooks().Add().Worksheets(1);
    std::vector<std::uint8_t> jpeg = kPng;
    jpeg[1] = 'J';
    const struct {
        const char* name;
        const char* cell;
        std::vector<std::uint8_t> bytes;
        double scale;
    } cases[] = {
        {"NotPng", "D4", jpeg, 1.0},
        {"Truncated", "D4", std::vector<std::uint8_t>(kPng.begin(), kPng.begin() + 12), 1.0},
        {"Empty", "D4", {}, 1.0},
        {"ZeroScale", "D4", kPng, 0.0},
        {"NotACell", "D0", kPng, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_THROW(s.AddPicture(c.cell, c.bytes, c.scale), Error) << c.name;
    EXPECT_EQ(s.PictureCount(), 0);
}

} // namespace
} // namespace velcaro::spreadsheet
