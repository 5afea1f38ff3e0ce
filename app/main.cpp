// Velcaro: the Qt program. The start-up sequence and every window's logic live in the
// toolkit-free Program; the views give each window its widgets; Qt runs the event loop.
#include "app/Program.h"
#include "app/ProgramViews.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtText.h"
#include "platform/qt/help/HelpViewer.h"
#include "platform/text/Regional.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;
using namespace velcaro;

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Velcaro");
    // The build folder is the program folder; installed, the user's data has a folder of its own.
    data::ProgramFolders folders;
    std::vector<std::string> notices;
    try {
        folders = data::LocateProgramFolders(QCoreApplication::applicationDirPath().toStdString(),
                                             data::ProcessEnvironment());
        notices = data::PrepareUserData(folders);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Velcaro"), QString::fromStdString(e.what()));
        return 1;
    }
    if (QCoreApplication::arguments().contains(QStringLiteral("--cartelle"))) {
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
