#pragma once
// The Qt views of the program's windows, made as the start-up creates each window (each
// window's descriptor in app/StartupOrder.h says how). Shared by the program, the scenario
// runner's Qt mode, the benchmarks and the screenshot tool.
//
// Ownership: ProgramViews owns every view (window widget + binder); it must be destroyed
// before the Program whose forms it shows.
#include "app/Program.h"
#include "platform/qt/QtHost.h"

#include <memory>

class QWidget;

namespace velcaro::app {

class ProgramViews {
public:
    ProgramViews(Program& program, qt::QtHost& host);
    ~ProgramViews();
    ProgramViews(const ProgramViews&) = delete;
    ProgramViews& operator=(const ProgramViews&) = delete;

    // Hooks for Program::Start: the splash painted at once, each window's view made.
    void Install(StartOptions& options);

    // The widget that shows a form, or nullptr.
    QWidget* WindowOf(const ui::Form& form) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace velcaro::app
