// Velcaro: the Qt program. The start-up sequence and every window's logic live in the
// toolkit-free Program; the views give each window its widgets; Qt runs the event loop.
#include "analysis/uMain.h"
#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/ProgramViews.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtText.h"
#include "platform/qt/help/HelpViewer.h"
#include "platform/text/Regional.h"
#include "velcaro/Version.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;
using namespace velcaro;

namespace {

const cli::CommandLineSyntax kSyntax{
    "Velcaro",
    kVersion,
    "Analisi dell'imballo: quanti pezzi in un contenitore, quanti contenitori in un automezzo.",
    {{"--cartelle", "scrive le cartelle delle risorse e dei dati e il database, ed esce"}}};

// The folder of the running executable, as the kernel knows it (symbolic links followed), so
// that the folders are found before, and without, the application object.
fs::path ExecutableFolder(const char* argv0) {
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (!ec)
        return exe.parent_path();
    return fs::absolute(argv0 ? argv0 : "", ec).parent_path();
}

} // namespace

int main(int argc, char** argv) {
    // The options first: --help, --version, --cartelle and a wrong option need no display.
    const cli::CommandLineRequest request = cli::ReadCommandLine(kSyntax, argc, argv);
    if (const auto status = cli::Answer(kSyntax, request, std::cout, std::cerr))
        return *status;

    // The build folder is the program folder; installed, the user's data has a folder of its own.
    data::ProgramFolders folders;
    std::vector<std::string> notices;
    std::string folderError;
    try {
        folders = data::LocateProgramFolders(ExecutableFolder(argc > 0 ? argv[0] : nullptr),
                                             data::ProcessEnvironment());
        notices = data::PrepareUserData(folders);
    } catch (const std::exception& e) {
        folderError = e.what();
    }
    if (request.Has("--cartelle")) {
        if (!folderError.empty()) {
            std::cerr << "Velcaro: " << folderError << "\n";
            return 1;
        }
        // Where every file lives, for the user who looks for them (and for the package test).
        std::cout << "risorse: " << folders.resources.string() << "\n"
                  << "dati: " << folders.data.string() << "\n"
                  << "database: " << folders.database.string() << "\n";
        for (std::string n : notices) {
            std::replace(n.begin(), n.end(), '\r', '\n');
            std::cout << n << "\n";
        }
        return 0;
    }
    if (const std::string why =
            cli::MissingDisplay(kSyntax, request, std::getenv("QT_QPA_PLATFORM"),
                                std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
        !why.empty()) {
        std::cerr << why;
        return 1;
    }

    QApplication qapp(argc, argv);
    // QApplication has set the process locale from the environment; an Italian desktop would
    // then make printf and strtod write and read "3,5". Files never depend on that: numbers
    // in the C library's formatting stay with the point, while the screen follows the desktop
    // through QLocale and the regional settings, which do not read the process locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Velcaro");
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    // The menu entry's name: the window's class and the Wayland application id match it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velcaro.Velcaro"));
    if (!folderError.empty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Velcaro"),
                              QString::fromStdString(folderError));
        return 1;
    }
    const fs::path programDir = folders.resources;
    // Only a plain file: Qt would wait for ever on a pipe under the icon's name.
    const fs::path icon = programDir / "Images" / "BOX.ICO";
    std::error_code noIcon;
    if (fs::is_regular_file(icon, noIcon))
        QApplication::setWindowIcon(QIcon(QString::fromStdString(icon.string())));
    text::SetRegional(text::RegionalSettings::FromUserLocale());

    qt::InstallItalianQtTexts();

    qt::QtHost host;
    // The help viewer outlives the program: the main window closes it as it is destroyed.
    qt::HelpViewer help(fs::path{});
    app::Program program(host, folders);
    host.SetApplication(&program.app);
    help.SetFile(program.app.ResolvePath(
        program.app.HelpFile().empty() ? "..\\Velcaro\\HELP\\AIUTO.HLP" : program.app.HelpFile()));
    program.app.SetHelp(&help);

    int rc = 0;
    {
        app::ProgramViews views(program, host);
        app::StartOptions options;
        views.Install(options);
        program.Start(options);
        auto& mainWindow = program.Window<analysis::TMainForm>();
        if (folders.installed) {
            // Exports go where the user keeps documents (as the desktop names that folder), not
            // into the hidden data folder; another folder once chosen is kept for the next time.
            const auto env = data::ProcessEnvironment();
            const QString documents =
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            try {
                mainWindow.ExportDir =
                    data::ExportFolder(folders, env, documents.toStdString()).string();
            } catch (const std::exception& e) {
                notices.push_back(e.what());
                mainWindow.ExportDir = documents.toStdString();
            }
            mainWindow.OnExportDirChosen =
                [conf = data::ConfigurationFile(env)](const std::string& dir) {
                    data::RememberExportFolder(conf, dir);
                };
        }
        for (const std::string& n : notices)
            program.app.MessageDlg(ui::DialogKind::Warning, n, {ui::DialogButton::OK});
        // Closing the main window ends the program.
        ui::Form& mainForm = *program.app.MainForm();
        mainForm.Observe([&] {
            if (!mainForm.Visible())
                QCoreApplication::quit();
        });
        rc = QApplication::exec();
    }
    return rc;
}
