// What the user waits for, through the real views offscreen and with real input (the
// scenario runner's Qt driver): start-up to the main window, choosing a container family,
// with the shipped catalogue and with 100 000 more containers; the "Calcola" click until the
// quantity window is painted.
#include "BenchProgramDir.h"
#include "app/Program.h"
#include "app/StartupOrder.h"
#include "platform/store/Database.h"
#include "platform/ui/DialogLog.h"
#include "report/uFunction_Procedure.h"
#include "tools/scenario/QtDriver.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using namespace velcaro;
namespace fs = std::filesystem;

// A program folder whose catalogue holds `extra` more containers in three families.
std::string CatalogueDir(int extra)
{
    static std::map<int, std::string> made;
    if (auto it = made.find(extra); it != made.end())
        return it->second;
    std::string pattern = (fs::temp_directory_path() / "velcaro-bench-big-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    fs::copy(BenchProgramDir(), dir, fs::copy_options::recursive);
    auto db = store::Database::Open((fs::path(dir) / "Dati" / "Velcaro.db").string());
    db->Exec("INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, "
             "\"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", \"Portata Massima\", Tara, "
             "Costo, NeedPallet) VALUES ('T1', 'CASSA di LEGNO', 'Cassa prova', 800, 1200, 560, 750, "
             "1150, 500, 400, 25.5, 50.5, 1)");
    if (extra > 0)
        db->Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(extra) +
                 ") INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
                 "Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", "
                 "\"Portata Massima\", Tara, Costo, NeedPallet) SELECT 'X' || i, CASE i % 3 WHEN 0 "
                 "THEN 'CASSA di LEGNO' WHEN 1 THEN 'CASSONE METALLICO' ELSE 'SCATOLA di CARTONE' "
                 "END, 'Contenitore ' || i, 800, 1200, 600, 760, 1160, 560, 400, 25, 50, 1 FROM n");
    made[extra] = dir;
    return dir;
}

// The program with its views, driven as a user would.
struct Session {
    ui::DialogLog log;
    scenario::QtDriver driver{log, [](const std::string& m) { throw std::runtime_error(m); }};
    std::unique_ptr<app::Program> program;
    std::function<void(ui::Form&)> onModal = [this](ui::Form& f) { driver.Close(f); };

    explicit Session(const std::string& dir)
    {
        program = std::make_unique<app::Program>(driver.Host(), dir);
        app::StartOptions options;
        options.splashDelay = false;
        driver.Install(*program, options, [this](ui::Form& f) { onModal(f); }, [] {});
        program->Start(options);
        driver.Settle();
    }
    ~Session()
    {
        driver.Reset();
        program.reset();
    }
    void Choose(ui::Control& c, const std::string& item) { driver.Choose(c, scenario::Word{item, true}); }
};

void PeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_StartupToMainWindowShown(benchmark::State& state)
{
    const std::string dir = CatalogueDir(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Session s(dir);
        benchmark::DoNotOptimize(&s.program->Window<velcaro::analysis::TMainForm>());
    }
    PeakMemory(state);
}
BENCHMARK(BM_StartupToMainWindowShown)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChooseAFamily(benchmark::State& state)
{
    Session s(CatalogueDir(static_cast<int>(state.range(0))));
    const char* families[] = {"CASSA di LEGNO", "CASSONE METALLICO"};
    int n = 0;
    for (auto _ : state)
        s.Choose(s.program->Window<velcaro::analysis::TMainForm>().cbCategorieContenitori, families[n++ % 2]);
    PeakMemory(state);
}
BENCHMARK(BM_ChooseAFamily)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_CalcolaClickToQuantityWindowPainted(benchmark::State& state)
{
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
BENCHMARK(BM_CalcolaClickToQuantityWindowPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole summary export after a calculation, with every view alive: the progress window
// shown and painted at each step, the main window disabled and enabled again, the workbook
// written, the closing question answered No.
void BM_WholeExportThroughTheViews(benchmark::State& state)
{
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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    scenario::QuietOffscreenNotes();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
