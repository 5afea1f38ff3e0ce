// The drawing panel of the windows: views stacked at one scale that fits them all, painted
// as the painter paints them, and the figures of what it painted noted for the runner.
#include "drawings/qt/Panel.h"
#include "Rows.h"
#include "analysis/Calculation.h"
#include "drawings/Container.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace velcaro::drawings::qt {
namespace {

using prova::DaCalcolo;

// Row 4 of the piece 400 x 300 x 200 in the container 1150 x 750 x 500, with 5 mm sheets.
DatiContenitore Riga4() {
    const analysis::Tramezzi t{true, 5, true, true};
    DatiContenitore d;
    d.riga =
        DaCalcolo(analysis::CalcolaSoluzione(4, {750, 1150, 500}, {300, 400, 200, 0, 0, 0}, t));
    d.tramezzi = {true, 5, true, true};
    return d;
}

struct Caso {
    const char* nome;
    QSizeF area;
};

class Riquadri : public ::testing::TestWithParam<Caso> {};

// Whatever the panel's shape, the plan and the side view share one scale at which both fit,
// one above the other, inside the panel.
TEST_P(Riquadri, PlanAndSideShareTheLargestScaleThatFits) {
    const DatiContenitore d = Riga4();
    const std::vector<Vista> viste{PiantaContenitore(d), FiancoContenitoreA(d)};
    const QRectF area(QPointF(4, 36), GetParam().area);
    double scala = 0;
    const auto r = PannelloDisegni::Riquadri(viste, area, {}, &scala);
    ASSERT_EQ(r.size(), 2u);
    ASSERT_GT(scala, 0);
    EXPECT_DOUBLE_EQ(r[0].top(), area.top());
    EXPECT_DOUBLE_EQ(r[1].top(), r[0].bottom());
    EXPECT_LE(r[1].bottom(), area.bottom() + 1e-6);
    for (std::size_t i = 0; i < viste.size(); ++i)
        EXPECT_GE(ScalaAdatta(viste[i], r[i]), scala - 1e-9) << i << " does not fit its room";
    // The largest: either the two fill the panel's height, or one of them its width.
    const bool altezza = r[1].bottom() > area.bottom() - 1;
    const bool larghezza =
        std::abs(ScalaAdatta(viste[0], QRectF(0, 0, area.width(), 1e7)) - scala) < 1e-9 ||
        std::abs(ScalaAdatta(viste[1], QRectF(0, 0, area.width(), 1e7)) - scala) < 1e-9;
    EXPECT_TRUE(altezza || larghezza) << "room is left both across and down";
}

INSTANTIATE_TEST_SUITE_P(Forme, Riquadri,
                         ::testing::Values(Caso{"QuantityWindowPanel", {396, 488}},
                                           Caso{"Wide", {900, 300}}, Caso{"Narrow", {200, 700}}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(Pannello, PaintsAsThePainterAndNotesTheFigures) {
    const DatiContenitore d = Riga4();
    const std::vector<Vista> viste{PiantaContenitore(d), FiancoContenitoreB(d)};
    PannelloDisegni pannello;
    pannello.resize(396, 488);
    pannello.ImpostaFonte([&] {
        pannello.Figure({{"strati", "2"}, {"pezziTotali", "12"}});
        return viste;
    });
    const QImage mostrata = pannello.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(pannello.property(kProprietaFigure).toStringList().join("|").toStdString(),
              "strati=2|pezziTotali=12");

    // The same views painted at the scale and in the rooms the panel gives them.
    QImage attesa(mostrata.size(), QImage::Format_ARGB32);
    attesa.fill(Qt::white);
    double scala = 0;
    const auto r = PannelloDisegni::Riquadri(viste, QRectF(0, 0, 396, 488), {}, &scala);
    Mappa pianta;
    {
        QPainter p(&attesa);
        pianta = Disegna(p, viste[0], r[0], {}, scala);
        Disegna(p, viste[1], r[1], {}, scala);
    }
    EXPECT_EQ(mostrata, attesa);
    // A piece of the plan is sky blue at its centre.
    for (const Elemento& e : viste[0].elementi)
        if (e.tipo == Tipo::Pezzo) {
            const QPointF c = pianta.Punto(static_cast<double>(e.r.x) + e.r.w / 2.0,
                                           static_cast<double>(e.r.y) + e.r.h / 2.0);
            EXPECT_EQ(mostrata.pixelColor(c.toPoint()), QColor(166, 202, 240));
            break;
        }
}

TEST(Pannello, NothingToDrawShowsTheMessageAndNoFigures) {
    PannelloDisegni pannello;
    pannello.resize(300, 200);
    pannello.Figure({{"strati", "2"}});
    pannello.ImpostaMessaggio("Nessuna soluzione da disegnare");
    pannello.ImpostaFonte([] { return std::vector<Vista>{}; });
    const QImage img = pannello.grab().toImage();
    EXPECT_TRUE(pannello.property(kProprietaFigure).toStringList().isEmpty());
    int scuri = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            scuri += img.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(scuri, 30) << "the message is not written";
}

} // namespace
} // namespace velcaro::drawings::qt
