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

// A PdfWriter: one A4 portrait document. The first page(s): the title and the six blocks in
// two columns as the sheet arranges them (container, separators and costs on the left;
// pallet, vehicle and piece on the right), each cell's text, fill and font as the sheet has
// them. Then the drawings, two a page, each with its title, dimension lines and caption.
// Written beside the target and renamed over it when complete: a failure leaves any earlier
// file as it was. Throws velcaro::Error with the reason in Italian.
void WriteQtSummaryPdf(const std::string& fileName, const SummaryDocument& document);

// Gives the export both.
void InstallQtDocuments(ExcelExport& exporter);

} // namespace velcaro::report
