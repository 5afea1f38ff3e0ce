#pragma once
// The windows that the stowage windows work with, found through the application when a
// handler needs them: no window is handed another by the start-up.
#include "analysis/uMain.h"
#include "platform/Error.h"
#include "platform/ui/Application.h"

#include <string>

namespace velcaro::stowage {

// The main window, whose figures the stowage windows read and write. Reached through its
// header only (a static downcast needs none of its code).
inline analysis::TMainForm& FinestraPrincipale(const ui::Application& app)
{
    ui::Form* main = app.MainForm();
    if (!main || main->Name() != "MainForm")
        throw Error("La finestra principale non è disponibile.");
    return static_cast<analysis::TMainForm&>(*main);
}

// A window of this library by its instance name.
template <class T> T& Finestra(const ui::Application& app, const std::string& name,
                               const std::string& caption)
{
    auto* f = dynamic_cast<T*>(app.FindForm(name));
    if (!f)
        throw Error("La finestra \"" + caption + "\" non è disponibile.");
    return *f;
}

} // namespace velcaro::stowage
