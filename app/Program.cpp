#include "app/Program.h"

#include "app/StartupOrder.h"
#include "report/Progform.h"

namespace velcaro::app {

Program::Program(ui::Host& host, std::string programDir)
    : dmModuloDati(std::make_unique<data::TdmModuloDati>(programDir)), app(host, programDir) {
    // A record that another tool left unreadable is found while a list or grid draws it:
    // the user is told at the end of the action, and the good records stay offered.
    for (store::Table* t : dmModuloDati->CursorsInOpeningOrder())
        t->OnBadValue = [this](const std::string& message) { app.QueueError(message); };
    dmModuloDati->OnDamagedFile = [this](const std::string& message) { app.QueueError(message); };
}

Program::Program(ui::Host& host, const data::ProgramFolders& folders)
    : Program(host, folders.resources.string()) {
    dmModuloDati->UseDatabaseFile(folders.database.string());
    app.SetDataDir(folders.data.string());
}

Program::~Program() = default;

void Program::Start(const StartOptions& options) {
    app.SetTitle("Velcaro");
    app.SetHelpFile("..\\Velcaro\\HELP\\AIUTO.HLP");

    {
        analysis::TAboutBox splash(app, "Splash");
        splash.SetSplashMode();
        app.Dispatch([&] { splash.FormCreate(); });
        if (options.showSplash)
            options.showSplash(splash);
        if (options.splashDelay && options.waitSplash)
            options.waitSplash();

        const data::Session session{app, *dmModuloDati, state};
        ForEachWindow(StartupOrder{}, [&]<class W>() {
            ui::Form& form = W::Create(session);
            if (options.formCreated)
                options.formCreated(form);
        });

        if (options.closeSplash)
            options.closeSplash(splash);
        splash.Hide();
    }
    app.MainForm()->Show();
}

std::optional<bool> Program::Flag(const std::string& name) const {
    if (name == "CalcoloEffettuato")
        return state.CalcoloEffettuato;
    if (name == "ProcessoInterrotto") {
        const auto* progress = app.Find<report::TProgress>();
        return progress && progress->ProcessoInterrotto;
    }
    return std::nullopt;
}

} // namespace velcaro::app
