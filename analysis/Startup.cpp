/*
 * Builds the program's data module and application, routes data errors into the application's
 * error queue, and runs the start-up. Start shows the splash, then creates each window in a fixed
 * order, runs its FormCreate through Dispatch, reports it to the caller's formCreated hook and
 * links the windows to one another. The StartOptions hooks let a toolkit layer show the splash and
 * attach views without this code knowing the toolkit. Flag exposes two named state flags to
 * outside callers.
 */
#include "analysis/Startup.h"

namespace velcaro::analysis {

Program::Program(ui::Host& host, std::string programDir)
    : dmModuloDati(std::make_unique<data::TdmModuloDati>(programDir)), app(host, programDir)
{
    // A record that another tool left unreadable is found while a list or grid draws it:
    // the user is told at the end of the action, and the good records stay offered.
    for (store::Table* t : dmModuloDati->CursorsInOpeningOrder())
        t->OnBadValue = [this](const std::string& message) { app.QueueError(message); };
    // Damage found in the data file as a whole goes to the same queue as the bad values of single
    // records.
    dmModuloDati->OnDamagedFile = [this](const std::string& message) { app.QueueError(message); };
}

Program::Program(ui::Host& host, const data::ProgramFolders& folders)
    : Program(host, folders.resources.string()) {
    // The delegated constructor took the resources folder as the program folder; the database file
    // and the data folder are set separately here, after it has run.
    dmModuloDati->UseDatabaseFile(folders.database.string());
    app.SetDataDir(folders.data.string());
}

Program::~Program() = default;

void Program::Start(const StartOptions& options)
{
    app.SetTitle("Velcaro");
    app.SetHelpFile("..\\Velcaro\\HELP\\AIUTO.HLP");

    {
        TAboutBox splash(app, "Splash");
        splash.SetSplashMode();
        app.Dispatch([&] { splash.FormCreate(); });
        if (options.showSplash)
            options.showSplash(splash);
        // The wait runs only when a delay is asked for and a waiter is supplied; without
        // waitSplash the splash closes as soon as the windows exist.
        if (options.splashDelay && options.waitSplash)
            options.waitSplash();

        // The windows in their fixed order; a creation handler that fails is reported and
        // the start-up goes on with the window created all the same.
        auto created = [&](ui::Form& f) {
            if (options.formCreated)
                options.formCreated(f);
        };
        MainForm = &app.Create<TMainForm>(*dmModuloDati, state);
        app.SetMainForm(MainForm);
        app.Dispatch([&] { MainForm->FormCreate(); });
        created(*MainForm);

        fCalcoli = &app.Create<quantities::TfCalcoli>(*dmModuloDati, state, *MainForm);
        app.Dispatch([&] { fCalcoli->FormCreate(); });
        created(*fCalcoli);
        // Each window gets its partners only after its own FormCreate has run, so no FormCreate
        // can reach a window created after it.
        MainForm->fCalcoli = fCalcoli;

        AboutBox = &app.Create<TAboutBox>();
        app.Dispatch([&] { AboutBox->FormCreate(); });
        created(*AboutBox);
        MainForm->AboutBox = AboutBox;

        Progress = &app.Create<report::TProgress>();
        app.Dispatch([&] { Progress->FormCreate(); });
        created(*Progress);
        excelExport = std::make_unique<report::ExcelExport>(app, state, *Progress);
        excelExport->rgTramezzi = &MainForm->rgTramezzi;
        MainForm->excelExport = excelExport.get();

        fCostoTrasporto = &app.Create<stowage::TfCostoTrasporto>(state);
        app.Dispatch([&] { fCostoTrasporto->FormCreate(); });
        created(*fCostoTrasporto);
        MainForm->fCostoTrasporto = fCostoTrasporto;

        // fUltimoStrato gets no Dispatched FormCreate; only the formCreated hook sees it.
        fUltimoStrato = &app.Create<quantities::TfUltimoStrato>();
        created(*fUltimoStrato);
        fUltimoStrato->fCalcoli = fCalcoli;
        fCalcoli->fUltimoStrato = fUltimoStrato;

        if (options.closeSplash)
            options.closeSplash(splash);
        splash.Hide();
    }
    MainForm->Show();
}

std::optional<bool> Program::Flag(const std::string& name) const
{
    if (name == "CalcoloEffettuato")
        return state.CalcoloEffettuato;
    // Gives false while Progress has not been created yet. An unknown name gives nullopt rather
    // than false, so a caller can tell "no such flag" from "flag off".
    if (name == "ProcessoInterrotto")
        return Progress && Progress->ProcessoInterrotto;
    return std::nullopt;
}

} // namespace velcaro::analysis
