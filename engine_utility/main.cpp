// Dorvik: shows where the database engine is installed, sets the InterBase dialect
// and tests the engine with a scratch table.

#include "QtHost.h"
#include "RealPlatform.h"
#include "app/CommandLine.h"
#include "fmain.h"
#include "frmMainView.h"
#include "velcaro/Version.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <iostream>

namespace {

const velcaro::cli::CommandLineSyntax kSyntax{
    "Dorvik",
    velcaro::kVersion,
    "Informazioni sul motore di database, il dialetto InterBase e la prova del motore.",
    {}};

} // namespace

int main(int argc, char* argv[]) {
    // The options before the application object: --help, --version and a wrong option are
    // answered on the terminal, with no display needed.
    const auto request = velcaro::cli::ReadCommandLine(kSyntax, argc, argv);
    if (const auto status = velcaro::cli::Answer(kSyntax, request, std::cout, std::cerr))
        return *status;
    if (const std::string why =
            velcaro::cli::MissingDisplay(kSyntax, request, std::getenv("QT_QPA_PLATFORM"),
                                         std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
        !why.empty()) {
        std::cerr << why;
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvik"));
    QApplication::setApplicationVersion(QString::fromLatin1(velcaro::kVersion));
    try {
        dorvik::RealPlatform platform(dorvik::RegistryFile::DefaultPath());
        dorvik::QtHost host;
        dorvik::TfrmMain form(platform, host);
        dorvik::frmMainView view(form, host);
        host.SetWindow(&view);
        view.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Dorvik"), QString::fromStdString(e.what()));
        return 1;
    }
}
