/*
 * Implements the handle classes of a spreadsheet object model in the automation style, working
 * over the shared application, workbook and sheet data kept in the model. Each handle holds only a
 * weak reference and locks it at the start of every call, so a handle to a quit application,
 * closed book or vanished sheet throws Error rather than touching freed data. A range handle is a
 * sheet plus a rectangle. Its setters validate their input first and then write every cell through
 * ForEachCell, which creates the cells and marks the book dirty. Its getters read only the
 * top-left cell. Saving, and showing the application, recalculate each sheet before the workbook
 * is written as a file; showing then passes each file path to the opener callback.
 */
#include "platform/spreadsheet/Spreadsheet.h"

#include "platform/spreadsheet/Model.h"
#include "platform/spreadsheet/NumberFormat.h"
#include "platform/text/Conversions.h"
#include "platform/text/FormatFloat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace velcaro::spreadsheet {

using detail::ApplicationData;
using detail::BorderLine;
using detail::Cell;
using detail::SheetData;
using detail::Style;
using detail::WorkbookData;

namespace {

// A style change touches at most this many cells: a whole-sheet range is refused
// rather than filling the memory.
constexpr long long kMaxCellsPerChange = 1'000'000;

// Messages for handles whose target no longer exists. The Lock overloads below throw them, and
// Worksheet::Name, Worksheet::Index and Workbook::ActiveSheet reuse them.
const char* const kBookClosed = "La cartella di lavoro non è più aperta.";
const char* const kSheetGone = "Il foglio di lavoro non è più disponibile.";
const char* const kAppClosed = "L'applicazione per i fogli di calcolo è stata chiusa.";

// Every handle call starts here. Turning the weak reference into a shared one keeps the sheet
// alive for the rest of the call, and the call throws once nothing owns the sheet any more.
std::shared_ptr<SheetData> Lock(const std::weak_ptr<SheetData>& s) {
    auto p = s.lock();
    if (!p)
        throw Error(kSheetGone);
    return p;
}

std::shared_ptr<WorkbookData> Lock(const std::weak_ptr<WorkbookData>& b) {
    auto p = b.lock();
    if (!p)
        throw Error(kBookClosed);
    return p;
}

// Unlike the other two overloads, an application that is still alive but marked quit also counts
// as closed. Handles therefore fail after Application::Quit even while the Application object
// exists.
std::shared_ptr<ApplicationData> Lock(const std::weak_ptr<ApplicationData>& a) {
    auto p = a.lock();
    if (!p || p->quit)
        throw Error(kAppClosed);
    return p;
}

// Each byte goes through std::tolower after a cast to unsigned char, because a negative char
// argument is undefined behaviour. Sheet-name and property lookups compare names through this for
// case-insensitive matching.
std::string Lower(std::string_view s) {
    std::string l(s);
    for (char& c : l)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
}

// A sheet without a book has no dirty flag to set. Workbook::Saved reports that flag.
void MarkChanged(SheetData& sheet) {
    if (sheet.book)
        sheet.book->dirty = true;
}

// Applies f to every cell of the range, creating the cells.
template <class F> void ForEachCell(const detail::RangeTarget& t, F f) {
    // The sheet is locked once for the whole loop. The size check comes before any cell is
    // touched, so an oversized range leaves the sheet unchanged.
    auto sheet = Lock(t.sheet);
    // For example, a rectangle of 1000 rows by 1001 columns holds 1,001,000 cells and is refused,
    // while 1000 by 1000 passes.
    if (t.rect.Count() > kMaxCellsPerChange)
        throw Error("L'intervallo " + FormatAddress(t.rect) +
                    " è troppo grande per questa operazione.");
    for (int r = t.rect.top; r <= t.rect.bottom; ++r)
        for (int c = t.rect.left; c <= t.rect.right; ++c)
            f(sheet->cells[{r, c}], r, c);
    // Reached only when every callback has returned; a throwing callback skips the dirty mark.
    MarkChanged(*sheet);
}

// The top-left cell as it stands (a default cell when it was never written).
Cell TopLeft(const detail::RangeTarget& t) {
    // Returns a copy looked up with find, so reading never inserts an entry. A mixed range reports
    // only its first cell.
    auto sheet = Lock(t.sheet);
    const auto it = sheet->cells.find({t.rect.top, t.rect.left});
    return it == sheet->cells.end() ? Cell{} : it->second;
}

// Accepts 24-bit automation colours from 0 to 0xFFFFFF and converts the value to the stored RGB
// form with AutomationToRgb.
std::uint32_t CheckedAutomationColor(long color) {
    if (color < 0 || color > 0xFFFFFF)
        throw Error("Colore non valido: " + std::to_string(color) + ".");
    return AutomationToRgb(color);
}

// PaletteRgb yields nothing for an index outside the palette; the message states 1 to 56.
std::uint32_t CheckedPaletteColor(int index) {
    const auto rgb = PaletteRgb(index);
    if (!rgb)
        throw Error("Indice di colore non valido: " + std::to_string(index) +
                    " (ammessi da 1 a 56).");
    return *rgb;
}

// Only the listed line-style constants pass. Callers run this check before changing anything, so a
// bad style leaves the range untouched.
void CheckLineStyle(int style) {
    switch (style) {
    case xlContinuous:
    case xlDash:
    case xlDot:
    case xlDashDot:
    case xlDashDotDot:
    case xlDouble:
    case xlSlantDashDot:
    case xlLineStyleNone:
        return;
    default:
        throw Error("Stile di linea del bordo non valido: " + std::to_string(style) + ".");
    }
}

// Only the four weight constants pass, and the check also runs before any line changes.
void CheckWeight(int weight) {
    if (weight != xlHairline && weight != xlThin && weight != xlMedium && weight != xlThick)
        throw Error("Spessore del bordo non valido: " + std::to_string(weight) + ".");
}

// Number of characters of a UTF-8 text.
std::size_t Utf8Length(std::string_view s) {
    // Counts each byte that is not a continuation byte (10xxxxxx), which is one per character.
    // "città" is 6 bytes but 5 characters.
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Tries Foglio1, Foglio2 and so on, and returns the first name not taken, ignoring case. With
// sheets "Foglio1" and "foglio2" it returns "Foglio3". The loop ends because the book holds
// finitely many names.
std::string DefaultSheetName(const WorkbookData& book) {
    for (int n = 1;; ++n) {
        const std::string name = "Foglio" + std::to_string(n);
        const bool used = std::any_of(book.sheets.begin(), book.sheets.end(),
                                      [&](const auto& s) { return Lower(s->name) == Lower(name); });
        if (!used)
            return name;
    }
}

// The sheet keeps a raw back pointer to its book, while the book owns the sheet through the
// shared_ptr in sheets. The name is chosen before the push_back.
std::shared_ptr<SheetData> NewSheet(WorkbookData& book) {
    auto sheet = std::make_shared<SheetData>();
    sheet->book = &book;
    sheet->name = DefaultSheetName(book);
    book.sheets.push_back(sheet);
    return sheet;
}

// Clearing formula, invariant and parsed makes the cell a constant. Value, Formula and Text test
// parsed to decide whether value or result holds the cell's content.
void SetConstant(Cell& cell, CellValue v) {
    cell.formula.clear();
    cell.invariant.clear();
    cell.parsed.reset();
    cell.result = std::monostate{};
    cell.value = std::move(v);
}

// Stores a formula already checked: text as written, plus its invariant form parsed.
void SetFormula(Cell& cell, std::string written, std::string invariant, Formula parsed) {
    // result is emptied, so a value computed for an earlier formula is never reported for this
    // one.
    cell.value = std::monostate{};
    cell.result = std::monostate{};
    cell.formula = std::move(written);
    cell.invariant = std::move(invariant);
    cell.parsed = std::move(parsed);
}

// Gives the text of a constant for Range::Formula: numbers through GeneralNumberText, booleans as
// TRUE/FALSE, errors as their ErrorText, and an empty cell as "". Range::Text writes booleans in
// Italian instead.
std::string ConstantAsText(const CellValue& v) {
    if (const double* d = std::get_if<double>(&v)) {
        return GeneralNumberText(*d);
    }
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? "TRUE" : "FALSE";
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    if (const auto* e = std::get_if<ErrorValue>(&v))
        return std::string(ErrorText(*e));
    return std::string();
}

// Applies one of the six border items to the cells of a range.
template <class F> void ForEachBorderLine(const detail::RangeTarget& t, int item, F f) {
    // Items run from 7 to 12, the four edges and then the two inside kinds. The range check lets
    // the switch below rely on that.
    if (item < xlEdgeLeft || item > xlInsideHorizontal)
        throw Error("Bordo non valido: " + std::to_string(item) + " (ammessi da 7 a 12).");
    const Rect& r = t.rect;
    // Each edge item touches only the cells on that edge. For example, xlEdgeRight on B2:D4 sets
    // the right line of D2, D3 and D4, yet ForEachCell still creates all nine cells.
    ForEachCell(t, [&](Cell& cell, int row, int col) {
        auto& b = cell.style.borders;
        switch (item) {
        case xlEdgeLeft:
            if (col == r.left)
                f(b[detail::kLeft]);
            break;
        case xlEdgeTop:
            if (row == r.top)
                f(b[detail::kTop]);
            break;
        case xlEdgeBottom:
            if (row == r.bottom)
                f(b[detail::kBottom]);
            break;
        case xlEdgeRight:
            if (col == r.right)
                f(b[detail::kRight]);
            break;
        case xlInsideVertical:
            // Both sides of every inner line, so the line shows whichever cell wins.
            if (col < r.right)
                f(b[detail::kRight]);
            if (col > r.left)
                f(b[detail::kLeft]);
            break;
        case xlInsideHorizontal:
            // Inner horizontal lines work the same way. On B2:B4, B2 and B3 get a bottom line, and
            // B3 and B4 get a top line.
            if (row < r.bottom)
                f(b[detail::kBottom]);
            if (row > r.top)
                f(b[detail::kTop]);
            break;
        default:
            break;
        }
    });
}

// The line of the item as stored on the top-left cell concerned.
BorderLine ReadBorderLine(const detail::RangeTarget& t, int item) {
    // Same item check as ForEachBorderLine, repeated here because reading does not go through it.
    if (item < xlEdgeLeft || item > xlInsideHorizontal)
        throw Error("Bordo non valido: " + std::to_string(item) + " (ammessi da 7 a 12).");
    auto sheet = Lock(t.sheet);
    const Rect& r = t.rect;
    // Left and top edges read the top-left cell. Bottom reads the bottom row of the left column,
    // and right reads the right column of the top row.
    int row = r.top, col = r.left;
    detail::Edge edge = detail::kLeft;
    switch (item) {
    case xlEdgeLeft:
        edge = detail::kLeft;
        break;
    case xlEdgeTop:
        edge = detail::kTop;
        break;
    case xlEdgeBottom:
        edge = detail::kBottom;
        row = r.bottom;
        break;
    case xlEdgeRight:
        edge = detail::kRight;
        col = r.right;
        break;
    // A one-column range has no inner vertical line, so an empty BorderLine is returned. Otherwise
    // the right side of the top-left cell stands for the whole inner line.
    case xlInsideVertical:
        if (r.left == r.right)
            return {};
        edge = detail::kRight;
        break;
    // The default case covers xlInsideHorizontal, the only item left after the range check. A
    // one-row range has no inner line.
    default:
        if (r.top == r.bottom)
            return {};
        edge = detail::kBottom;
        break;
    }
    const auto it = sheet->cells.find({row, col});
    // A cell that was never written reports a default-constructed BorderLine.
    return it == sheet->cells.end() ? BorderLine{} : it->second.style.borders[edge];
}

// Setting a weight or colour on an absent border also turns it on as a continuous line. An
// existing dashed or dotted style is kept.
void MakeVisible(BorderLine& line) {
    if (line.lineStyle == xlLineStyleNone)
        line.lineStyle = xlContinuous;
}

// NearestPaletteIndex maps any stored RGB to a palette index, so a colour set through Color reads
// back as the closest palette entry. With no stored colour, the caller's none value is returned.
int PaletteIndexOf(const std::optional<std::uint32_t>& rgb, int none) {
    return rgb ? NearestPaletteIndex(*rgb) : none;
}

void CheckSheetName(const WorkbookData& book, const SheetData& self, std::string_view name) {
    const std::string text(name);
    const bool badChar = name.find_first_of(":\\/?*[]") != std::string_view::npos;
    // name.empty() is tested first, so front() and back() are never called on an empty view.
    if (name.empty() || Utf8Length(name) > 31 || badChar || name.front() == '\'' ||
        name.back() == '\'')
        throw Error("Nome di foglio non valido: \"" + text +
                    "\" (da 1 a 31 caratteri, senza : \\ / ? * [ ] né apici agli estremi).");
    for (const auto& s : book.sheets)
        if (s.get() != &self && Lower(s->name) == Lower(name))
            throw Error("Esiste già un foglio di nome \"" + text + "\".");
}

// Writes the workbook to a new temporary folder, for showing it as it stands.
std::string SaveTemporaryCopy(WorkbookData& book) {
    std::error_code ec;
    // Uses the error_code overload, so a missing temporary directory becomes an Error instead of a
    // filesystem_error.
    const auto base = std::filesystem::temp_directory_path(ec);
    if (ec)
        throw Error("Impossibile aprire la cartella di lavoro: manca una cartella temporanea.");
    // POSIX mkdtemp replaces the six X characters in place with a unique suffix and creates the
    // directory. That is why pattern is a mutable string passed through data(), and why the error
    // message shows it.
    std::string pattern = (base / "velcaro-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw Error("Impossibile aprire la cartella di lavoro: non si può creare la cartella "
                    "temporanea \"" +
                    pattern + "\".");
    // The file takes the book's name without its extension: "Cartel2" gives Cartel2.xlsx and
    // "Budget.xlsx" gives Budget.xlsx. An empty stem falls back to Cartel1.
    std::string stem = std::filesystem::path(book.name).stem().string();
    if (stem.empty())
        stem = "Cartel1";
    const std::string path = (std::filesystem::path(pattern) / (stem + ".xlsx")).string();
    // Every sheet is calculated before writing so the file holds current formula results, as
    // SaveAs also does.
    for (auto& s : book.sheets)
        detail::CalculateSheet(*s);
    detail::WriteXlsx(book, path, path);
    return path;
}

// Names of the handle classes that member functions of the same name hide.
using FontObj = Font;
using InteriorObj = Interior;
using BordersObj = Borders;
using RangeObj = Range;
using WorksheetObj = Worksheet;
using WorksheetsObj = Worksheets;
using WorkbooksObj = Workbooks;
using PageSetupObj = PageSetup;

} // namespace

// An .xlsx extension in any letter case is kept as written. ".xls" is replaced, so "a.XLS" becomes
// "a.xlsx". Anything else gets .xlsx appended: "report.csv" becomes "report.csv.xlsx" and "report"
// becomes "report.xlsx".
std::string XlsxFileName(std::string_view requested) {
    std::string name(requested);
    const std::filesystem::path p(name);
    const std::string ext = Lower(p.extension().string());
    if (ext == ".xlsx")
        return name;
    if (ext == ".xls")
        return name.substr(0, name.size() - 4) + ".xlsx";
    return name + ".xlsx";
}

// ---------------------------------------------------------------------------------
// Font

std::string Font::Name() const {
    // An unset font name reads as Calibri. Only the top-left cell is consulted, so a range of
    // mixed fonts reports its first cell.
    const auto& s = TopLeft(t_).style;
    return s.fontName.value_or("Calibri");
}
void Font::Name(std::string_view name) {
    // An empty name is refused before any cell is created.
    if (name.empty())
        throw Error("Nome del carattere vuoto.");
    ForEachCell(t_, [&](Cell& c, int, int) { c.style.fontName = std::string(name); });
}
double Font::Size() const {
    return TopLeft(t_).style.fontSize.value_or(11.0);
}
void Font::Size(double points) {
    // isfinite rejects NaN, which would slip past both comparisons. Sizes from 1 to 409 points
    // inclusive are accepted.
    if (!std::isfinite(points) || points < 1 || points > 409)
        throw Error("Dimensione del carattere non valida: ammessa da 1 a 409 punti.");
    ForEachCell(t_, [&](Cell& c, int, int) { c.style.fontSize = points; });
}
bool Font::Bold() const {
    return TopLeft(t_).style.bold;
}
void Font::Bold(bool on) {
    ForEachCell(t_, [&](Cell& c, int, int) { c.style.bold = on; });
}
bool Font::Italic() const {
    return TopLeft(t_).style.italic;
}
void Font::Italic(bool on) {
    ForEachCell(t_, [&](Cell& c, int, int) { c.style.italic = on; });
}
long Font::Color() const {
    // No stored colour reads as 0, which is black.
    return RgbToAutomation(TopLeft(t_).style.fontRgb.value_or(0));
}
void Font::Color(long automationColor) {
    const auto rgb = CheckedAutomationColor(automationColor);
    ForEachCell(t_, [&](Cell& c, int, int) { c.style.fontRgb = rgb; });
}
int Font::ColorIndex() const {
    return PaletteIndexOf(TopLeft(t_).style.fontRgb, xlColorIndexAutomatic);
}
void Font::ColorIndex(int paletteIndex) {
    // xlColorIndexAutomatic leaves rgb empty, which clears the stored font colour instead of
    // storing a palette entry.
    std::optional<std::uint32_t> rgb;
    if (paletteIndex != xlColorIndexAutomatic)
        rgb = CheckedPaletteColor(paletteIndex);
    ForEachCell(t_, [&](Cell& c, int, int) { c.style.fontRgb = rgb; });
}

// ---------------------------------------------------------------------------------
// Interior

int Interior::ColorIndex() const {
    // An unfilled cell reports xlColorIndexNone, while the font's colour index reports automatic.
    return PaletteIndexOf(TopLeft(t_).style.fillRgb, xlColorIndexNone);
}
void Interior::ColorIndex(int paletteIndex) {
    std::optional<std::uint32_t> rgb;
    // Both none and automatic clear the fill; any other index must name a palette entry.
    if (paletteIndex != xlColorIndexNone && paletteIndex != xlColorIndexAutomatic)
        rgb = CheckedPaletteColor(paletteIndex);
    ForEachCell(t_, [&](Cell& c, int, int) { c.style.fillRgb = rgb; });
}
long Interior::Color() const {
    // No fill reads as 0xFFFFFF, which is white.
    return RgbToAutomation(TopLeft(t_).style.fillRgb.value_or(0xFFFFFF));
}
void Interior::Color(long automationColor) {
    const auto rgb = CheckedAutomationColor(automationColor);
    ForEachCell(t_, [&](Cell& c, int, int) { c.style.fillRgb = rgb; });
}

// ---------------------------------------------------------------------------------
// Border, Borders

int Border::LineStyle() const {
    return ReadBorderLine(t_, item_).lineStyle;
}
void Border::LineStyle(int style) {
    CheckLineStyle(style);
    // xlLineStyleNone resets the whole line, dropping its weight and colour too, so a later style
    // starts from the defaults.
    ForEachBorderLine(t_, item_, [&](BorderLine& l) {
        if (style == xlLineStyleNone)
            l = BorderLine{};
        else
            l.lineStyle = style;
    });
}
int Border::Weight() const {
    return ReadBorderLine(t_, item_).weight;
}
void Border::Weight(int weight) {
    CheckWeight(weight);
    // The weight is stored, and an absent line is made continuous so the weight shows.
    ForEachBorderLine(t_, item_, [&](BorderLine& l) {
        l.weight = weight;
        MakeVisible(l);
    });
}
int Border::ColorIndex() const {
    const BorderLine l = ReadBorderLine(t_, item_);
    return PaletteIndexOf(l.rgb, xlColorIndexAutomatic);
}
void Border::ColorIndex(int paletteIndex) {
    std::optional<std::uint32_t> rgb;
    if (paletteIndex != xlColorIndexAutomatic)
        rgb = CheckedPaletteColor(paletteIndex);
    ForEachBorderLine(t_, item_, [&](BorderLine& l) {
        l.rgb = rgb;
        MakeVisible(l);
    });
}
long Border::Color() const {
    return RgbToAutomation(ReadBorderLine(t_, item_).rgb.value_or(0));
}
void Border::Color(long automationColor) {
    const auto rgb = CheckedAutomationColor(automationColor);
    ForEachBorderLine(t_, item_, [&](BorderLine& l) {
        l.rgb = rgb;
        MakeVisible(l);
    });
}

// Validates at once, so an out-of-range index fails on Item itself rather than on the first
// property use.
Border Borders::Item(int item) const {
    if (item < xlEdgeLeft || item > xlInsideHorizontal)
        throw Error("Bordo non valido: " + std::to_string(item) + " (ammessi da 7 a 12).");
    return Border(t_, item);
}
void Borders::LineStyle(int style) {
    // Checked once before the loop, so an invalid style changes none of the six items. The loop
    // covers items 7 to 12, inner lines included.
    CheckLineStyle(style);
    for (int i = xlEdgeLeft; i <= xlInsideHorizontal; ++i)
        Item(i).LineStyle(style);
}
void Borders::Weight(int weight) {
    CheckWeight(weight);
    for (int i = xlEdgeLeft; i <= xlInsideHorizontal; ++i)
        Item(i).Weight(weight);
}
// The index is not pre-checked here. The first Item call's ColorIndex validates before touching
// any line, so an invalid index still changes nothing.
void Borders::ColorIndex(int paletteIndex) {
    for (int i = xlEdgeLeft; i <= xlInsideHorizontal; ++i)
        Item(i).ColorIndex(paletteIndex);
}
void Borders::Color(long automationColor) {
    for (int i = xlEdgeLeft; i <= xlInsideHorizontal; ++i)
        Item(i).Color(automationColor);
}

// ---------------------------------------------------------------------------------
// Range

CellValue Range::Value() const {
    // A formula cell reports its last calculated result and a constant reports its value; only the
    // top-left cell counts.
    const Cell c = TopLeft(t_);
    return c.parsed ? c.result : c.value;
}

void Range::PutValue(CellValue v) {
    // Only a string longer than one character that starts with '=' is tried as a formula, so a
    // lone "=" is stored as text.
    if (const auto* s = std::get_if<std::string>(&v); s && s->size() > 1 && s->front() == '=') {
        // Typed input: a formula when it is one.
        try {
            velcaro::spreadsheet::Formula::Parse(ToInvariantFormula(*s));
        } catch (const Error&) {
            ForEachCell(t_, [&](Cell& c, int, int) { SetConstant(c, v); });
            return;
        }
        Formula(*s);
        return;
    }
    // NaN and infinities are refused. Any other value, including the empty one, replaces every
    // cell's content.
    if (const double* d = std::get_if<double>(&v); d && !std::isfinite(*d))
        throw Error("Valore numerico non valido per la cella " + FormatAddress(t_.rect) + ".");
    ForEachCell(t_, [&](Cell& c, int, int) { SetConstant(c, v); });
}

std::string Range::Formula() const {
    const Cell c = TopLeft(t_);
    // For a constant, its text form is returned; an empty cell gives "".
    return c.parsed ? c.formula : ConstantAsText(c.value);
}

void Range::Formula(std::string_view formula) {
    if (formula.empty() || formula.front() != '=') {
        // Not a formula: a constant, as the spreadsheet stores it.
        ForEachCell(t_, [&](Cell& c, int, int) {
            // An empty string clears the cells to the empty value rather than storing an empty
            // text.
            SetConstant(c, formula.empty() ? CellValue{} : CellValue(std::string(formula)));
        });
        return;
    }
    // Checked on the first cell before anything changes.
    (void)velcaro::spreadsheet::Formula::Parse(ToInvariantFormula(formula));
    // Each cell gets the formula moved by its offset from the top-left corner. For B2:C3, the cell
    // C3 receives the formula shifted by one row and one column.
    ForEachCell(t_, [&](Cell& c, int row, int col) {
        std::string written = ShiftFormula(formula, row - t_.rect.top, col - t_.rect.left);
        std::string invariant = ToInvariantFormula(written);
        // Parsed again for each cell because every shifted text differs; the parsed form is kept
        // beside the text as written.
        auto parsed = velcaro::spreadsheet::Formula::Parse(invariant);
        SetFormula(c, std::move(written), std::move(invariant), std::move(parsed));
    });
}

// An empty stored format stands for General.
std::string Range::NumberFormat() const {
    const auto& f = TopLeft(t_).style.numberFormat;
    return f.empty() ? "General" : f;
}
void Range::NumberFormat(std::string_view format) {
    // Any text is stored as given, and an empty text returns the cells to General.
    ForEachCell(t_, [&](Cell& c, int, int) { c.style.numberFormat = std::string(format); });
}

std::string Range::Text() const {
    // Formats the top-left cell as it would be displayed. A formula cell's result or a constant's
    // value is used. Numbers go through the cell's number format, and booleans come out in
    // Italian.
    const Cell c = TopLeft(t_);
    const CellValue& v = c.parsed ? c.result : c.value;
    if (const double* d = std::get_if<double>(&v)) {
        const std::string format = c.style.numberFormat.empty()
                                       ? "General"
                                       : ToInvariantNumberFormat(c.style.numberFormat);
        // The invariant form writes its symbols as the number patterns of the program do
        // (point for decimals, comma for grouping); the regional settings make them Italian.
        return format == "General" ? text::FloatToStr(*d) : text::FormatFloat(format, *d);
    }
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? "VERO" : "FALSO";
    if (const auto* e = std::get_if<ErrorValue>(&v))
        return std::string(ErrorText(*e));
    return {};
}

int Range::HorizontalAlignment() const {
    return TopLeft(t_).style.horizontalAlignment;
}
void Range::HorizontalAlignment(int alignment) {
    // Only the listed alignment constants are accepted, and the check runs before the cell loop.
    switch (alignment) {
    case xlGeneral:
    case xlLeft:
    case xlCenter:
    case xlRight:
    case xlFill:
    case xlJustify:
    case xlCenterAcrossSelection:
    case xlDistributed:
        break;
    default:
        throw Error("Allineamento orizzontale non valido: " + std::to_string(alignment) + ".");
    }
    ForEachCell(t_, [&](Cell& c, int, int) { c.style.horizontalAlignment = alignment; });
}

Font Range::Font() const {
    // The returned object shares this range's sheet and rectangle, so changes made through it
    // reach the same cells.
    return FontObj(t_);
}
Interior Range::Interior() const {
    return InteriorObj(t_);
}
Borders Range::Borders() const {
    return BordersObj(t_);
}

// All arguments are checked before any line changes. An explicit color wins over colorIndex, and
// an automatic or none index leaves the lines without a colour. Only the four outer edges are
// drawn, so the inner cells of B2:D4 keep their lines.
void Range::BorderAround(int lineStyle, int weight, int colorIndex, std::optional<long> color) {
    CheckLineStyle(lineStyle);
    CheckWeight(weight);
    std::optional<std::uint32_t> rgb;
    if (color)
        rgb = CheckedAutomationColor(*color);
    else if (colorIndex != xlColorIndexAutomatic && colorIndex != xlColorIndexNone)
        rgb = CheckedPaletteColor(colorIndex);
    for (int item : {xlEdgeLeft, xlEdgeTop, xlEdgeBottom, xlEdgeRight}) {
        ForEachBorderLine(t_, item, [&](BorderLine& l) {
            // xlLineStyleNone removes the outer edges entirely, ignoring the weight and colour.
            if (lineStyle == xlLineStyleNone) {
                l = BorderLine{};
                return;
            }
            l.lineStyle = lineStyle;
            l.weight = weight;
            l.rgb = rgb;
        });
    }
}

double Range::ColumnWidth() const {
    auto sheet = Lock(t_.sheet);
    // Only the range's left column is read; a column never set reports 8.43.
    const auto it = sheet->columnWidths.find(t_.rect.left);
    return it == sheet->columnWidths.end() ? 8.43 : it->second;
}
void Range::ColumnWidth(double width) {
    // Widths from 0 to 255 are accepted, and isfinite refuses NaN.
    if (!std::isfinite(width) || width < 0 || width > 255)
        throw Error("Larghezza di colonna non valida: ammessa da 0 a 255 caratteri.");
    auto sheet = Lock(t_.sheet);
    // Stored per column across the range without creating any cells.
    for (int c = t_.rect.left; c <= t_.rect.right; ++c)
        sheet->columnWidths[c] = width;
    MarkChanged(*sheet);
}

// row and col are 1-based and relative to this range. Cells(1,1) is the top-left, and for a range
// starting at C3, Cells(2,3) is E4. Zero or negative arguments are allowed as long as the result
// stays on the sheet.
Range Range::Cells(int row, int col) const {
    Lock(t_.sheet);
    // The sums are done in long long, so large arguments cannot overflow int before the bounds
    // check.
    const long long r = static_cast<long long>(t_.rect.top) + row - 1;
    const long long c = static_cast<long long>(t_.rect.left) + col - 1;
    if (r < 1 || r > kMaxRows || c < 1 || c > kMaxColumns)
        throw Error("La cella (riga " + std::to_string(r) + ", colonna " + std::to_string(c) +
                    ") è fuori dal foglio.");
    const int ri = static_cast<int>(r), ci = static_cast<int>(c);
    return Range({t_.sheet, Rect{ri, ci, ri, ci}});
}

// Returns the n-th column within the range, keeping the range's rows. n is 1-based and must be at
// least 1.
Range Range::Columns(int n) const {
    Lock(t_.sheet);
    const long long c = static_cast<long long>(t_.rect.left) + n - 1;
    if (n < 1 || c > kMaxColumns)
        throw Error("La colonna " + std::to_string(n) + " è fuori dal foglio.");
    const int ci = static_cast<int>(c);
    return Range({t_.sheet, Rect{t_.rect.top, ci, t_.rect.bottom, ci}});
}

// Accepts "C" or "C:E", in either order. Both ends go through Columns(int) relative to this range,
// and the first result is widened to the last's column. On the whole sheet, "E:C" gives columns C
// to E.
Range Range::Columns(std::string_view letters) const {
    const auto colon = letters.find(':');
    const auto a = ParseColumnName(letters.substr(0, colon));
    const auto b = colon == std::string_view::npos ? a : ParseColumnName(letters.substr(colon + 1));
    if (!a || !b)
        throw Error("Colonne non valide: \"" + std::string(letters) + "\".");
    Range first = Columns(std::min(*a, *b));
    Range last = Columns(std::max(*a, *b));
    first.t_.rect.right = last.t_.rect.right;
    return first;
}

std::string Range::Address() const {
    return FormatAddress(t_.rect);
}

Worksheet Range::Worksheet() const {
    return WorksheetObj(Lock(t_.sheet));
}

// ---------------------------------------------------------------------------------
// PageSetup, Window

int PageSetup::Zoom() const {
    // An unset print zoom reads as 100.
    return Lock(s_)->printZoom.value_or(100);
}
void PageSetup::Zoom(int percent) {
    if (percent < 10 || percent > 400)
        throw Error("Scala di stampa non valida: ammessa da 10 a 400 %.");
    auto sheet = Lock(s_);
    sheet->printZoom = percent;
    sheet->page.fitToPages = false; // a scale given is a scale used
    MarkChanged(*sheet);
}
// Only false is accepted, since a scaled zoom needs a percentage. false switches printing to
// fit-to-pages and keeps the stored percentage.
void PageSetup::Zoom(bool scaled) {
    if (scaled)
        throw Error("Scala di stampa non valida: indicare la percentuale.");
    auto sheet = Lock(s_);
    sheet->page.fitToPages = true;
    MarkChanged(*sheet);
}
bool PageSetup::FittedToPages() const {
    return Lock(s_)->page.fitToPages;
}

namespace {

// Every page set-up member: read the layout, or change it and mark the workbook changed.
template <class F> auto ReadPage(const std::weak_ptr<SheetData>& s, F f) {
    return f(Lock(s)->page);
}
template <class F> void ChangePage(const std::weak_ptr<SheetData>& s, F f) {
    // The sheet stays locked while f runs. If f throws, the workbook is not marked changed.
    auto sheet = Lock(s);
    f(sheet->page);
    MarkChanged(*sheet);
}

int CheckedPages(int pages) {
    // From 0 to 32767 pages. The value is returned so setters can capture it in their lambda.
    if (pages < 0 || pages > 32767)
        throw Error("Numero di pagine non valido: ammesso da 0 a 32767.");
    return pages;
}

// A margin from nothing to a good half metre of paper.
double CheckedMargin(double points) {
    if (!std::isfinite(points) || points < 0 || points > 1440)
        throw Error("Margine non valido: ammesso da 0 a 1440 punti (50,8 cm).");
    return points;
}

// The file's defaults, in points: 0.7 inch left and right, 0.75 top and bottom, 0.3 for the
// header and footer.
constexpr double kSideMargin = 0.7 * 72;
constexpr double kTopMargin = 0.75 * 72;
constexpr double kHeaderMargin = 0.3 * 72;

// The limit for a whole header or footer line, counted in characters by Characters.
constexpr std::size_t kHeaderFooterMax = 255;

std::size_t Characters(std::string_view s) {
    // Same counting as Utf8Length: one for each byte that is not a 10xxxxxx continuation byte.
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U)
            ++n;
    return n;
}

} // namespace

int PageSetup::FitToPagesWide() const {
    return ReadPage(s_, [](const detail::PageLayout& p) { return p.fitWide; });
}
void PageSetup::FitToPagesWide(int pages) {
    const int n = CheckedPages(pages);
    ChangePage(s_, [n](detail::PageLayout& p) { p.fitWide = n; });
}
int PageSetup::FitToPagesTall() const {
    return ReadPage(s_, [](const detail::PageLayout& p) { return p.fitTall; });
}
void PageSetup::FitToPagesTall(int pages) {
    const int n = CheckedPages(pages);
    ChangePage(s_, [n](detail::PageLayout& p) { p.fitTall = n; });
}

int PageSetup::Orientation() const {
    return ReadPage(s_, [](const detail::PageLayout& p) { return p.orientation; });
}
void PageSetup::Orientation(int orientation) {
    if (orientation != xlPortrait && orientation != xlLandscape)
        throw Error("Orientamento della pagina non valido: " + std::to_string(orientation) + ".");
    ChangePage(s_, [orientation](detail::PageLayout& p) { p.orientation = orientation; });
}
int PageSetup::PaperSize() const {
    return ReadPage(s_, [](const detail::PageLayout& p) { return p.paperSize; });
}
void PageSetup::PaperSize(int paper) {
    // Paper codes from 0 to 118 inclusive are stored without further checks.
    if (paper < 0 || paper > 118)
        throw Error("Formato della carta non valido: " + std::to_string(paper) + ".");
    ChangePage(s_, [paper](detail::PageLayout& p) { p.paperSize = paper; });
}

std::string PageSetup::PrintArea() const {
    return ReadPage(s_, [](const detail::PageLayout& p) {
        if (!p.printArea)
            return std::string();
        const Rect& r = *p.printArea;
        // The area comes out in absolute form, so rows 1 to 20 over columns A to D read as
        // "$A$1:$D$20". No area gives an empty string.
        return "$" + ColumnName(r.left) + "$" + std::to_string(r.top) + ":$" + ColumnName(r.right) +
               "$" + std::to_string(r.bottom);
    });
}
void PageSetup::PrintArea(std::string_view address) {
    std::optional<Rect> area;
    // An empty address clears the print area. Any other address must parse as a range, and the
    // sheet is not touched on failure.
    if (!address.empty()) {
        area = ParseRange(address);
        if (!area)
            throw Error("Area di stampa non valida: \"" + std::string(address) + "\".");
    }
    ChangePage(s_, [&area](detail::PageLayout& p) { p.printArea = area; });
}

// Each expansion defines a getter that reports the stored margin or the default, and a setter that
// validates before changing the layout. An unset LeftMargin reads 50.4 points (0.7 × 72).
#define VELCARO_MARGIN(Member, field, fallback)                                                  \
    double PageSetup::Member() const {                                                           \
        return ReadPage(s_,                                                                      \
                        [](const detail::PageLayout& p) { return p.field.value_or(fallback); }); \
    }                                                                                            \
    void PageSetup::Member(double points) {                                                      \
        const double v = CheckedMargin(points);                                                  \
        ChangePage(s_, [v](detail::PageLayout& p) { p.field = v; });                             \
    }
VELCARO_MARGIN(LeftMargin, leftMargin, kSideMargin)
VELCARO_MARGIN(RightMargin, rightMargin, kSideMargin)
VELCARO_MARGIN(TopMargin, topMargin, kTopMargin)
VELCARO_MARGIN(BottomMargin, bottomMargin, kTopMargin)
VELCARO_MARGIN(HeaderMargin, headerMargin, kHeaderMargin)
VELCARO_MARGIN(FooterMargin, footerMargin, kHeaderMargin)
#undef VELCARO_MARGIN

bool PageSetup::CenterHorizontally() const {
    return ReadPage(s_, [](const detail::PageLayout& p) { return p.centerHorizontally; });
}
void PageSetup::CenterHorizontally(bool on) {
    ChangePage(s_, [on](detail::PageLayout& p) { p.centerHorizontally = on; });
}
bool PageSetup::CenterVertically() const {
    return ReadPage(s_, [](const detail::PageLayout& p) { return p.centerVertically; });
}
void PageSetup::CenterVertically(bool on) {
    ChangePage(s_, [on](detail::PageLayout& p) { p.centerVertically = on; });
}

// The file keeps a header (or footer) as one line of at most 255 characters with its three
// parts behind "&L", "&C" and "&R": a part that would make it longer is refused here, when it
// is set, rather than when the workbook is saved.
void PageSetup::HeaderPart(bool footer, int part, std::string_view text) {
    ChangePage(s_, [&](detail::PageLayout& p) {
        // parts is a copy of the header or footer and is written back only after the length check.
        // A refused part therefore leaves the layout as it was, and ChangePage skips the dirty
        // mark.
        auto parts = footer ? p.footer : p.header;
        parts[static_cast<std::size_t>(part)] = std::string(text);
        if (Characters(detail::HeaderFooterLine(parts)) > kHeaderFooterMax)
            throw Error(std::string(footer ? "Il piè di pagina" : "L'intestazione di pagina") +
                        " supera i 255 caratteri.");
        (footer ? p.footer : p.header) = parts;
    });
}

std::string PageSetup::HeaderPartText(bool footer, int part) const {
    return ReadPage(s_, [&](const detail::PageLayout& p) {
        return (footer ? p.footer : p.header)[static_cast<std::size_t>(part)];
    });
}

std::string PageSetup::LeftHeader() const {
    return HeaderPartText(false, 0);
}
void PageSetup::LeftHeader(std::string_view text) {
    HeaderPart(false, 0, text);
}
std::string PageSetup::CenterHeader() const {
    return HeaderPartText(false, 1);
}
void PageSetup::CenterHeader(std::string_view text) {
    HeaderPart(false, 1, text);
}
std::string PageSetup::RightHeader() const {
    return HeaderPartText(false, 2);
}
void PageSetup::RightHeader(std::string_view text) {
    HeaderPart(false, 2, text);
}
std::string PageSetup::LeftFooter() const {
    return HeaderPartText(true, 0);
}
void PageSetup::LeftFooter(std::string_view text) {
    HeaderPart(true, 0, text);
}
std::string PageSetup::CenterFooter() const {
    return HeaderPartText(true, 1);
}
void PageSetup::CenterFooter(std::string_view text) {
    HeaderPart(true, 1, text);
}
std::string PageSetup::RightFooter() const {
    return HeaderPartText(true, 2);
}
void PageSetup::RightFooter(std::string_view text) {
    HeaderPart(true, 2, text);
}

// Doubles every '&' so the text shows literally in a header or footer, where '&' starts a code.
// "A&B" becomes "A&&B".
std::string HeaderFooterLiteral(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

bool Window::DisplayGridlines() const {
    return Lock(s_)->displayGridlines;
}
void Window::DisplayGridlines(bool show) {
    auto sheet = Lock(s_);
    sheet->displayGridlines = show;
    MarkChanged(*sheet);
}
int Window::Zoom() const {
    return Lock(s_)->windowZoom;
}
void Window::Zoom(int percent) {
    // From 10 to 400 percent. The window zoom is kept apart from the print zoom of PageSetup.
    if (percent < 10 || percent > 400)
        throw Error("Zoom non valido: ammesso da 10 a 400 %.");
    auto sheet = Lock(s_);
    sheet->windowZoom = percent;
    MarkChanged(*sheet);
}

// ---------------------------------------------------------------------------------
// Worksheet

std::string Worksheet::Name() const {
    return Lock(s_)->name;
}
void Worksheet::Name(std::string_view name) {
    auto sheet = Lock(s_);
    // The sheet must still belong to a book, so the new name can be checked against the other
    // sheets.
    if (!sheet->book)
        throw Error(kBookClosed);
    CheckSheetName(*sheet->book, *sheet, name);
    sheet->name = std::string(name);
    MarkChanged(*sheet);
}

int Worksheet::Index() const {
    // Returns the sheet's 1-based position in its book, found by pointer comparison.
    auto sheet = Lock(s_);
    const auto& list = sheet->book->sheets;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == sheet)
            return static_cast<int>(i) + 1;
    throw Error(kSheetGone);
}

Range Worksheet::Cells(int row, int col) const {
    Lock(s_);
    // Absolute 1-based coordinates, unlike Range::Cells, which counts from its own range.
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns)
        throw Error("La cella (riga " + std::to_string(row) + ", colonna " + std::to_string(col) +
                    ") è fuori dal foglio.");
    return RangeObj({s_, Rect{row, col, row, col}});
}

Range Worksheet::Range(std::string_view address) const {
    Lock(s_);
    const auto r = ParseRange(address);
    if (!r)
        throw Error("Indirizzo di cella non valido: \"" + std::string(address) + "\".");
    return RangeObj({s_, *r});
}

Range Worksheet::Range(std::string_view first, std::string_view second) const {
    // Each address is parsed on its own, and the two are then combined into their bounding
    // rectangle.
    return Range(Range(first), Range(second));
}

Range Worksheet::Range(const class Range& first, const class Range& second) const {
    auto sheet = Lock(s_);
    // Both ends must be on this sheet. The result is the smallest rectangle holding both, so B5
    // and D2 give B2:D5.
    if (first.t_.sheet.lock() != sheet || second.t_.sheet.lock() != sheet)
        throw Error("Gli estremi dell'intervallo appartengono a un altro foglio.");
    Rect r;
    r.top = std::min(first.t_.rect.top, second.t_.rect.top);
    r.left = std::min(first.t_.rect.left, second.t_.rect.left);
    r.bottom = std::max(first.t_.rect.bottom, second.t_.rect.bottom);
    r.right = std::max(first.t_.rect.right, second.t_.rect.right);
    return RangeObj({s_, r});
}

Range Worksheet::Columns() const {
    Lock(s_);
    // Returns the whole sheet, so Columns(n) and Columns(letters) select within it with absolute
    // numbers.
    return RangeObj({s_, Rect{1, 1, kMaxRows, kMaxColumns}});
}
Range Worksheet::Columns(int column) const {
    return Columns().Columns(column);
}
Range Worksheet::Columns(std::string_view letters) const {
    return Columns().Columns(letters);
}

void Worksheet::Calculate() const {
    // Recalculates this sheet only.
    detail::CalculateSheet(*Lock(s_));
}

PageSetup Worksheet::PageSetup() const {
    return PageSetupObj(Lock(s_));
}

void Worksheet::Activate() const {
    auto sheet = Lock(s_);
    WorkbookData& book = *sheet->book;
    // Sets the book's active index to this sheet's position; if the sheet is not found, the index
    // is left unchanged.
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        if (book.sheets[i] == sheet)
            book.activeSheet = i;
}

void Worksheet::AddPicture(std::string_view address, std::vector<std::uint8_t> png, double scale,
                           std::string description) const {
    // Only the top-left cell of the address anchors the picture. The data must be PNG, and the
    // scale must lie in (0, 10].
    auto sheet = Lock(s_);
    const auto r = ParseRange(address);
    if (!r)
        throw Error("Indirizzo di cella non valido: \"" + std::string(address) + "\".");
    // The signature and the header chunk that gives the picture its size.
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Needs at least 24 bytes: the 8-byte signature, then the IHDR chunk type at bytes 12 to 15
    // after its 4-byte length, then the width and height at bytes 16 to 23.
    const bool isPng = png.size() >= 24 &&
                       std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) &&
                       std::equal(png.begin() + 12, png.begin() + 16, "IHDR");
    if (!isPng)
        throw Error("L'immagine per la cella " + std::string(address) + " non è un'immagine PNG.");
    // Written as a negated test so that NaN, for which every comparison is false, is refused.
    if (!(scale > 0 && scale <= 10))
        throw Error("Scala dell'immagine non valida: ammessa fino a 10 volte.");
    sheet->pictures.push_back({r->top, r->left, std::move(png), scale, std::move(description)});
    MarkChanged(*sheet);
}

int Worksheet::PictureCount() const {
    return static_cast<int>(Lock(s_)->pictures.size());
}

// ---------------------------------------------------------------------------------
// Worksheets, Workbook

int Worksheets::Count() const {
    return static_cast<int>(Lock(b_)->sheets.size());
}

Worksheet Worksheets::Item(int index) const {
    auto book = Lock(b_);
    // 1-based, so index 0 or any index past the count is refused.
    if (index < 1 || static_cast<std::size_t>(index) > book->sheets.size())
        throw Error("Il foglio numero " + std::to_string(index) + " non esiste.");
    return Worksheet(book->sheets[static_cast<std::size_t>(index - 1)]);
}

Worksheet Worksheets::Item(std::string_view name) const {
    auto book = Lock(b_);
    // Matching ignores case, and the first sheet found wins.
    for (const auto& s : book->sheets)
        if (Lower(s->name) == Lower(name))
            return Worksheet(s);
    throw Error("Il foglio \"" + std::string(name) + "\" non esiste.");
}

Worksheet Worksheets::Add() const {
    auto book = Lock(b_);
    // The new sheet goes at the end and becomes active. The book is marked changed even though no
    // cell was written.
    auto sheet = NewSheet(*book);
    book->activeSheet = book->sheets.size() - 1;
    book->dirty = true;
    return Worksheet(sheet);
}

namespace {

// Only these eight names are accepted. Lookup ignores case, but the key stored is the spelling
// listed here, so "title" and "Title" reach the same value.
constexpr const char* kBuiltinProperties[] = {"Title",   "Subject",  "Author",   "Manager",
                                              "Company", "Category", "Keywords", "Comments"};

} // namespace

DocumentProperty Workbook::BuiltinDocumentProperties(std::string_view name) const {
    auto book = Lock(b_);
    for (const char* known : kBuiltinProperties)
        if (Lower(known) == Lower(name))
            return DocumentProperty(book, known);
    throw Error("Proprietà del documento sconosciuta: \"" + std::string(name) + "\".");
}

std::string DocumentProperty::Value() const {
    auto book = Lock(b_);
    const auto it = book->properties.texts.find(name_);
    // A property never set reads as empty text.
    return it == book->properties.texts.end() ? std::string() : it->second;
}
void DocumentProperty::Value(std::string_view text) {
    auto book = Lock(b_);
    book->properties.texts[name_] = std::string(text);
    book->dirty = true;
}

std::optional<std::time_t> Workbook::CreationDate() const {
    return Lock(b_)->properties.created;
}
void Workbook::CreationDate(std::time_t when) {
    auto book = Lock(b_);
    book->properties.created = when;
    book->dirty = true;
}

Worksheets Workbook::Worksheets() const {
    return WorksheetsObj(Lock(b_));
}

Worksheet Workbook::ActiveSheet() const {
    auto book = Lock(b_);
    if (book->sheets.empty())
        throw Error(kSheetGone);
    // An activeSheet index past the end is clamped to the last sheet.
    return Worksheet(book->sheets[std::min(book->activeSheet, book->sheets.size() - 1)]);
}

// Calculates every sheet, writes the file, then records the absolute normalised path and the file
// name and clears dirty. After SaveAs("out/Report"), Name is "Report.xlsx". If writing throws, the
// name, path and flag stay as they were.
void Workbook::SaveAs(std::string_view fileName) {
    auto book = Lock(b_);
    if (fileName.empty())
        throw Error("Impossibile salvare la cartella di lavoro: nome del file mancante.");
    const std::string target = XlsxFileName(fileName);
    for (auto& s : book->sheets)
        detail::CalculateSheet(*s);
    detail::WriteXlsx(*book, target, target);
    book->fullName = std::filesystem::absolute(target).lexically_normal().string();
    book->name = std::filesystem::path(target).filename().string();
    book->dirty = false;
}

void Workbook::Save() {
    auto book = Lock(b_);
    // A book never saved has no path, so Save refuses it instead of choosing a name.
    if (book->fullName.empty())
        throw Error("La cartella di lavoro \"" + book->name +
                    "\" non è mai stata salvata: manca il nome del file.");
    SaveAs(book->fullName);
}

// Removes the book from the application's list and, if it was active, makes the last remaining
// book active. If the list held the last owning reference, the data is destroyed when book goes
// out of scope, and existing handles then throw kBookClosed.
void Workbook::Close() {
    auto book = Lock(b_);
    if (ApplicationData* app = book->app) {
        auto& list = app->workbooks;
        list.erase(std::remove(list.begin(), list.end(), book), list.end());
        if (app->active.lock() == book)
            app->active = list.empty() ? std::weak_ptr<WorkbookData>() : list.back();
    }
    book->app = nullptr;
}

std::string Workbook::Name() const {
    return Lock(b_)->name;
}
std::string Workbook::FullName() const {
    auto book = Lock(b_);
    // A book never saved reports its bare name, such as Cartel1.
    return book->fullName.empty() ? book->name : book->fullName;
}
bool Workbook::Saved() const {
    return !Lock(b_)->dirty;
}

// ---------------------------------------------------------------------------------
// Workbooks, Window, Application

Workbook Workbooks::Add(int templateKind) const {
    // Only the plain worksheet template is accepted. Names count up per application (Cartel1,
    // Cartel2 and so on) and are not reused after a close. The new book starts with one sheet,
    // Foglio1, and becomes active.
    auto app = Lock(a_);
    if (templateKind != xlWBATWorksheet)
        throw Error(
            "Modello di cartella di lavoro non disponibile: " + std::to_string(templateKind) + ".");
    auto book = std::make_shared<WorkbookData>();
    book->app = app.get();
    book->name = "Cartel" + std::to_string(++app->booksCreated);
    NewSheet(*book);
    app->workbooks.push_back(book);
    app->active = book;
    return Workbook(book);
}

int Workbooks::Count() const {
    return static_cast<int>(Lock(a_)->workbooks.size());
}

Workbook Workbooks::Item(int index) const {
    auto app = Lock(a_);
    if (index < 1 || static_cast<std::size_t>(index) > app->workbooks.size())
        throw Error("La cartella di lavoro numero " + std::to_string(index) + " non esiste.");
    return Workbook(app->workbooks[static_cast<std::size_t>(index - 1)]);
}

void Workbooks::Close() const {
    // Closes every book at once: the links are cut, the list is emptied and nothing stays active.
    auto app = Lock(a_);
    for (auto& b : app->workbooks)
        b->app = nullptr;
    app->workbooks.clear();
    app->active.reset();
}

// The application alone owns its data through d_, and every handle it gives out holds only weak
// references. All of those handles fail once the Application is destroyed.
Application::Application(DocumentOpener opener) : d_(std::make_shared<ApplicationData>()) {
    d_->opener = std::move(opener);
}

Application::~Application() = default;

Workbooks Application::Workbooks() const {
    // Locking a temporary weak_ptr reuses the quit check of Lock.
    Lock(std::weak_ptr<ApplicationData>(d_));
    return WorkbooksObj(d_);
}

Workbook Application::ActiveWorkbook() const {
    Lock(std::weak_ptr<ApplicationData>(d_));
    auto book = d_->active.lock();
    if (!book)
        throw Error("Nessuna cartella di lavoro aperta.");
    return Workbook(book);
}

Worksheet Application::ActiveSheet() const {
    return ActiveWorkbook().ActiveSheet();
}

Window Application::ActiveWindow() const {
    // Returns a view of the active sheet of the active workbook.
    return Window(ActiveSheet().s_);
}

void Application::Calculate() const {
    // Recalculates every sheet of every open workbook.
    Lock(std::weak_ptr<ApplicationData>(d_));
    for (auto& b : d_->workbooks)
        for (auto& s : b->sheets)
            detail::CalculateSheet(*s);
}

bool Application::Visible() const {
    return d_->visible;
}

// Showing the application opens each book through the opener callback. A book saved, unchanged and
// present on disk opens from its file, and any other book is first written to a fresh temporary
// folder. Hiding only clears the flag.
void Application::Visible(bool show) {
    Lock(std::weak_ptr<ApplicationData>(d_));
    d_->visible = show;
    if (!show || !d_->opener)
        return;
    for (auto& book : d_->workbooks) {
        std::error_code ec;
        const bool current =
            !book->fullName.empty() && !book->dirty && std::filesystem::exists(book->fullName, ec);
        d_->opener(current ? book->fullName : SaveTemporaryCopy(*book));
    }
}

// Drops every book the same way Workbooks::Close does, then marks the application quit. Later
// calls that lock the application throw kAppClosed.
void Application::Quit() {
    for (auto& b : d_->workbooks)
        b->app = nullptr;
    d_->workbooks.clear();
    d_->active.reset();
    d_->visible = false;
    d_->quit = true;
}

ApplicationFactory DefaultApplicationFactory(DocumentOpener opener) {
    // Each call of the factory builds a new Application holding a copy of the opener.
    return [opener = std::move(opener)]() { return std::make_unique<Application>(opener); };
}

// Turns a missing factory, a null result or any std::exception thrown by the factory into
// ApplicationUnavailable.
std::unique_ptr<Application> CreateApplication(const ApplicationFactory& factory) {
    std::unique_ptr<Application> app;
    try {
        if (factory)
            app = factory();
    } catch (const std::exception& e) {
        throw ApplicationUnavailable(std::string("Applicazione per i fogli di calcolo non "
                                                 "disponibile: ") +
                                     e.what());
    }
    if (!app)
        throw ApplicationUnavailable("Applicazione per i fogli di calcolo non disponibile.");
    return app;
}

} // namespace velcaro::spreadsheet
