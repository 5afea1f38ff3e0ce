#pragma once
// The main window and the about window as the start-up creates them (Create, no toolkit)
// and as the Qt program shows them (MakeView, in velcaro_analysis_views).
#include "analysis/uMain.h"
#include "analysis/uSplash.h"
#include "data/WindowDescriptor.h"

namespace velcaro::analysis {

struct MainWindow {
    using Form = TMainForm;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

struct AboutWindow {
    using Form = TAboutBox;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

// The splash: the about window's layout without border or caption, shown at once.
std::unique_ptr<qt::AnyView> MakeSplashView(TAboutBox& splash, qt::QtHost& host);

} // namespace velcaro::analysis
