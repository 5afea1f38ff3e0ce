#include "report/QtDocuments.h"

#include "drawings/qt/Painter.h"
#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "report/uFunction_Procedure.h"

#include <QBuffer>
#include <QByteArray>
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
#include <numeric>
#include <string_view>

namespace velcaro::report {

namespace {

// Ten device units to the millimetre: the page is laid out in tenths of a millimetre.
constexpr int kResolution = 254;
constexpr double kMm = kResolution / 25.4;

constexpr double kMargin = 12;              // mm, every side
constexpr double kHeader = 12 * kMm;        // the page title and its rule
constexpr double kFooter = 6 * kMm;         // the page number
constexpr double kColumnGap = 6 * kMm;      // between the two columns of blocks
constexpr double kBlockGap = 5 * kMm;       // between two blocks of a column
constexpr double kTitleRow = 5 * kMm;       // a block's title bar
constexpr double kRowMost = 4.2 * kMm;      // one row of a block, at most...
constexpr double kRowLeast = 3.0 * kMm;     // ...and at least (below it: a second page)
constexpr double kPad = 0.8 * kMm;          // text inside its cell
constexpr double kMaxCharWidth = 2.1 * kMm; // a sheet column character, at most
constexpr double kTextPoints = 7;
constexpr double kSmallestPoints = 4.5; // a figure is shrunk to fit, never cut

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QColor Rgb(std::uint32_t c) {
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>(c & 0xFF));
}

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

double BlockHeight(const SummaryBlock& b, double row) {
    return kTitleRow + static_cast<double>(b.rows.size()) * row;
}

int Column(const SummaryBlock& b) {
    return b.firstColumn <= 9 ? 0 : 1; // columns B to I on the left, K onwards on the right
}

// The row height at which the taller column of blocks fills the page, within its bounds.
double RowHeight(const std::vector<SummaryBlock>& blocks, double pageHeight) {
    double fixed[2] = {0, 0}, rows[2] = {0, 0};
    for (const SummaryBlock& b : blocks) {
        fixed[Column(b)] += kTitleRow + kBlockGap;
        rows[Column(b)] += static_cast<double>(b.rows.size());
    }
    const double room = pageHeight - kHeader - kFooter;
    double row = kRowMost;
    for (int c = 0; c < 2; ++c)
        if (rows[c] > 0)
            row = std::min(row, (room - fixed[c]) / rows[c]);
    return std::max(kRowLeast, row);
}

double Chars(const SummaryBlock& b) {
    return std::accumulate(b.columnWidths.begin(), b.columnWidths.end(), 0.0);
}

// One block at `at`, each sheet column `unit` device units per character.
void PaintBlock(QPainter& p, const SummaryBlock& b, QPointF at, double unit, double rowHeight) {
    const double width = Chars(b) * unit;
    const QRectF bar(at.x(), at.y(), width, kTitleRow);
    p.fillRect(bar, b.title.fillRgb ? Rgb(*b.title.fillRgb) : QColor(0, 0, 0));
    p.setPen(b.title.fillRgb ? Rgb(b.title.fontRgb) : QColor(255, 255, 255));
    Write(p, bar.adjusted(kPad, 0, -kPad, 0), Qt::AlignLeft | Qt::AlignVCenter, Q(b.title.text),
          kTextPoints + 1.5, true);

    double y = bar.bottom();
    for (const SummaryRow& row : b.rows) {
        double x = at.x();
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const double w = b.columnWidths[i] * unit;
            const auto& cell = row.cells[i];
            if (cell && cell->fillRgb)
                p.fillRect(QRectF(x, y, w, rowHeight), Rgb(*cell->fillRgb));
            if (cell && !cell->text.empty()) {
                // Text not centred runs on over the empty cells to its right, as on the sheet.
                double span = w;
                const int flags = Flags(cell->alignment);
                if (flags & Qt::AlignLeft)
                    for (std::size_t k = i + 1; k < row.cells.size() && Empty(row.cells[k]); ++k)
                        span += b.columnWidths[k] * unit;
                p.setPen(Rgb(cell->fontRgb));
                Write(p, QRectF(x + kPad, y, span - 2 * kPad, rowHeight), flags, Q(cell->text),
                      kTextPoints, cell->bold);
            }
            x += w;
        }
        y += rowHeight;
        p.setPen(QPen(QColor(200, 200, 200), 0));
        p.drawLine(QPointF(at.x(), y), QPointF(at.x() + width, y));
    }
    p.setPen(QPen(QColor(0, 0, 0), 0.2 * kMm));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at.x(), at.y(), width, y - at.y()));
}

struct Placement {
    const SummaryBlock* block = nullptr;
    int page = 0;
    int column = 0;
    double y = 0;
};

// The blocks in two columns as the sheet has them, each column going on to a new page when a
// block does not fit.
std::vector<Placement> Place(const std::vector<SummaryBlock>& blocks, double pageHeight,
                             double row) {
    std::vector<Placement> out;
    int page[2] = {0, 0};
    double y[2] = {kHeader, kHeader};
    const double bottom = pageHeight - kFooter;
    for (const SummaryBlock& b : blocks) {
        const int column = Column(b);
        const double h = BlockHeight(b, row);
        if (y[column] + h > bottom && y[column] > kHeader) {
            ++page[column];
            y[column] = kHeader;
        }
        out.push_back({&b, page[column], column, y[column]});
        y[column] += h + kBlockGap;
    }
    return out;
}

void PaintHeader(QPainter& p, double width, const QString& title) {
    p.setPen(QColor(0, 0, 0));
    Write(p, QRectF(0, 0, width, kHeader - 3 * kMm), Qt::AlignLeft | Qt::AlignVCenter, title, 14,
          true);
    p.setPen(QPen(QColor(0, 0, 0), 0.3 * kMm));
    p.drawLine(QPointF(0, kHeader - 2 * kMm), QPointF(width, kHeader - 2 * kMm));
}

void PaintFooter(QPainter& p, double width, double height, int page, int pages) {
    p.setPen(QColor(80, 80, 80));
    Write(p, QRectF(0, height - kFooter + 1 * kMm, width, kFooter - 1 * kMm),
          Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Pagina %1 di %2").arg(page).arg(pages),
          kTextPoints, false);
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
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                      QPageLayout::Millimeter));
        pdf.setTitle(Q(document.title));
        pdf.setCreator(QStringLiteral("Velcaro"));
        QPainter p;
        if (!p.begin(&pdf))
            throw fail("il documento PDF non si può creare");
        const double width = pdf.width();
        const double height = pdf.height();

        // The blocks: every sheet column at the same width per character, the widest block
        // filling its column.
        const double columnWidth = (width - kColumnGap) / 2;
        double widest = 1;
        for (const SummaryBlock& b : document.blocks)
            widest = std::max(widest, Chars(b));
        const double unit = std::min(kMaxCharWidth, columnWidth / widest);
        const double row = RowHeight(document.blocks, height);
        const auto placements = Place(document.blocks, height, row);
        int blockPages = 1;
        for (const Placement& pl : placements)
            blockPages = std::max(blockPages, pl.page + 1);
        constexpr int kDrawingsPerPage = 2;
        const int drawingPages =
            (static_cast<int>(document.drawings.size()) + kDrawingsPerPage - 1) / kDrawingsPerPage;
        const int pages = blockPages + drawingPages;

        for (int page = 0; page < blockPages; ++page) {
            if (page > 0)
                pdf.newPage();
            PaintHeader(p, width, Q(document.title));
            for (const Placement& pl : placements)
                if (pl.page == page)
                    PaintBlock(p, *pl.block,
                               QPointF(pl.column == 0 ? 0 : columnWidth + kColumnGap, pl.y), unit,
                               row);
            PaintFooter(p, width, height, page + 1, pages);
        }

        drawings::qt::Stile stile;
        stile.pixelTesto = static_cast<int>(2.8 * kMm);
        const double slot = (height - kHeader - kFooter) / kDrawingsPerPage;
        for (std::size_t i = 0; i < document.drawings.size(); ++i) {
            const int onPage = static_cast<int>(i % kDrawingsPerPage);
            if (onPage == 0) {
                pdf.newPage();
                PaintHeader(p, width, Q(document.title + " - Disegni"));
                PaintFooter(p, width, height,
                            blockPages + static_cast<int>(i) / kDrawingsPerPage + 1, pages);
            }
            const QRectF area(0, kHeader + onPage * slot, width, slot - 2 * kMm);
            drawings::qt::Disegna(p, document.drawings[i].view, area, stile);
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
