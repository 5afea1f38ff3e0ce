#pragma once
// The workbook as the layer keeps it in memory (internal to the layer).
#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/Spreadsheet.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velcaro::spreadsheet::detail {

struct BorderLine {
    int lineStyle = xlLineStyleNone;
    int weight = xlThin;
    std::optional<std::uint32_t> rgb; // nullopt: automatic (black)
    auto operator<=>(const BorderLine&) const = default;
};

enum Edge { kLeft = 0, kTop = 1, kBottom = 2, kRight = 3 };

// Everything that decides how a cell looks; also the key of the file's format cache.
struct Style {
    std::optional<std::string> fontName;
    std::optional<double> fontSize;
    bool bold = false;
    bool italic = false;
    std::optional<std::uint32_t> fontRgb; // 0xRRGGBB; nullopt: automatic
    int horizontalAlignment = xlGeneral;
    std::optional<std::uint32_t> fillRgb; // nullopt: no fill
    std::array<BorderLine, 4> borders{};
    std::string numberFormat; // as the program wrote it; empty: General
    auto operator<=>(const Style&) const = default;
};

struct Cell {
    CellValue value;       // constant content (empty for a formula cell)
    std::string formula;   // as written; empty when the cell holds no formula
    std::string invariant; // the formula in the file's form
    std::optional<Formula> parsed;
    CellValue result; // of the last calculation
    Style style;
};

using CellKey = std::pair<int, int>; // (row, column)

struct WorkbookData;

// A picture over the cells, its top-left corner at (row, col).
struct Picture {
    int row = 1;
    int col = 1;
    std::vector<std::uint8_t> png;
    double scale = 1.0;
    std::string description;
};

// How the sheet prints (PageSetup). Margins in points, unset: the file's defaults.
struct PageLayout {
    int orientation = xlPortrait;
    int paperSize = 0; // 0: the printer's own
    bool fitToPages = false;
    int fitWide = 1, fitTall = 1; // pages, when fitted; 0: as many as it takes
    std::optional<Rect> printArea;
    std::optional<double> leftMargin, rightMargin, topMargin, bottomMargin;
    std::optional<double> headerMargin, footerMargin;
    bool centerHorizontally = false;
    bool centerVertically = false;
    // Left, centre and right parts, in the header and footer codes ("&P", "&N", "&D"...).
    std::array<std::string, 3> header, footer;
};

struct SheetData {
    WorkbookData* book = nullptr; // the owner, which outlives the sheet
    std::string name;
    std::map<CellKey, Cell> cells;
    std::map<int, double> columnWidths;
    bool displayGridlines = true;
    std::optional<int> printZoom;
    int windowZoom = 100;
    std::vector<Picture> pictures;
    PageLayout page;
};

// The workbook's document properties ("Title", "Author"...), by their automation names.
struct DocumentProperties {
    std::map<std::string, std::string> texts;
    std::optional<std::time_t> created; // unset: the time of saving
};

struct ApplicationData;

struct WorkbookData {
    ApplicationData* app = nullptr;
    std::string name; // "Cartel1" until saved, then the file name
    std::vector<std::shared_ptr<SheetData>> sheets;
    std::size_t activeSheet = 0;
    std::string fullName; // path of the last successful save; empty: never saved
    bool dirty = true;
    DocumentProperties properties;
};

struct ApplicationData {
    std::vector<std::shared_ptr<WorkbookData>> workbooks;
    std::weak_ptr<WorkbookData> active;
    int booksCreated = 0;
    bool visible = false;
    bool quit = false;
    DocumentOpener opener;
};

// A header or footer as the file keeps it: "&L" left "&C" centre "&R" right, empty parts left
// out.
inline std::string HeaderFooterLine(const std::array<std::string, 3>& parts) {
    static constexpr const char* kCodes[] = {"&L", "&C", "&R"};
    std::string line;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!parts[i].empty())
            line += kCodes[i] + parts[i];
    return line;
}

// Evaluates every formula of the sheet, keeping each result in its cell.
void CalculateSheet(SheetData& sheet);

// Writes the workbook as .xlsx at exactly this path, its folder existing. Throws
// velcaro::Error naming displayName when anything fails.
void WriteXlsx(const WorkbookData& book, const std::string& path, const std::string& displayName);

} // namespace velcaro::spreadsheet::detail
