#include "analysis/Windows.h"

#include "analysis/uMain.h"
#include "analysis/uSplash.h"
#include "platform/ui/Application.h"

namespace velcaro::analysis {

// A creation handler that fails is reported and the start-up goes on with the window
// created all the same.
TMainForm& MainWindow::Create(const data::Session& s) {
    auto& form = s.app.Create<TMainForm>(s.dm, s.state);
    s.app.SetMainForm(&form);
    s.app.Dispatch([&] { form.FormCreate(); });
    return form;
}

TAboutBox& AboutWindow::Create(const data::Session& s) {
    auto& form = s.app.Create<TAboutBox>();
    s.app.Dispatch([&] { form.FormCreate(); });
    return form;
}

} // namespace velcaro::analysis
