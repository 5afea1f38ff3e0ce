// velcaro-scenario [--qt] FILE.scn [FILE.scn …]
#include "platform/qt/QtText.h"
#include "tools/scenario/Runner.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    bool qtMode = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--qt") == 0) {
        qtMode = true;
        first = 2;
    }
    if (argc <= first) {
        std::cerr << "uso: velcaro-scenario [--qt] FILE.scn [FILE.scn ...]\n";
        return 2;
    }
    // The real widgets need an application; offscreen unless a display was asked for.
    std::unique_ptr<QApplication> app;
    if (qtMode) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The offscreen platform's notes on what it cannot do are no news to a script.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (msg.contains(QLatin1String("does not support")) || msg.contains(QLatin1String("XDG_RUNTIME_DIR")))
                return;
            std::cerr << (type == QtWarningMsg ? "qt: " : "") << msg.toStdString() << '\n';
        });
        app = std::make_unique<QApplication>(argc, argv);
        velcaro::qt::InstallItalianQtTexts(); // as the program does
    }
    velcaro::scenario::Runner runner(velcaro::scenario::DefaultProgramDir(), std::cout, qtMode);
    velcaro::scenario::Totals all;
    for (int i = first; i < argc; ++i) {
        const auto t = runner.RunFile(argv[i]);
        all.passed += t.passed;
        all.failed += t.failed;
        all.error = all.error || t.error;
    }
    if (app)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::cout << all.passed << " passed, " << all.failed << " failed" << std::endl;
    if (all.error)
        return 2;
    return all.failed == 0 ? 0 : 1;
}
