#include "report/QtDocuments.h"

#include "drawings/qt/Painter.h"
#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "platform/spreadsheet/Address.h"
#include "report/uFunction_Procedure.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <map>
#include <numeric>
#include <string_view>

namespace velcaro::report {

namespace {

// Ten device units to the millimetre: the page is laid out in tenths of a millimetre.
constexpr int kResolution = 254;
constexpr double kMm = kResolution / 25.4;
constexpr double kPoint = kResolution / 72.0;

// The page as the workbook prints it: A4 landscape, half an inch at the sides, 0.8 inch at the
// top and bottom, the header and footer lines 0.3 inch from the edges (report/Summary.cpp).
constexpr double kSideMargin = 36 * kPoint;
constexpr double kTopBottomMargin = 57.6 * kPoint;
constexpr double kHeaderFooterMargin = 21.6 * kPoint;
constexpr double kHeaderPoints = 9;
// A sheet row is 15 points; a column of w characters is 7 w + 5 pixels of 3/4 point.
constexpr double kRowPoints = 15;
constexpr double kCellPad = 1.5 * kPoint;
constexpr double kTextPoints = 10;
constexpr double kTitlePoints = 12;
constexpr double kSmallestPoints = 4.5; // a figure is shrunk to fit, never cut

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QColor Rgb(std::uint32_t c) {
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>(c & 0xFF));
}

// The application's own font, as the drawings use: a family named here would be matched by
// fontconfig with the desktop's language, and the same summary would embed another font under
// another locale.
QFont Font(double points, bool bold) {
    QFont f;
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Text in a box, shrunk (never cut) when it is wider than the box.
void Write(QPainter& p, const QRectF& box, int flags, const QString& text, double points,
           bool bold) {
    QFont f = Font(points, bold);
    const double width = QFontMetricsF(f, p.device()).horizontalAdvance(text);
    if (width > box.width() && width > 0)
        f.setPointSizeF(std::max(kSmallestPoints, points * box.width() / width));
    p.setFont(f);
    p.drawText(box, flags | Qt::TextDontClip, text);
}

int Flags(int alignment) {
    switch (alignment) {
    case spreadsheet::xlCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case spreadsheet::xlRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool Empty(const std::optional<SummaryCell>& c) {
    return !c || (c->text.empty() && !c->fillRgb);
}

double ColumnPoints(double characters) {
    return (7 * characters + 5) * 0.75;
}

// The printed sheet: where each column of the print area starts, in points from its left
// edge, and how tall it is.
struct Grid {
    int firstRow = 2, firstColumn = 2, lastRow = 37;
    std::map<int, double> left; // column -> points from the area's left edge
    double width = 0;
    double height = 0;
};

Grid SheetGrid(const std::vector<SummaryBlock>& blocks) {
    Grid g;
    const auto area = spreadsheet::ParseRange(kSummaryPrintArea);
    if (area) {
        g.firstRow = area->top;
        g.firstColumn = area->left;
        g.lastRow = area->bottom;
    }
    // Every column's width as a block of the sheet gives it; the gaps between blocks are the
    // narrow separating columns.
    std::map<int, double> widths;
    for (const SummaryBlock& b : blocks)
        for (std::size_t i = 0; i < b.columnWidths.size(); ++i)
            widths[b.firstColumn + static_cast<int>(i)] = b.columnWidths[i];
    const int lastColumn = area ? area->right : (widths.empty() ? 2 : widths.rbegin()->first);
    double x = 0;
    for (int c = g.firstColumn; c <= lastColumn; ++c) {
        g.left[c] = x;
        const auto it = widths.find(c);
        x += ColumnPoints(it == widths.end() ? 1 : it->second);
    }
    g.left[lastColumn + 1] = x;
    g.width = x;
    g.height = (g.lastRow - g.firstRow + 1) * kRowPoints;
    return g;
}

// One block at its place on the sheet, `scale` device units per point.
void PaintBlock(QPainter& p, const SummaryBlock& b, const Grid& g, QPointF origin, double scale) {
    auto x = [&](int column) {
        const auto it = g.left.find(column);
        return origin.x() + (it == g.left.end() ? g.width : it->second) * scale;
    };
    auto y = [&](int row) { return origin.y() + (row - g.firstRow) * kRowPoints * scale; };
    const int columns = static_cast<int>(b.columnWidths.size());
    const double rowHeight = kRowPoints * scale;

    const QRectF bar(x(b.firstColumn), y(b.firstRow), x(b.firstColumn + 1) - x(b.firstColumn),
                     rowHeight);
    if (b.title.fillRgb)
        p.fillRect(bar, Rgb(*b.title.fillRgb));
    p.setPen(Rgb(b.title.fontRgb));
    Write(p, bar.adjusted(kCellPad, 0, -kCellPad, 0), Flags(b.title.alignment), Q(b.title.text),
          kTitlePoints * scale / kPoint, true);

    for (const SummaryRow& row : b.rows) {
        for (int i = 0; i < columns; ++i) {
            const auto& cell = row.cells[static_cast<std::size_t>(i)];
            const int column = b.firstColumn + i;
            const QRectF box(x(column), y(row.row), x(column + 1) - x(column), rowHeight);
            if (cell && cell->fillRgb)
                p.fillRect(box, Rgb(*cell->fillRgb));
            if (cell) {
                p.setPen(QPen(QColor(0, 0, 0), 0.5 * scale));
                const QLineF edges[] = {{box.topLeft(), box.bottomLeft()},
                                        {box.topLeft(), box.topRight()},
                                        {box.bottomLeft(), box.bottomRight()},
                                        {box.topRight(), box.bottomRight()}};
                for (std::size_t e = 0; e < cell->edges.size(); ++e)
                    if (cell->edges[e])
                        p.drawLine(edges[e]);
            }
            if (!cell || cell->text.empty())
                continue;
            // Text not centred runs on over the empty cells to its right, as on the sheet.
            QRectF span = box;
            const int flags = Flags(cell->alignment);
            if (flags & Qt::AlignLeft)
                for (int k = i + 1; k < columns && Empty(row.cells[static_cast<std::size_t>(k)]);
                     ++k)
                    span.setRight(x(b.firstColumn + k + 1));
            p.setPen(Rgb(cell->fontRgb));
            Write(p, span.adjusted(kCellPad, 0, -kCellPad, 0), flags, Q(cell->text),
                  kTextPoints * scale / kPoint, cell->bold);
        }
    }
}

// The header and footer lines of every page, as the workbook prints them.
void PaintHeaderFooter(QPainter& p, double width, double height, const SummaryInfo& info,
                       const QString& title, int page, int pages) {
    const double lineHeight = 5 * kMm;
    const QRectF top(kSideMargin, kHeaderFooterMargin, width - 2 * kSideMargin, lineHeight);
    const QRectF bottom(kSideMargin, height - kHeaderFooterMargin - lineHeight,
                        width - 2 * kSideMargin, lineHeight);
    p.setPen(QColor(0, 0, 0));
    Write(p, top, Qt::AlignLeft | Qt::AlignTop, Q(info.piece), kHeaderPoints, false);
    Write(p, top, Qt::AlignHCenter | Qt::AlignTop, title, kHeaderPoints, true);
    Write(p, top, Qt::AlignRight | Qt::AlignTop, Q(info.date), kHeaderPoints, false);
    Write(p, bottom, Qt::AlignLeft | Qt::AlignBottom, Q(info.program), kHeaderPoints, false);
    Write(p, bottom, Qt::AlignHCenter | Qt::AlignBottom, Q(PageOfPages(page, pages)), kHeaderPoints,
          false);
}

// The document's properties where today's readers look for them (XMP): title, subject,
// author, keywords, the program and the creation date.
QByteArray XmpMetadata(const SummaryInfo& info) {
    auto x = [](const std::string& s) { return Q(s).toHtmlEscaped(); };
    const QString created = QDateTime::fromSecsSinceEpoch(info.created).toString(Qt::ISODate);
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
            "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
            "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt>"
            "</dc:description>\n"
            "<dc:creator><rdf:Seq><rdf:li>%3</rdf:li></rdf:Seq></dc:creator>\n"
            "<pdf:Keywords>%4</pdf:Keywords>\n"
            "<pdf:Producer>%5</pdf:Producer>\n"
            "<xmp:CreatorTool>%5</xmp:CreatorTool>\n"
            "<xmp:CreateDate>%6</xmp:CreateDate>\n"
            "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>")
            .arg(x(info.title), x(info.subject), x(info.author), x(info.keywords), x(info.program),
                 created);
    return xmp.toUtf8();
}

std::string FolderOf(const std::string& fileName) {
    return QFileInfo(Q(fileName)).absolutePath().toStdString();
}

} // namespace

std::vector<std::uint8_t> QtDrawingPicture(const drawings::Vista& view, int width, int height) {
    drawings::qt::Stile stile;
    stile.titolo = false;
    stile.didascalia = false;
    const QImage image = drawings::qt::Immagine(view, QSize(width, height), 2.0, stile);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        throw Error("Impossibile preparare l'immagine del disegno \"" + view.titolo + "\".");
    return {bytes.begin(), bytes.end()};
}

void WriteQtSummaryPdf(const std::string& fileName, const SummaryDocument& document) {
    const auto fail = [&](const std::string& reason) {
        return Error("Il file \"" + fileName + "\" non è stato scritto: " + reason + ".");
    };
    const QFileInfo target(Q(fileName));
    if (!target.absoluteDir().exists())
        throw fail("la cartella \"" + FolderOf(fileName) + "\" non esiste");
    if (target.isDir())
        throw fail("esiste già una cartella con questo nome");

    // Painted into memory, then written through a DurableFile: every write, the sync and the
    // rename are checked there, and a failure at the very last byte keeps the old file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        throw fail("memoria insufficiente");
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kResolution);
        // The whole sheet of paper: the margins, header and footer are placed as the workbook
        // prints them.
        QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
        layout.setMode(QPageLayout::FullPageMode);
        pdf.setPageLayout(layout);
        pdf.setTitle(Q(document.info.title.empty() ? document.title : document.info.title));
        pdf.setCreator(Q(document.info.program));
        pdf.setDocumentXmpMetadata(XmpMetadata(document.info));
        QPainter p;
        if (!p.begin(&pdf))
            throw fail("il documento PDF non si può creare");
        const double width = pdf.width();
        const double height = pdf.height();
        const QRectF printable(kSideMargin, kTopBottomMargin, width - 2 * kSideMargin,
                               height - 2 * kTopBottomMargin);

        // Page 1: the print area fitted to the page and centred across, as printed.
        const Grid grid = SheetGrid(document.blocks);
        const double scale =
            std::min(printable.width() / grid.width, printable.height() / grid.height);
        const QPointF origin(printable.left() + (printable.width() - grid.width * scale) / 2,
                             printable.top());
        const int pages = 1 + static_cast<int>(document.drawings.size());
        PaintHeaderFooter(p, width, height, document.info, Q(document.title), 1, pages);
        for (const SummaryBlock& b : document.blocks)
            PaintBlock(p, b, grid, origin, scale);

        // Then one page per drawing, with its title, dimension lines and caption.
        drawings::qt::Stile stile;
        stile.pixelTesto = static_cast<int>(2.8 * kMm);
        for (std::size_t i = 0; i < document.drawings.size(); ++i) {
            pdf.newPage();
            PaintHeaderFooter(p, width, height, document.info, Q(document.title + " - Disegni"),
                              static_cast<int>(i) + 2, pages);
            drawings::qt::Disegna(p, document.drawings[i].view, printable, stile);
        }
        if (!p.end())
            throw fail("il documento PDF non è stato completato");
    }
    buffer.close();
    try {
        durable::RemoveStaleTemporaries(FolderOf(fileName));
        durable::WriteFile(
            fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const durable::WriteFailure& e) {
        throw fail(e.what());
    }
}

void InstallQtDocuments(ExcelExport& exporter) {
    exporter.Pictures = QtDrawingPicture;
    exporter.Pdf = WriteQtSummaryPdf;
}

} // namespace velcaro::report
