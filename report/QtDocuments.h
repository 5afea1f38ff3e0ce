#pragma once
// The summary's documents made with Qt's painting: the drawings as PNG pictures for the sheet
// "Disegni", and the PDF summary through QPdfWriter. The export's logic (velcaro_report) has
// no toolkit; the program gives it these when it starts (InstallQtDocuments), so that the
// Qt program, the scenario runner and the tests export alike. A QGuiApplication must exist
// while they run (fonts).
#include "report/Summary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velcaro::report {

class ExcelExport;

// A PictureMaker: the view alone (no title, no caption) on a white picture of width x height
// points, drawn at twice the pixels.
std::vector<std::uint8_t> QtDrawingPicture(const drawings::Vista& view, int width, int height);

// A PdfWriter: the summary laid out as the workbook prints it, A4 landscape. Page 1: the
// sheet's print area fitted to the page and centred across, every block at its cells with
// their fills, fonts and alignment; then one page per drawing, with its title, dimension lines
// and caption. Every page carries the workbook's header (the piece and container, the title,
// the date) and footer (the program, "Pagina N di M"); the document's title, subject, author,
// keywords, program and creation date are in its metadata (XMP; title and program also in
// the document information). Written beside the target and renamed over it when complete: a
// failure leaves any earlier file as it was. Throws velcaro::Error with the reason in Italian.
void WriteQtSummaryPdf(const std::string& fileName, const SummaryDocument& document);

// Gives the export both.
void InstallQtDocuments(ExcelExport& exporter);

} // namespace velcaro::report
