// What the user waits for, through the real views offscreen and with real input (the
// scenario runner's Qt driver): start-up to the main window, choosing a container family,
// with the shipped catalogue and with 100 000 more containers; the "Calcola" click until the
// quantity window is painted.
#include "BenchSession.h"
#include "report/uFunction_Procedure.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using namespace velcaro;
namespace fs = std::filesystem;

using bench::CatalogueDir;
using bench::Session;

// The peak resident memory since the last ResetPeakMemory: the catalogue made for the run
// (and the earlier session that checked it) does not count.
void ResetPeakMemory() {
    malloc_trim(0); // what making the catalogue freed goes back to the system first
    std::ofstream("/proc/self/clear_refs") << "5";
}

void PeakMemory(benchmark::State& state) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            state.counters["peak_MB"] = std::stod(line.substr(6)) / 1024.0;
    }
}

void BM_StartupToMainWindowShown(benchmark::State& state) {
    const std::string dir = CatalogueDir(static_cast<int>(state.range(0)));
    ResetPeakMemory();
    for (auto _ : state) {
        Session s(dir);
        benchmark::DoNotOptimize(&s.program->Window<velcaro::analysis::TMainForm>());
    }
    PeakMemory(state);
}
BENCHMARK(BM_StartupToMainWindowShown)
    ->Arg(0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The first start after the file changed outside the program (copied, restored, written by
// another tool): the file is read through for damage before the main window shows.
void BM_FirstStartAfterAChange(benchmark::State& state) {
    const std::string dir = CatalogueDir(static_cast<int>(state.range(0)));
    const fs::path dbFile = fs::path(dir) / "Dati" / "Velcaro.db";
    ResetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        fs::last_write_time(dbFile, fs::last_write_time(dbFile) - std::chrono::seconds(1));
        state.ResumeTiming();
        Session s(dir);
        benchmark::DoNotOptimize(&s.program->Window<velcaro::analysis::TMainForm>());
    }
    PeakMemory(state);
}
BENCHMARK(BM_FirstStartAfterAChange)
    ->Arg(0)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ChooseAFamily(benchmark::State& state) {
    const std::string dir = CatalogueDir(static_cast<int>(state.range(0)));
    ResetPeakMemory();
    Session s(dir);
    const char* families[] = {"CASSA di LEGNO", "CASSONE METALLICO"};
    int n = 0;
    for (auto _ : state)
        s.Choose(s.program->Window<velcaro::analysis::TMainForm>().cbCategorieContenitori,
                 families[n++ % 2]);
    PeakMemory(state);
}
BENCHMARK(BM_ChooseAFamily)
    ->Arg(0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

void BM_CalcolaClickToQuantityWindowPainted(benchmark::State& state) {
    Session s(CatalogueDir(0));
    auto& main = s.program->Window<velcaro::analysis::TMainForm>();
    s.Choose(main.cbCategorieContenitori, "CASSA di LEGNO");
    s.Choose(main.cbNormalizzato, "Cassa prova");
    s.driver.Type(main.mePesoManufatto, "250");
    s.driver.Type(main.meLarghezzaManufatto, "300");
    s.driver.Type(main.meLunghezzaManufatto, "400");
    s.driver.Type(main.meAltezzaManufatto, "200");
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    double seconds = 0;
    s.onModal = [&](ui::Form& f) {
        if (QWidget* w = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                           : QApplication::activeWindow())
            w->repaint();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        s.driver.Close(f);
    };
    for (auto _ : state) {
        s.log.QueueAnswer(ui::DialogButton::Yes);
        start = Clock::now();
        s.driver.Click(main.bbCalcoli);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_CalcolaClickToQuantityWindowPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The whole summary export after a calculation, with every view alive: the progress window
// shown and painted at each step, the main window disabled and enabled again, the workbook
// written, the closing question answered No.
void BM_WholeExportThroughTheViews(benchmark::State& state) {
    Session s(CatalogueDir(0));
    auto& main = s.program->Window<velcaro::analysis::TMainForm>();
    s.Choose(main.cbCategorieContenitori, "CASSA di LEGNO");
    s.Choose(main.cbNormalizzato, "Cassa prova");
    s.driver.Type(main.mePesoManufatto, "250");
    s.driver.Type(main.meLarghezzaManufatto, "300");
    s.driver.Type(main.meLunghezzaManufatto, "400");
    s.driver.Type(main.meAltezzaManufatto, "200");
    s.log.QueueAnswer(ui::DialogButton::Yes);
    s.driver.Click(main.bbCalcoli);
    auto& progress = s.program->Window<velcaro::report::TProgress>();
    const std::string file = (fs::path(CatalogueDir(0)) / "EXCEL" / "bench-views.xlsx").string();
    for (auto _ : state) {
        s.log.QueueAnswer(ui::DialogButton::No);
        s.program->app.Dispatch([&] { progress.Export->EsportaExcel(file); });
    }
    if (!fs::exists(file))
        state.SkipWithError("the export did not save the workbook");
}
BENCHMARK(BM_WholeExportThroughTheViews)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

using namespace velcaro;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    scenario::QuietOffscreenNotes();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
