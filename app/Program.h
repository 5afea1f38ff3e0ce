#pragma once
// The program as one object: the application, the data module, the windows in their
// order of creation (app/StartupOrder.h) and the state of the analysis. Start() is the
// start-up sequence; the Qt main and the scenario runner both drive this same object.
//
// Ownership: Program owns everything it creates. The data module is declared before the
// application so that it outlives every window (the main window closes the cursors as
// it is destroyed).
#include "analysis/uSplash.h"
#include "data/ProgramFolders.h"
#include "data/ReportRecords.h"
#include "data/uModuloDati.h"
#include "platform/ui/Application.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velcaro::app {

struct StartOptions {
    // The pause while the splash is shown; the scenario runner and tests skip it.
    bool splashDelay = true;
    // The pause itself: the Qt main keeps painting and answering the window system for a
    // fixed time. Without it there is no pause.
    std::function<void()> waitSplash;
    // Paints the splash at once (the Qt main processes pending paint events here).
    std::function<void(analysis::TAboutBox& splash)> showSplash;
    // Called for each window right after it is created (the Qt main builds its view).
    std::function<void(ui::Form& form)> formCreated;
    // Called just before the splash is closed and destroyed (its view goes first).
    std::function<void(analysis::TAboutBox& splash)> closeSplash;
};

class Program {
public:
    Program(ui::Host& host, std::string programDir);
    // The installed program: pictures and help from one folder, the user's data from another.
    Program(ui::Host& host, const data::ProgramFolders& folders);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Start(const StartOptions& options);

    // A window of the program by its class; an error when the program has none.
    template <class F> F& Window() const { return app.Get<F>(); }

    data::AnalysisState state;
    std::unique_ptr<data::TdmModuloDati> dmModuloDati;
    ui::Application app;

    // Program flags by name ("CalcoloEffettuato", …); nullopt for an unknown name.
    std::optional<bool> Flag(const std::string& name) const;
};

} // namespace velcaro::app
