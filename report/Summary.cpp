#include "report/Summary.h"

#include "drawings/Container.h"
#include "drawings/Stowage.h"
#include "platform/Error.h"
#include "platform/spreadsheet/Address.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace velcaro::report {

using spreadsheet::Worksheet;

namespace {

// The six blocks of the sheet, each from its title cell to its last value.
constexpr const char* kBlocks[] = {"B2:E17", "G2:I13", "K2:N28", "P2:R9", "P11:S37", "B29:D35"};

std::optional<SummaryCell> ReadCell(const spreadsheet::Range& cell) {
    SummaryCell c;
    c.text = cell.Text();
    const auto fill = cell.Interior();
    if (fill.ColorIndex() != spreadsheet::xlColorIndexNone)
        c.fillRgb = spreadsheet::AutomationToRgb(fill.Color());
    constexpr int kEdges[] = {spreadsheet::xlEdgeLeft, spreadsheet::xlEdgeTop,
                              spreadsheet::xlEdgeBottom, spreadsheet::xlEdgeRight};
    const auto borders = cell.Borders();
    bool edged = false;
    for (std::size_t i = 0; i < c.edges.size(); ++i) {
        c.edges[i] = borders.Item(kEdges[i]).LineStyle() != spreadsheet::xlLineStyleNone;
        edged = edged || c.edges[i];
    }
    if (c.text.empty() && !c.fillRgb && !edged)
        return std::nullopt;
    const auto font = cell.Font();
    c.bold = font.Bold();
    c.fontRgb = spreadsheet::AutomationToRgb(font.Color());
    c.alignment = cell.HorizontalAlignment();
    return c;
}

// The picture of a drawing on the sheet "Disegni", in points (shown at half its pixels).
constexpr int kPictureWidth = 560;
constexpr int kPictureHeight = 340;
// Default rows are 20 pixels high: a picture and a blank row before the next title.
constexpr int kRowsPerDrawing = kPictureHeight / 20 + 2;

} // namespace

std::vector<SummaryBlock> ReadSummaryBlocks(Worksheet sheet) {
    std::vector<SummaryBlock> blocks;
    for (const char* address : kBlocks) {
        const auto area = spreadsheet::ParseRange(address);
        if (!area)
            throw Error(std::string("Intervallo non valido: ") + address);
        SummaryBlock b;
        b.firstRow = area->top;
        b.firstColumn = area->left;
        b.title = ReadCell(sheet.Cells(area->top, area->left)).value_or(SummaryCell{});
        for (int col = area->left; col <= area->right; ++col)
            b.columnWidths.push_back(sheet.Columns(col).ColumnWidth());
        for (int row = area->top + 1; row <= area->bottom; ++row) {
            SummaryRow r;
            r.row = row;
            bool shows = false;
            for (int col = area->left; col <= area->right; ++col) {
                auto c = ReadCell(sheet.Cells(row, col));
                shows = shows || (c && !c->text.empty());
                r.cells.push_back(std::move(c));
            }
            if (shows)
                b.rows.push_back(std::move(r));
        }
        blocks.push_back(std::move(b));
    }
    return blocks;
}

std::vector<SummaryDrawing> SummaryDrawings(const data::DisegniRiepilogo& disegni) {
    std::vector<SummaryDrawing> out;
    auto add = [&out](drawings::Vista v) {
        std::string title = v.titolo;
        out.push_back({std::move(title), std::move(v)});
    };
    if (disegni.contenitore) {
        const drawings::DatiContenitore& d = *disegni.contenitore;
        drawings::VisteContenitore v = drawings::DisegnaContenitore(d);
        add(std::move(v.pianta));
        add(std::move(v.lungoA));
        add(std::move(v.lungoB));
        if (d.ultimiStrati)
            add(drawings::PiantaUltimoStrato(d));
    }
    if (disegni.pallet) {
        add(drawings::PiantaPallet(*disegni.pallet));
        add(drawings::FiancoPallet(*disegni.pallet));
    }
    if (disegni.mezzo) {
        add(drawings::PiantaMezzo(*disegni.mezzo));
        add(drawings::FiancoMezzo(*disegni.mezzo));
    }
    return out;
}

void WriteDrawingsSheet(Worksheet sheet, const std::vector<SummaryDrawing>& drawings,
                        const PictureMaker& picture) {
    sheet.Columns(1).ColumnWidth(2);
    sheet.Columns(2).ColumnWidth(40);
    sheet.Columns(3).ColumnWidth(2);
    auto title = sheet.Range("B2");
    title.Value("DISEGNI");
    title.Font().Name("Arial");
    title.Font().Size(12);
    title.Font().Bold(true);
    title.Font().Color(spreadsheet::Rgb(255, 255, 255));
    title.Interior().ColorIndex(1);
    title.HorizontalAlignment(spreadsheet::xlCenter);
    if (drawings.empty()) {
        sheet.Range("B4").Value("Nessuna soluzione importata: non c'è nulla da disegnare.");
        return;
    }
    int row = 4;
    for (const SummaryDrawing& d : drawings) {
        auto name = sheet.Cells(row, 2);
        name.Value(d.title);
        name.Font().Name("Arial");
        name.Font().Bold(true);
        int line = row + 1;
        for (const std::string& caption : d.view.didascalia)
            sheet.Cells(line++, 2).Value(caption);
        if (!d.view.avviso.empty())
            sheet.Cells(line++, 2).Value(d.view.avviso);
        // A picture that cannot be made leaves a note in its place; the other drawings and
        // the summary go on.
        try {
            sheet.AddPicture("D" + std::to_string(row),
                             picture(d.view, kPictureWidth, kPictureHeight), 0.5, d.title);
        } catch (const Error&) {
            sheet.Cells(row, 4).Value("Disegno non disponibile");
        }
        row += std::max<int>(kRowsPerDrawing, line - row + 1);
    }
}

std::string ProgramNameAndVersion() {
    return std::string("Velcaro ") + VELCARO_VERSION;
}

std::string SystemUserName() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        // The account's comment field starts with the full name, other details after commas.
        std::string full = found->pw_gecos ? found->pw_gecos : "";
        full = full.substr(0, full.find(','));
        if (!full.empty())
            return full;
        if (found->pw_name && *found->pw_name)
            return found->pw_name;
    }
    return "";
}

namespace {

// The date of the export as Italians write it, the same under any locale: digits only.
std::string ItalianDate(std::time_t when) {
    std::tm local{};
    if (!::localtime_r(&when, &local))
        return "";
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900);
    return text;
}

} // namespace

SummaryInfo MakeSummaryInfo(const data::AnalysisState& records, std::time_t when,
                            std::string author) {
    const data::TExcelComponente& p = records.ExcelComponente;
    const data::TExcelContenitore& c = records.ExcelContenitore;
    // Whole millimetres and grams: no decimal mark, nothing the locale could change.
    const std::string sizes = std::to_string(p.Larghezza) + " × " + std::to_string(p.Lunghezza) +
                              " × " + std::to_string(p.Altezza) + " mm";
    const std::string weight = std::to_string(p.Peso) + " g";
    const std::string code = c.Codice.empty() ? c.Contenitore : c.Codice;
    SummaryInfo info;
    info.title = "Riepilogo Imballo";
    info.piece = "Pezzo " + sizes + ", " + weight + " - Contenitore " + code;
    info.date = ItalianDate(when);
    info.program = ProgramNameAndVersion();
    info.subject = "Imballo del pezzo " + sizes + ", " + weight + ", nel contenitore " + code;
    if (!c.Contenitore.empty() && c.Contenitore != code)
        info.subject += " (" + c.Contenitore + ")";
    info.author = std::move(author);
    info.keywords = "imballo, riepilogo, " + code;
    if (!c.Famiglia.empty())
        info.keywords += ", " + c.Famiglia;
    info.created = when;
    return info;
}

std::string PageOfPages(int page, int pages) {
    return "Pagina " + std::to_string(page) + " di " + std::to_string(pages);
}

namespace {

// Margins in points: half an inch at the sides; at the top and bottom room for a header and
// a footer line at 0.3 inch from the edge.
constexpr double kSideMargin = 36;
constexpr double kTopBottomMargin = 57.6;
constexpr double kHeaderFooterMargin = 21.6;

void SetUpPage(spreadsheet::Worksheet sheet, const SummaryInfo& info, int orientation,
               const std::string& title) {
    auto page = sheet.PageSetup();
    page.Orientation(orientation);
    page.PaperSize(spreadsheet::xlPaperA4);
    page.Zoom(false);
    page.FitToPagesWide(1);
    page.FitToPagesTall(1);
    page.LeftMargin(kSideMargin);
    page.RightMargin(kSideMargin);
    page.TopMargin(kTopBottomMargin);
    page.BottomMargin(kTopBottomMargin);
    page.HeaderMargin(kHeaderFooterMargin);
    page.FooterMargin(kHeaderFooterMargin);
    page.CenterHorizontally(true);
    page.LeftHeader(spreadsheet::HeaderFooterLiteral(info.piece));
    page.CenterHeader(spreadsheet::HeaderFooterLiteral(title));
    page.RightHeader(spreadsheet::HeaderFooterLiteral(info.date));
    page.LeftFooter(spreadsheet::HeaderFooterLiteral(info.program));
    page.CenterFooter("Pagina &P di &N");
}

} // namespace

void SetUpSummaryPage(Worksheet sheet, const SummaryInfo& info) {
    SetUpPage(sheet, info, spreadsheet::xlLandscape, info.title);
    sheet.PageSetup().PrintArea(kSummaryPrintArea);
}

void SetUpDrawingsPage(Worksheet sheet, const SummaryInfo& info) {
    SetUpPage(sheet, info, spreadsheet::xlPortrait, info.title + " - Disegni");
}

void SetDocumentProperties(spreadsheet::Workbook book, const SummaryInfo& info) {
    book.BuiltinDocumentProperties("Title").Value(info.title);
    book.BuiltinDocumentProperties("Subject").Value(info.subject);
    book.BuiltinDocumentProperties("Author").Value(info.author);
    book.BuiltinDocumentProperties("Company").Value("");
    book.BuiltinDocumentProperties("Keywords").Value(info.keywords);
    book.BuiltinDocumentProperties("Comments").Value("Creato con " + info.program);
    book.CreationDate(info.created);
}

bool IsPdfName(const std::string& fileName) {
    constexpr std::string_view kPdf = ".pdf";
    if (fileName.size() < kPdf.size())
        return false;
    return std::equal(
        kPdf.begin(), kPdf.end(), fileName.end() - static_cast<long>(kPdf.size()),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace velcaro::report
