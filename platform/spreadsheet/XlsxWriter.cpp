// Writing the workbook as .xlsx with libxlsxwriter.
//
// The file is written through a DurableFile (platform/DurableFile.h): a failed save never
// leaves half a file, nor destroys the previous one. libxlsxwriter reports most failures only when
// the workbook is closed, so every check that can be made beforehand (folder exists, folder
// writable) is made first, with a message the user can act on.
#include "platform/DurableFile.h"
#include "platform/spreadsheet/Model.h"
#include "platform/spreadsheet/NumberFormat.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <locale.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace velcaro::spreadsheet::detail {

namespace {

// libxlsxwriter takes 0 for "no colour"; black has its own value.
lxw_color_t LxwColor(std::uint32_t rgb) {
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

std::uint8_t LxwBorder(const BorderLine& l) {
    const bool heavy = l.weight == xlMedium || l.weight == xlThick;
    switch (l.lineStyle) {
    case xlContinuous:
        if (l.weight == xlHairline)
            return LXW_BORDER_HAIR;
        if (l.weight == xlMedium)
            return LXW_BORDER_MEDIUM;
        if (l.weight == xlThick)
            return LXW_BORDER_THICK;
        return LXW_BORDER_THIN;
    case xlDash:
        return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case xlDot:
        return l.weight == xlHairline ? LXW_BORDER_HAIR : LXW_BORDER_DOTTED;
    case xlDashDot:
        return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case xlDashDotDot:
        return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case xlDouble:
        return LXW_BORDER_DOUBLE;
    case xlSlantDashDot:
        return LXW_BORDER_SLANT_DASH_DOT;
    default:
        return LXW_BORDER_NONE;
    }
}

std::uint8_t LxwAlign(int alignment) {
    switch (alignment) {
    case xlLeft:
        return LXW_ALIGN_LEFT;
    case xlCenter:
        return LXW_ALIGN_CENTER;
    case xlRight:
        return LXW_ALIGN_RIGHT;
    case xlFill:
        return LXW_ALIGN_FILL;
    case xlJustify:
        return LXW_ALIGN_JUSTIFY;
    case xlCenterAcrossSelection:
        return LXW_ALIGN_CENTER_ACROSS;
    case xlDistributed:
        return LXW_ALIGN_DISTRIBUTED;
    default:
        return LXW_ALIGN_NONE;
    }
}

// One file format per distinct look: the report styles a thousand cells with a few
// dozen looks, and the file should carry only those.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook* wb) : wb_(wb) {}

    lxw_format* Get(const Style& style) {
        if (style == Style{})
            return nullptr;
        const auto it = cache_.find(style);
        if (it != cache_.end())
            return it->second;
        lxw_format* f = workbook_add_format(wb_);
        if (!f)
            throw Error("memoria insufficiente");
        if (style.fontName)
            format_set_font_name(f, style.fontName->c_str());
        if (style.fontSize)
            format_set_font_size(f, *style.fontSize);
        if (style.bold)
            format_set_bold(f);
        if (style.italic)
            format_set_italic(f);
        if (style.fontRgb)
            format_set_font_color(f, LxwColor(*style.fontRgb));
        if (const auto a = LxwAlign(style.horizontalAlignment); a != LXW_ALIGN_NONE)
            format_set_align(f, a);
        if (style.fillRgb) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, LxwColor(*style.fillRgb));
        }
        const auto& b = style.borders;
        SetBorder(f, b[kLeft], format_set_left, format_set_left_color);
        SetBorder(f, b[kTop], format_set_top, format_set_top_color);
        SetBorder(f, b[kBottom], format_set_bottom, format_set_bottom_color);
        SetBorder(f, b[kRight], format_set_right, format_set_right_color);
        if (!style.numberFormat.empty()) {
            const std::string invariant = ToInvariantNumberFormat(style.numberFormat);
            if (invariant != "General")
                format_set_num_format(f, invariant.c_str());
        }
        cache_.emplace(style, f);
        return f;
    }

    std::size_t Size() const { return cache_.size(); }

private:
    static void SetBorder(lxw_format* f, const BorderLine& l,
                          void (*setStyle)(lxw_format*, uint8_t),
                          void (*setColor)(lxw_format*, lxw_color_t)) {
        const std::uint8_t s = LxwBorder(l);
        if (s == LXW_BORDER_NONE)
            return;
        setStyle(f, s);
        if (l.rgb)
            setColor(f, LxwColor(*l.rgb));
    }

    lxw_workbook* wb_;
    std::map<Style, lxw_format*> cache_;
};

// libxlsxwriter prints every number of the file (cell values, column widths, margins, scales)
// with the C library's printf, which follows the thread's numeric locale: under an Italian
// locale it would write "0,7" where the file format wants "0.7", and spreadsheet programs
// report the file as damaged. The program's own start-up may set the process-wide numeric
// locale to "C", but the workbook must not depend on it: the thread that writes the file uses
// a "C" numeric locale of its own for as long as the writing lasts, everything else of the
// user's locale left as it was.
class CNumericLocale {
public:
    CNumericLocale() {
        locale_t base = ::duplocale(::uselocale(locale_t{}));
        if (base == locale_t{})
            throw Error("memoria insufficiente");
        c_ = ::newlocale(LC_NUMERIC_MASK, "C", base);
        if (c_ == locale_t{}) {
            ::freelocale(base);
            throw Error("memoria insufficiente");
        }
        previous_ = ::uselocale(c_);
    }
    ~CNumericLocale() {
        ::uselocale(previous_);
        ::freelocale(c_);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t c_{};
    locale_t previous_{};
};

std::string CellName(int row, int col) {
    return ColumnName(col) + std::to_string(row);
}

void Check(lxw_error rc, int row, int col) {
    if (rc == LXW_NO_ERROR)
        return;
    if (rc == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw Error("il testo della cella " + CellName(row, col) + " supera i 32767 caratteri");
    throw Error("errore nella cella " + CellName(row, col) + " (" + lxw_strerror(rc) + ")");
}

constexpr double kPointsPerInch = 72;

// Orientation, paper, print area, margins, centring, header and footer.
void WritePageLayout(lxw_worksheet* ws, const PageLayout& page) {
    if (page.orientation == xlLandscape)
        worksheet_set_landscape(ws);
    if (page.paperSize > 0)
        worksheet_set_paper(ws, static_cast<uint8_t>(page.paperSize));
    if (page.printArea) {
        const Rect& r = *page.printArea;
        if (worksheet_print_area(ws, static_cast<lxw_row_t>(r.top - 1),
                                 static_cast<lxw_col_t>(r.left - 1),
                                 static_cast<lxw_row_t>(r.bottom - 1),
                                 static_cast<lxw_col_t>(r.right - 1)) != LXW_NO_ERROR)
            throw Error("area di stampa non valida");
    }
    // libxlsxwriter takes inches, and a negative value for "the default".
    auto inches = [](const std::optional<double>& points) {
        return points ? *points / kPointsPerInch : -1.0;
    };
    if (page.leftMargin || page.rightMargin || page.topMargin || page.bottomMargin)
        worksheet_set_margins(ws, inches(page.leftMargin), inches(page.rightMargin),
                              inches(page.topMargin), inches(page.bottomMargin));
    if (page.centerHorizontally)
        worksheet_center_horizontally(ws);
    if (page.centerVertically)
        worksheet_center_vertically(ws);
    const std::string header = HeaderFooterLine(page.header);
    const std::string footer = HeaderFooterLine(page.footer);
    lxw_header_footer_options headerOptions{};
    headerOptions.margin = page.headerMargin ? *page.headerMargin / kPointsPerInch : 0.3;
    lxw_header_footer_options footerOptions{};
    footerOptions.margin = page.footerMargin ? *page.footerMargin / kPointsPerInch : 0.3;
    if ((!header.empty() || page.headerMargin) &&
        worksheet_set_header_opt(ws, header.c_str(), &headerOptions) != LXW_NO_ERROR)
        throw Error("intestazione di pagina non valida");
    if ((!footer.empty() || page.footerMargin) &&
        worksheet_set_footer_opt(ws, footer.c_str(), &footerOptions) != LXW_NO_ERROR)
        throw Error("piè di pagina non valido");
}

// The document properties; libxlsxwriter copies the texts.
void WriteProperties(lxw_workbook* wb, const DocumentProperties& properties) {
    std::map<std::string, std::string> t = properties.texts;
    auto text = [&t](const char* name) -> char* {
        auto it = t.find(name);
        return it == t.end() || it->second.empty() ? nullptr : it->second.data();
    };
    lxw_doc_properties p{};
    p.title = text("Title");
    p.subject = text("Subject");
    p.author = text("Author");
    p.manager = text("Manager");
    p.company = text("Company");
    p.category = text("Category");
    p.keywords = text("Keywords");
    p.comments = text("Comments");
    p.created = properties.created.value_or(0);
    if (workbook_set_properties(wb, &p) != LXW_NO_ERROR)
        throw Error("proprietà del documento non valide");
}

void WriteSheet(lxw_workbook* wb, FormatCache& formats, const SheetData& sheet, bool active) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name.c_str());
    if (!ws)
        throw Error("il nome di foglio \"" + sheet.name + "\" non è accettato");
    for (const auto& [col, width] : sheet.columnWidths) {
        const auto c = static_cast<lxw_col_t>(col - 1);
        if (worksheet_set_column(ws, c, c, width, nullptr) != LXW_NO_ERROR)
            throw Error("larghezza non valida per la colonna " + ColumnName(col));
    }
    for (const auto& [key, cell] : sheet.cells) {
        const auto row = static_cast<lxw_row_t>(key.first - 1);
        const auto col = static_cast<lxw_col_t>(key.second - 1);
        lxw_format* f = formats.Get(cell.style);
        lxw_error rc = LXW_NO_ERROR;
        if (cell.parsed) {
            // The formula with its computed result, for readers that do not recalculate.
            const char* formula = cell.invariant.c_str();
            const CellValue& r = cell.result;
            if (const auto* s = std::get_if<std::string>(&r))
                rc = worksheet_write_formula_str(ws, row, col, formula, f, s->c_str());
            else if (const auto* e = std::get_if<ErrorValue>(&r))
                rc = worksheet_write_formula_str(ws, row, col, formula, f,
                                                 std::string(ErrorText(*e)).c_str());
            else if (const bool* b = std::get_if<bool>(&r))
                rc = worksheet_write_formula_num(ws, row, col, formula, f, *b ? 1.0 : 0.0);
            else if (const double* d = std::get_if<double>(&r))
                rc = worksheet_write_formula_num(ws, row, col, formula, f, *d);
            else
                rc = worksheet_write_formula_num(ws, row, col, formula, f, 0.0);
        } else if (const double* d = std::get_if<double>(&cell.value)) {
            rc = worksheet_write_number(ws, row, col, *d, f);
        } else if (const auto* s = std::get_if<std::string>(&cell.value)) {
            rc = worksheet_write_string(ws, row, col, s->c_str(), f);
        } else if (const bool* b = std::get_if<bool>(&cell.value)) {
            rc = worksheet_write_boolean(ws, row, col, *b ? 1 : 0, f);
        } else if (const auto* e = std::get_if<ErrorValue>(&cell.value)) {
            rc = worksheet_write_string(ws, row, col, std::string(ErrorText(*e)).c_str(), f);
        } else if (f) {
            rc = worksheet_write_blank(ws, row, col, f);
        }
        Check(rc, key.first, key.second);
    }
    for (const Picture& p : sheet.pictures) {
        lxw_image_options options{};
        options.x_scale = p.scale;
        options.y_scale = p.scale;
        // Pictures move with their cells but keep their size when columns are widened.
        options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
        std::string description = p.description;
        if (!description.empty())
            options.description = description.data();
        const lxw_error rc = worksheet_insert_image_buffer_opt(
            ws, static_cast<lxw_row_t>(p.row - 1), static_cast<lxw_col_t>(p.col - 1), p.png.data(),
            p.png.size(), &options);
        if (rc != LXW_NO_ERROR)
            throw Error("immagine non valida nella cella " + CellName(p.row, p.col) + " (" +
                        lxw_strerror(rc) + ")");
    }
    if (!sheet.displayGridlines)
        worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    // A fitted page keeps its print scale in the file, as spreadsheet programs do: it is
    // what the page goes back to when fitting is turned off.
    const PageLayout& page = sheet.page;
    if (sheet.printZoom)
        worksheet_set_print_scale(ws, static_cast<uint16_t>(*sheet.printZoom));
    if (page.fitToPages)
        worksheet_fit_to_pages(ws, static_cast<uint16_t>(page.fitWide),
                               static_cast<uint16_t>(page.fitTall));
    WritePageLayout(ws, page);
    if (sheet.windowZoom != 100)
        worksheet_set_zoom(ws, static_cast<uint16_t>(sheet.windowZoom));
    if (active)
        worksheet_activate(ws);
}

} // namespace

void WriteXlsx(const WorkbookData& book, const std::string& path, const std::string& displayName) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& reason) {
        return Error("Impossibile salvare il file \"" + displayName + "\": " + reason + ".");
    };
    const fs::path target(path);
    if (target.filename().empty())
        throw fail("manca il nome del file");
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw fail("la cartella \"" + folder.string() + "\" non esiste");
    if (fs::is_directory(target, ec))
        throw fail("esiste già una cartella con questo nome");

    durable::RemoveStaleTemporaries(folder);
    try {
        // libxlsxwriter writes to a name: ours, made exclusively; the file takes the target's
        // name only once all of it is on the disk.
        durable::DurableFile file(target);
        std::optional<CNumericLocale> numbersWithAPoint;
        try {
            numbersWithAPoint.emplace();
        } catch (const Error& e) {
            throw fail(e.what());
        }
        lxw_workbook_options options{};
        options.constant_memory = LXW_FALSE;
        lxw_workbook* wb = workbook_new_opt(file.TemporaryPath().c_str(), &options);
        if (!wb)
            throw fail("memoria insufficiente");
        try {
            WriteProperties(wb, book.properties);
            FormatCache formats(wb);
            for (std::size_t i = 0; i < book.sheets.size(); ++i)
                WriteSheet(wb, formats, *book.sheets[i], i == book.activeSheet);
        } catch (const Error& e) {
            workbook_close(wb); // frees it; the file is thrown away
            throw fail(e.what());
        }
        errno = 0;
        const lxw_error rc = workbook_close(wb);
        if (rc != LXW_NO_ERROR) {
            // libxlsxwriter's own texts are English; the system's reason, when there is one.
            const int err = errno;
            throw fail("errore nella scrittura della cartella di lavoro (" +
                       (err != 0 ? durable::FailureReason(err, folder.string())
                                 : "codice " + std::to_string(static_cast<int>(rc))) +
                       ")");
        }
        file.Commit();
    } catch (const durable::WriteFailure& e) {
        throw fail(e.what());
    }
}

} // namespace velcaro::spreadsheet::detail
