#pragma once
// The summary as documents other than the sheet take it: its six blocks read off the built
// sheet "Riepilogo Imballo" (each cell's text as the sheet shows it, with its look), and the
// drawings of the analysis. The PDF is painted from this; the sheet "Disegni" is written from
// the drawings. No toolkit: the pictures and the PDF pages are made by functions the Qt side
// gives the export (PictureMaker, PdfWriter).
#include "data/ReportRecords.h"
#include "drawings/Drawing.h"
#include "platform/spreadsheet/Spreadsheet.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velcaro::report {

inline constexpr const char* kNomeFoglioDisegni = "Disegni";

struct SummaryCell {
    std::string text; // as the sheet shows it ("€ 2,525")
    bool bold = false;
    std::uint32_t fontRgb = 0;            // 0xRRGGBB
    std::optional<std::uint32_t> fillRgb; // none: no fill
    int alignment = spreadsheet::xlGeneral;
    // Thin lines on the cell's left, top, bottom and right edges, as the sheet draws them.
    std::array<bool, 4> edges{};
};

struct SummaryRow {
    int row = 0;                                   // on the sheet (1-based)
    std::vector<std::optional<SummaryCell>> cells; // one per column of the block; none: empty
};

// One block of the sheet: its title (the block's first cell) and the rows under it that show
// anything, its columns with their widths in characters.
struct SummaryBlock {
    SummaryCell title;
    int firstRow = 0, firstColumn = 0; // where it lies on the sheet (1-based)
    std::vector<double> columnWidths;
    std::vector<SummaryRow> rows;
};

struct SummaryDrawing {
    std::string title;
    drawings::Vista view;
};

// What says, on every printed page and in the file's properties, which analysis the summary
// belongs to: the same in the workbook and in the PDF.
struct SummaryInfo {
    std::string title;    // "Riepilogo Imballo"
    std::string piece;    // "Pezzo 300 × 400 × 200 mm, 257 g - Contenitore T1"
    std::string date;     // of the export, "13/12/2026"
    std::string program;  // "Velcaro 1.0.0"
    std::string subject;  // "Imballo del pezzo ... nel contenitore T1 (Cassa prova)"
    std::string author;   // the user's name, from the system
    std::string keywords; // "imballo, riepilogo, T1, CASSA di LEGNO"
    std::time_t created = 0;
};

// The program's name and version, as the pages and the properties give them.
std::string ProgramNameAndVersion();

// The user's name as the system knows it: the full name of the account, else its login name.
std::string SystemUserName();

// The summary's texts for the analysis in `records`, exported at `when` by `author`.
SummaryInfo MakeSummaryInfo(const data::AnalysisState& records, std::time_t when,
                            std::string author);

// "Pagina N di M", the footer's centre on the printed pages ("Pagina &P di &N" in the sheet).
std::string PageOfPages(int page, int pages);

// Page set-up of the summary sheet: A4 landscape fitted to one page, the filled cells B2:S37
// as print area, centred across, margins leaving room for the header (the piece and container
// on the left, the title in the centre, the date on the right) and the footer (the program on
// the left, "Pagina &P di &N" in the centre).
void SetUpSummaryPage(spreadsheet::Worksheet sheet, const SummaryInfo& info);
// The same for the sheet "Disegni", portrait (its drawings run down the sheet), on one page.
void SetUpDrawingsPage(spreadsheet::Worksheet sheet, const SummaryInfo& info);
// Title, subject, author, keywords, comments and creation date; the company left empty.
void SetDocumentProperties(spreadsheet::Workbook book, const SummaryInfo& info);

// Where the summary's filled cells lie on the sheet: what is printed, and what the PDF draws.
inline constexpr const char* kSummaryPrintArea = "$B$2:$S$37";

struct SummaryDocument {
    SummaryInfo info;
    std::string title;                // "Riepilogo Imballo"
    std::vector<SummaryBlock> blocks; // in the sheet's order
    std::vector<SummaryDrawing> drawings;
};

// The blocks CONTENITORE, TRAMEZZI, PALLET, MEZZO di TRASPORTO, COMPONENTE and COSTI as the
// sheet shows them now (after a stop, what the steps run so far wrote).
std::vector<SummaryBlock> ReadSummaryBlocks(spreadsheet::Worksheet sheet);

// The views of the analysis's drawings, in order: the container (plan, along A, along B, the
// top layers' plan when there are top layers), the pallet, the vehicle.
std::vector<SummaryDrawing> SummaryDrawings(const data::DisegniRiepilogo& disegni);

// PNG bytes of one view on a picture of width x height points, drawn at twice the pixels
// (the sheet shows it at half size: sharp when zoomed or printed); title and caption left
// out, the sheet writes them beside it.
using PictureMaker =
    std::function<std::vector<std::uint8_t>(const drawings::Vista&, int width, int height)>;

// Writes the document as a PDF file; throws velcaro::Error (text in Italian) when it cannot.
using PdfWriter = std::function<void(const std::string& fileName, const SummaryDocument&)>;

// Fills the sheet "Disegni": its title, then each drawing's title and caption lines in column
// B and its picture beside them from column D (a note where a picture cannot be made). No
// drawing at all: a line that says why.
void WriteDrawingsSheet(spreadsheet::Worksheet sheet, const std::vector<SummaryDrawing>& drawings,
                        const PictureMaker& picture);

// Whether the save dialog's name asks for the PDF summary (".pdf", any case).
bool IsPdfName(const std::string& fileName);

} // namespace velcaro::report
