#include "app/ProgramViews.h"

#include "app/StartupOrder.h"
#include "platform/qt/View.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <typeinfo>
#include <vector>

namespace velcaro::app {

namespace {
constexpr qint64 kSplashMilliseconds = 500;
}

struct ProgramViews::Impl {
    Program& program;
    qt::QtHost& host;
    std::unique_ptr<qt::AnyView> splash;
    std::vector<std::unique_ptr<qt::AnyView>> views;

    // The view of a form just created, as its window's descriptor makes it.
    void MakeView(ui::Form& form) {
        ForEachWindow(StartupOrder{}, [&]<class W>() {
            if (typeid(form) == typeid(typename W::Form))
                views.push_back(W::MakeView(static_cast<typename W::Form&>(form), host));
        });
    }
};

ProgramViews::ProgramViews(Program& program, qt::QtHost& host)
    : impl_(std::make_unique<Impl>(Impl{program, host, {}, {}})) {}

// The views go before the forms they show, in the reverse order of their making.
ProgramViews::~ProgramViews() {
    while (!impl_->views.empty())
        impl_->views.pop_back();
}

void ProgramViews::Install(StartOptions& options) {
    Impl& v = *impl_;
    options.showSplash = [&v](analysis::TAboutBox& splash) {
        v.splash = analysis::MakeSplashView(splash, v.host);
        v.splash->Window()->show();
        v.splash->Window()->raise();
    };
    // Half a second on screen, painted: the window system's expose and paint events are
    // answered throughout, and no core spins.
    options.waitSplash = [] {
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < kSplashMilliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
    };
    options.closeSplash = [&v](analysis::TAboutBox&) { v.splash.reset(); };
    // A layout that disagrees with its window's logic is reported like any other error.
    options.formCreated = [&v](ui::Form& form) {
        v.program.app.Dispatch([&] { v.MakeView(form); });
    };
}

QWidget* ProgramViews::WindowOf(const ui::Form& form) const {
    return impl_->host.WindowOf(form);
}

} // namespace velcaro::app
