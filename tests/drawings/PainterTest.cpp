// The painting, read back pixel by pixel: a piece is its colour at its centre, the room shows
// between two pieces, the colours are the quantity window's, edges stay sharp at 150 %.
#include "drawings/qt/Painter.h"
#include "Rows.h"
#include "analysis/Calculation.h"
#include "drawings/Container.h"
#include "drawings/Stowage.h"
#include "platform/ui/Controls.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace velcaro::drawings::qt {
namespace {

QColor DaColore(ui::Color c) {
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>(c & 0xFF));
}

using prova::DaCalcolo;

// Row 4 of the piece 400 x 300 x 200 in the container 1150 x 750 x 500, filled: 9 pieces
// 300 x 200 and 2 turned ones in the strip along A.
DatiContenitore Riga4(analysis::Tramezzi t = {}) {
    DatiContenitore d;
    d.riga = DaCalcolo(analysis::CalcolaSoluzione(4, {750, 1150, 500}, {300, 400, 200, 0, 0, 0}, t),
                       true);
    d.tramezzi = {t.considerati, t.spessore, t.fondo, t.testa};
    return d;
}

// The device pixel under a point given in millimetres.
QPoint Pixel(const Mappa& m, double x, double y, qreal dpr) {
    const QPointF l = m.Punto(x, y);
    return {static_cast<int>(std::floor(l.x() * dpr)), static_cast<int>(std::floor(l.y() * dpr))};
}

QColor Colore(const QImage& img, QPoint p) {
    return img.pixelColor(p);
}

QPoint Centro(const Mappa& m, const Rett& r, qreal dpr) {
    return Pixel(m, static_cast<double>(r.x) + static_cast<double>(r.w) / 2,
                 static_cast<double>(r.y) + static_cast<double>(r.h) / 2, dpr);
}

const Elemento& Primo(const Vista& v, Tipo t, std::size_t quale = 0) {
    for (const Elemento& e : v.elementi)
        if (e.tipo == t && quale-- == 0)
            return e;
    throw std::runtime_error("no such element");
}

class Scala : public ::testing::TestWithParam<qreal> {};

TEST_P(Scala, PiecesStripAndRoomHaveTheirColours) {
    const qreal dpr = GetParam();
    const Vista v = PiantaContenitore(Riga4());
    Mappa m;
    const QImage img = Immagine(v, QSize(600, 420), dpr, {}, &m);
    ASSERT_GT(m.scala, 0);
    const Stile s;
    EXPECT_EQ(s.pezzo, DaColore(ui::clSkyBlue));
    EXPECT_EQ(s.riempimento, DaColore(ui::clYellow));

    EXPECT_EQ(Colore(img, Centro(m, Primo(v, Tipo::Pezzo).r, dpr)), s.pezzo);
    EXPECT_EQ(Colore(img, Centro(m, Primo(v, Tipo::Pezzo, 8).r, dpr)), s.pezzo);
    EXPECT_EQ(Colore(img, Centro(m, Primo(v, Tipo::PezzoRiempimento).r, dpr)), s.riempimento);
    EXPECT_EQ(Colore(img, Centro(m, Primo(v, Tipo::PezzoRiempimento, 1).r, dpr)), s.riempimento);
    EXPECT_EQ(Colore(img, Centro(m, Primo(v, Tipo::SpazioLibero).r, dpr)), s.spazioLibero);

    // Between the first two pieces of the first row (their common edge at A = 300): the
    // room's colour on both sides of the edge, the pieces' colour a little further.
    const QPoint bordo = Pixel(m, 300, 100, dpr);
    const int x = static_cast<int>(std::lround(m.Punto(300, 0).x() * dpr));
    EXPECT_EQ(Colore(img, QPoint(x - 1, bordo.y())), s.interno);
    EXPECT_EQ(Colore(img, QPoint(x, bordo.y())), s.interno);
    EXPECT_EQ(Colore(img, QPoint(x - 4, bordo.y())), s.pezzo);
    EXPECT_EQ(Colore(img, QPoint(x + 3, bordo.y())), s.pezzo);
}

TEST_P(Scala, EdgesAreWholeDevicePixels) {
    // Across the first row of pieces and back along the first column, only the piece, its
    // outline and the room: no blended pixel anywhere along an edge.
    const qreal dpr = GetParam();
    const Vista v = PiantaContenitore(Riga4());
    Mappa m;
    const QImage img = Immagine(v, QSize(600, 420), dpr, {}, &m);
    const Stile s;
    const std::set<QRgb> ammessi{s.pezzo.rgb(), s.bordo.rgb(), s.interno.rgb()};
    const QPoint da = Pixel(m, 1, 100, dpr), a = Pixel(m, 899, 100, dpr);
    int cambi = 0;
    QRgb prima = img.pixel(da);
    for (int x = da.x(); x <= a.x(); ++x) {
        const QRgb c = img.pixel(x, da.y());
        EXPECT_TRUE(ammessi.count(c)) << "x " << x << ": " << QColor(c).name().toStdString();
        cambi += c != prima;
        prima = c;
    }
    // Three pieces: into and out of each outline and gap.
    EXPECT_GE(cambi, 8);
    const QPoint giu = Pixel(m, 150, 1, dpr), su = Pixel(m, 150, 599, dpr);
    for (int y = su.y(); y <= giu.y(); ++y)
        EXPECT_TRUE(ammessi.count(img.pixel(giu.x(), y))) << "y " << y;
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatio, Scala, ::testing::Values(1.0, 1.5),
                         [](const auto& info) { return info.param == 1.0 ? "At100" : "At150"; });

TEST(Painter, SheetsAndTopLayersFromTheSide) {
    // Thick sheets so that each is several pixels high.
    DatiContenitore d = Riga4({true, 20, true, true});
    const Vista v = FiancoContenitoreA(d);
    Mappa m;
    const QImage img = Immagine(v, QSize(600, 400), 1.5, {}, &m);
    const Stile s;
    for (std::size_t i = 0; i < Conta(v, Tipo::Tramezzo); ++i)
        EXPECT_EQ(Colore(img, Centro(m, Primo(v, Tipo::Tramezzo, i).r, 1.5)), s.tramezzo);
    EXPECT_EQ(Colore(img, Centro(m, Primo(v, Tipo::Pezzo).r, 1.5)), s.pezzo);
}

TEST(Painter, StackCountIsWrittenOnEachUnit) {
    DatiMezzo d;
    d.piano = *DaDislocazione(800, 1200, 2450, 13600, 13600, 2450);
    d.altezzaMezzo = 2700;
    d.altezzaUnita = 1050;
    d.impilati = 2;
    d.pallet = true;
    const Vista v = PiantaMezzo(d);
    Mappa m;
    const QImage img = Immagine(v, QSize(900, 260), 1.0, {}, &m);
    const Stile s;
    // Dark pixels (the number's strokes) inside a unit; none inside a unit without number.
    const auto scuri = [&](const Vista& vista, const QImage& im, const Mappa& mm, Tipo t) {
        const Rett r = Primo(vista, t).r;
        const auto lungoX = [&r](double f) {
            return static_cast<double>(r.x) + static_cast<double>(r.w) * f;
        };
        const auto lungoY = [&r](double f) {
            return static_cast<double>(r.y) + static_cast<double>(r.h) * f;
        };
        const QPoint a = Pixel(mm, lungoX(0.2), lungoY(0.8), 1.0);
        const QPoint b = Pixel(mm, lungoX(0.8), lungoY(0.2), 1.0);
        int n = 0;
        for (int y = a.y(); y <= b.y(); ++y)
            for (int x = a.x(); x <= b.x(); ++x)
                n += qGray(im.pixel(x, y)) < 90;
        return n;
    };
    EXPECT_GT(scuri(v, img, m, Tipo::Pallet), 5);
    EXPECT_EQ(Colore(img, Pixel(m, 100, 100, 1.0)), s.pallet); // the unit itself, off the text

    DatiPallet p;
    p.piano = *DaDislocazione(400, 600, 800, 1200, 1200, 800);
    const Vista pianta = PiantaPallet(p);
    Mappa mp;
    const QImage ip = Immagine(pianta, QSize(400, 300), 1.0, {}, &mp);
    EXPECT_EQ(scuri(pianta, ip, mp, Tipo::Contenitore), 0);
    EXPECT_EQ(Colore(ip, Centro(mp, Primo(pianta, Tipo::Contenitore).r, 1.0)), s.contenitore);
}

TEST(Painter, ViewsShareAScaleWhenAsked) {
    const VisteContenitore v = DisegnaContenitore(Riga4());
    const QRectF area(0, 0, 400, 300);
    const double scala = std::min(
        {ScalaAdatta(v.pianta, area), ScalaAdatta(v.lungoA, area), ScalaAdatta(v.lungoB, area)});
    ASSERT_GT(scala, 0);
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    const Mappa a = Disegna(p, v.pianta, area, {}, scala);
    const Mappa b = Disegna(p, v.lungoB, area, {}, scala);
    EXPECT_DOUBLE_EQ(a.scala, scala);
    EXPECT_DOUBLE_EQ(b.scala, scala);
    // A piece 300 mm across takes 300 x scala logical pixels in both.
    EXPECT_NEAR(a.Rettangolo(Primo(v.pianta, Tipo::Pezzo).r).width(), 300 * scala, 1e-9);
}

TEST(Painter, AWarningIsShownInsteadOfAFigure) {
    DatiContenitore d = Riga4();
    d.riga.CompenetraA = d.riga.PezzoA;
    const Vista v = PiantaContenitore(d);
    ASSERT_FALSE(v.avviso.empty());
    Mappa m;
    const QImage img = Immagine(v, QSize(400, 120), 1.0, {}, &m);
    EXPECT_EQ(m.scala, 0);
    int rossi = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            rossi += c.red() > 120 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(rossi, 20);
}

TEST(Painter, APdfPageTakesTheSameDrawing) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        QPainter p(&pdf);
        const VisteContenitore v = DisegnaContenitore(Riga4({true, 5, true, true}));
        const QRectF pagina(0, 0, pdf.width(), pdf.height() / 3.0);
        const Mappa m = Disegna(p, v.pianta, pagina);
        EXPECT_GT(m.scala, 0);
        Disegna(p, v.lungoA, pagina.translated(0, pagina.height()));
        Disegna(p, v.lungoB, pagina.translated(0, 2 * pagina.height()));
    }
    EXPECT_TRUE(buffer.data().startsWith("%PDF"));
    EXPECT_GT(buffer.data().size(), 2000);
}

} // namespace
} // namespace velcaro::drawings::qt
