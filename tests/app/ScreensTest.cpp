// Every window of the program opens whole on the screen it is shown on. Run by screens.sh
// under a virtual display with a window manager, at the screen size and scale the test is
// registered with: the frames checked are the ones the window manager really put round the
// windows, not the offscreen platform's frameless guesses.
#include "app/Program.h"
#include "app/ProgramViews.h"
#include "app/StartupOrder.h"
#include "platform/help/HelpService.h"
#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace velcaro::app {
namespace {

std::string Text(const QRect& r) {
    std::ostringstream s;
    s << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return s.str();
}

// Waits until the window manager has framed the window and it has come to rest where it goes:
// the same frame seen twice in a row, a little apart.
QRect SettledFrame(QWidget& w) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, 5000)) << w.objectName().toStdString();
    QElapsedTimer clock;
    clock.start();
    QRect last;
    int same = 0;
    while (clock.elapsed() < 4000 && same < 3) {
        QTest::qWait(50);
        const QRect frame = w.frameGeometry();
        const bool framed = w.windowHandle() && !w.windowHandle()->frameMargins().isNull();
        same = (framed && frame == last) ? same + 1 : 0;
        last = frame;
    }
    return last;
}

void ExpectOnScreen(QWidget& w, const std::string& what) {
    const QRect frame = SettledFrame(w);
    ASSERT_NE(w.screen(), nullptr) << what;
    const QRect area = w.screen()->availableGeometry();
    EXPECT_FALSE(w.windowHandle()->frameMargins().isNull())
        << what << ": the window manager put no frame round the window";
    EXPECT_TRUE(area.contains(frame))
        << what << ": frame " << Text(frame) << " outside the screen's " << Text(area);
}

struct Screens : ::testing::Test {
    qt::QtHost host;
    help::RecordingHelpService help; // outlives the program, whose main window closes it
    Program program{host, VELCARO_PROGRAM_DIR_DEFAULT};
};

TEST_F(Screens, EveryWindowOfTheRegistryOpensWithinTheScreen) {
    host.dialogHook = [](QMessageBox&) { return ui::DialogButton::OK; };
    program.app.SetHelp(&help);
    ProgramViews views(program, host);
    StartOptions options;
    options.splashDelay = false;
    views.Install(options);
    program.Start(options);
    QWidget* main = host.WindowOf(*program.app.MainForm());
    ASSERT_NE(main, nullptr);
    ExpectOnScreen(*main, "MainForm");

    int opened = 1;
    ForEachWindow(StartupOrder{}, [&]<class W>() {
        ui::Form& form = program.Window<typename W::Form>();
        if (&form == program.app.MainForm())
            return;
        QWidget* window = host.WindowOf(form);
        ASSERT_NE(window, nullptr) << form.Name();
        host.modalHook = [&](ui::Form&) {
            ++opened;
            ExpectOnScreen(*window, form.Name());
            // The drawing beside the window, shown and hidden: the window stays on the
            // screen either way (narrowed to the room there is).
            auto* disegno = window->findChild<QToolButton*>("tbDisegno");
            if (!disegno || !disegno->isEnabled())
                return;
            for (int i = 0; i < 2; ++i) {
                disegno->click();
                ExpectOnScreen(*window, form.Name() + (disegno->isChecked() ? " with its drawing"
                                                                            : " without drawing"));
            }
        };
        host.RunModal(form);
        host.modalHook = nullptr;
    });
    EXPECT_EQ(opened, 14);
}

} // namespace
} // namespace velcaro::app
