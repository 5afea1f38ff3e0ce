// The containers catalogue window over 100 000 containers, through the real views offscreen
// and with real input (the scenario runner's Qt driver): opening it, paging to the last
// record, filtering by family, searching a code, posting one edit. Each figure is the time
// from the user's action until the window is painted again.
#include "BenchSession.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using namespace velcaro;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program with its views, and the containers catalogue and the filter window opened as a
// user opens them, with what the benchmark does inside them.
struct CatalogueSession : bench::Session {
    using bench::Session::Session;
    catalogues::TfTabellaContenitori& Catalogue() const {
        return program->Window<catalogues::TfTabellaContenitori>();
    }
    catalogues::TfFiltraggioRicerche& Filter() const {
        return program->Window<catalogues::TfFiltraggioRicerche>();
    }
    // What the user sees once the action is over: the window on top painted.
    static void Painted() {
        if (QWidget* w = QApplication::activeModalWidget())
            w->repaint();
    }
    // Runs `work` inside the catalogue window, opened from the main window.
    void InCatalogue(const std::function<void()>& work) {
        auto& catalogue = Catalogue();
        onModal = [this, &catalogue, work](ui::Form& f) {
            if (&f == &catalogue)
                work();
            driver.Close(f);
        };
        driver.Click(program->Window<analysis::TMainForm>().sbContenitori);
    }
    // The filter window opened from the catalogue, `inside` run in it.
    void InFilter(const std::function<void()>& inside) {
        auto& filter = Filter();
        auto outer = onModal;
        onModal = [&filter, inside, outer](ui::Form& f) {
            if (&f == &filter)
                inside();
            else
                outer(f);
        };
        driver.Click(*Catalogue().FilterButton());
        onModal = outer;
    }
};

constexpr int kContainers = 100000;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_CatalogueOpen(benchmark::State& state) {
    CatalogueSession s(bench::CatalogueDir(kContainers));
    Clock::time_point start;
    double seconds = 0;
    s.onModal = [&](ui::Form& f) {
        CatalogueSession::Painted();
        seconds = Seconds(start);
        s.driver.Close(f);
    };
    for (auto _ : state) {
        start = Clock::now();
        s.driver.Click(s.program->Window<analysis::TMainForm>().sbContenitori);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_CatalogueOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CataloguePageToTheLastRecord(benchmark::State& state) {
    CatalogueSession s(bench::CatalogueDir(kContainers));
    s.InCatalogue([&] {
        auto& w = s.Catalogue();
        for (auto _ : state) {
            if (w.DBNavigator1.ButtonEnabled(ui::NavButton::First))
                s.driver.Nav(w.DBNavigator1, ui::NavButton::First);
            const auto start = Clock::now();
            s.driver.Nav(w.DBNavigator1, ui::NavButton::Last);
            CatalogueSession::Painted();
            state.SetIterationTime(Seconds(start));
        }
    });
}

void BM_CatalogueFilterByFamily(benchmark::State& state) {
    CatalogueSession s(bench::CatalogueDir(kContainers));
    s.InCatalogue([&] {
        auto& w = s.Catalogue();
        auto& f = s.Filter();
        s.driver.Click(w.TablePage());
        for (auto _ : state) {
            Clock::time_point start;
            s.InFilter([&] {
                s.driver.SetChecked(f.cbFiltroAttivo, true);
                s.driver.Choose(f.cbFiltraggioFamiglia, scenario::Word{"CASSA di LEGNO", true});
                start = Clock::now();
                s.driver.Click(f.BitBtn3);
            });
            CatalogueSession::Painted();
            state.SetIterationTime(Seconds(start));
            state.PauseTiming();
            s.InFilter([&] { s.driver.Click(f.BitBtn2); }); // the filter removed again
            state.ResumeTiming();
        }
    });
}

void BM_CatalogueSearchACode(benchmark::State& state) {
    CatalogueSession s(bench::CatalogueDir(kContainers));
    s.InCatalogue([&] {
        auto& w = s.Catalogue();
        auto& f = s.Filter();
        s.driver.Click(w.TablePage());
        int n = 0;
        for (auto _ : state) {
            Clock::time_point start;
            const std::string code = "x" + std::to_string(kContainers - 1000 * (n++ % 50));
            s.InFilter([&] {
                s.driver.SetChecked(f.cbFiltroAttivo, false);
                s.driver.Type(f.eRicercaCodice, code);
                start = Clock::now();
                s.driver.Click(f.BitBtn3);
            });
            CatalogueSession::Painted();
            state.SetIterationTime(Seconds(start));
        }
    });
}

void BM_CataloguePostOneEdit(benchmark::State& state) {
    CatalogueSession s(bench::CatalogueDir(kContainers));
    s.InCatalogue([&] {
        auto& w = s.Catalogue();
        auto* descrizione = w.FindControl("dbeDescrizione");
        s.driver.Nav(w.DBNavigator1, ui::NavButton::Last);
        int n = 0;
        for (auto _ : state) {
            s.driver.Type(*descrizione, "Contenitore modificato " + std::to_string(n++));
            s.log.QueueAnswer(ui::DialogButton::Yes);
            const auto start = Clock::now();
            s.driver.Nav(w.DBNavigator1, ui::NavButton::Post);
            CatalogueSession::Painted();
            state.SetIterationTime(Seconds(start));
        }
    });
}

} // namespace

BENCHMARK(BM_CataloguePageToTheLastRecord)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_CatalogueFilterByFamily)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_CatalogueSearchACode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CataloguePostOneEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velcaro::scenario::QuietOffscreenNotes();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
