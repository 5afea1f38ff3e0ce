// velcaro-scenario [--qt] FILE.scn [FILE.scn …]
#include "platform/qt/QtText.h"
#include "tools/scenario/QtDriver.h"
#include "tools/scenario/Runner.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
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
    // The real widgets need an application; offscreen unless a display was asked for. The
    // scripted mode has no widgets, but the export paints its drawings and its PDF as the
    // program does, which takes a GUI application (fonts), offscreen.
    std::unique_ptr<QGuiApplication> app;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    velcaro::scenario::QuietOffscreenNotes();
    if (qtMode) {
        app = std::make_unique<QApplication>(argc, argv);
        velcaro::qt::InstallItalianQtTexts(); // as the program does
    } else {
        app = std::make_unique<QGuiApplication>(argc, argv);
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
