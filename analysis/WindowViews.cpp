// The Qt views of the main window, the about window and the splash.
#include "analysis/Windows.h"
#include "analysis/uMain.h"
#include "analysis/uSplash.h"
#include "platform/qt/Dress.h"
#include "platform/qt/View.h"

#include "ui_uMain.h"
#include "ui_uSplash.h"

#include <QDialog>
#include <QFrame>

namespace velcaro::analysis {

// Loads and binds the main form's layout and gives it an ordinary window frame with minimise and
// close buttons but no maximise; the window is not centred here.
std::unique_ptr<qt::AnyView> MainWindow::MakeView(TMainForm& form, qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::MainForm>(form, host);
    QWidget& w = *view->window;
    w.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    return view;
}

// The caption buttons are left to qt::DialogCaptionButtons instead of flags set here.
std::unique_ptr<qt::AnyView> AboutWindow::MakeView(TAboutBox& form, qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::AboutBox, QDialog>(form, host);
    qt::DialogCaptionButtons(*view->window);
    return view;
}

// The about layout used as a splash: frameless, its panel line width taken from the form, centred.
// The caller decides when to show it.
std::unique_ptr<qt::AnyView> MakeSplashView(TAboutBox& splash, qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::AboutBox, QDialog>(splash, host);
    QDialog& w = *view->window;
    w.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    view->ui.Panel1->setLineWidth(splash.PanelBorderWidth());
    qt::CentreOnScreen(w);
    return view;
}

} // namespace velcaro::analysis
