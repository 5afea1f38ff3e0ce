// The container's drawings: building the plan and both side views of a 2 000-piece container
// and painting them into one image at 150 %, as a window does on each change of the row.
// Goal: under 10 ms. Also the geometry alone, and a container whose 2 000 pieces all lie in
// one layer (the plan then draws every one of them).
#include "drawings/Container.h"
#include "drawings/qt/Painter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace velcaro::drawings;

// 20 x 20 pieces 60 x 40 on 5 layers 200 high with 3 mm sheets at the bottom, between the
// layers and on top: 2 000 pieces; the plan draws 400, each side view 100 and 6 sheets.
DatiContenitore CinqueStrati() {
    DatiContenitore d;
    d.riga = {1, 1200, 800, 1030, 60, 40, 200, 0, 0, 0, 20, 20, 5, false};
    d.tramezzi = {true, 3, true, true};
    d.esterne = EsterneContenitore{1240, 840, 1080};
    return d;
}

// 50 x 40 pieces 20 x 20 with 2 mm of nesting along A, one layer, and the strip along A
// that the room left over takes: 2 000 pieces and the strip in one plan.
DatiContenitore UnoStrato() {
    DatiContenitore d;
    d.riga = {1, 1000, 800, 200, 20, 20, 150, 2, 0, 0, 50, 40, 1, true};
    return d;
}

void Dipingi(benchmark::State& state, const DatiContenitore& d) {
    const qreal dpr = 1.5;
    QImage img(QSize(1200 * 3 / 2, 420 * 3 / 2), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        const VisteContenitore v = DisegnaContenitore(d);
        img.fill(Qt::white);
        QPainter p(&img);
        const QRectF a(0, 0, 400, 420), b(400, 0, 400, 420), c(800, 0, 400, 420);
        const double scala = std::min({qt::ScalaAdatta(v.pianta, a), qt::ScalaAdatta(v.lungoA, b),
                                       qt::ScalaAdatta(v.lungoB, c)});
        qt::Disegna(p, v.pianta, a, {}, scala);
        qt::Disegna(p, v.lungoA, b, {}, scala);
        qt::Disegna(p, v.lungoB, c, {}, scala);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_Container2000(benchmark::State& state) {
    Dipingi(state, CinqueStrati());
}
BENCHMARK(BM_Container2000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_Container2000OneLayer(benchmark::State& state) {
    Dipingi(state, UnoStrato());
}
BENCHMARK(BM_Container2000OneLayer)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_Container2000GeometryOnly(benchmark::State& state) {
    const DatiContenitore d = CinqueStrati();
    for (auto _ : state) {
        const VisteContenitore v = DisegnaContenitore(d);
        benchmark::DoNotOptimize(v.pianta.elementi.data());
    }
}
BENCHMARK(BM_Container2000GeometryOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
