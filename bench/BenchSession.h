#pragma once
// What the benchmarks through the real views share: a program folder with a large catalogue,
// and the program with its views driven as a user would (the scenario runner's Qt driver).
#include "BenchProgramDir.h"
#include "app/Program.h"
#include "app/StartupOrder.h"
#include "data/uModuloDati.h"
#include "platform/store/Database.h"
#include "platform/ui/DialogLog.h"
#include "tools/scenario/QtDriver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velcaro::bench {

// Removes the program folders made for the benchmarks when the run ends.
struct MadeFolders {
    std::map<int, std::string> byExtra;
    ~MadeFolders() {
        for (const auto& [extra, dir] : byExtra) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
};

// A program folder whose catalogue holds `extra` more containers in three families (and the
// container 'T1', "Cassa prova", of family CASSA di LEGNO).
inline std::string CatalogueDir(int extra) {
    namespace fs = std::filesystem;
    static MadeFolders made;
    if (auto it = made.byExtra.find(extra); it != made.byExtra.end())
        return it->second;
    std::string pattern = (fs::temp_directory_path() / "velcaro-bench-big-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    fs::copy(BenchProgramDir(), dir, fs::copy_options::recursive);
    const fs::path dbFile = fs::path(dir) / "Dati" / "Velcaro.db";
    {
        auto db = store::Database::Open(dbFile.string());
        db->Exec("INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
                 "Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", "
                 "\"Portata Massima\", Tara, Costo, NeedPallet) VALUES ('T1', 'CASSA di LEGNO', "
                 "'Cassa prova', 800, 1200, 560, 750, 1150, 500, 400, 25.5, 50.5, 1)");
        if (extra > 0)
            db->Exec(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(extra) +
                ") INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
                "Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", "
                "\"Portata Massima\", Tara, Costo, NeedPallet) SELECT 'X' || i, CASE i % 3 WHEN 0 "
                "THEN 'CASSA di LEGNO' WHEN 1 THEN 'CASSONE METALLICO' ELSE 'SCATOLA di CARTONE' "
                "END, 'Contenitore ' || i, 800, 1200, 600, 760, 1160, 560, 400, 25, 50, 1 FROM n");
    }
    // The catalogue as a user has it: written in an earlier session, which found it sound.
    fs::last_write_time(dbFile, fs::last_write_time(dbFile) - std::chrono::hours(1));
    {
        data::TdmModuloDati earlier(dir);
        earlier.OpenCursors();
        earlier.CloseCursors();
    }
    made.byExtra[extra] = dir;
    return dir;
}

// The program with its views, driven as a user would. What happens inside a modal window is
// the benchmark's to say (onModal); the error boxes met are told at the end.
struct Session {
    ui::DialogLog log;
    scenario::QtDriver driver{log, [](const std::string& m) { throw std::runtime_error(m); }};
    std::unique_ptr<app::Program> program;
    std::function<void(ui::Form&)> onModal = [this](ui::Form& f) { driver.Close(f); };

    explicit Session(const std::string& dir) {
        program = std::make_unique<app::Program>(driver.Host(), dir);
        app::StartOptions options;
        options.splashDelay = false;
        // A copy runs: the handler may put another in its place for a window it opens.
        driver.Install(
            *program, options,
            [this](ui::Form& f) {
                auto handler = onModal;
                handler(f);
            },
            [] {});
        program->Start(options);
        driver.Settle();
    }
    ~Session() {
        for (const auto& d : log.Dialogs())
            if (d.kind == ui::DialogKind::Error)
                std::fprintf(stderr, "errore: %s\n", d.text.c_str());
        driver.Reset();
        program.reset();
    }
    void Choose(ui::Control& c, const std::string& item) {
        driver.Choose(c, scenario::Word{item, true});
    }
};

} // namespace velcaro::bench
