#pragma once
// The runner's Qt mode: the program with its real views, offscreen. Actions become real
// input events on the widgets the views made (mouse clicks, key presses, a list opened and
// its item picked); checks read what the widgets show. Dialogs are answered from the
// runner's queue through the Qt host's hooks.
//
// Ownership: the driver owns the Qt host and, once Install has run, the program's views;
// both must go before the Program they serve (Reset does that).
#include "platform/ui/DataControls.h"
#include "platform/ui/DialogLog.h"
#include "tools/scenario/Script.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velcaro::app {
class Program;
struct StartOptions;
} // namespace velcaro::app
namespace velcaro::ui {
class Control;
class Form;
class Host;
} // namespace velcaro::ui

namespace velcaro::scenario {

// The offscreen platform's notes on what it cannot do (raise, grab the keyboard) are no news
// to a script or a benchmark; every other Qt message still reaches standard error.
void QuietOffscreenNotes();

class QtDriver {
public:
    // stop: how the driver reports a script error (it does not return).
    QtDriver(ui::DialogLog& log, std::function<void(const std::string&)> stop);
    ~QtDriver();
    QtDriver(const QtDriver&) = delete;
    QtDriver& operator=(const QtDriver&) = delete;

    ui::Host& Host();
    // Hooks the views into the start-up, the modal driver and the between-steps hook.
    void Install(app::Program& program, app::StartOptions& options,
                 std::function<void(ui::Form&)> modalDriver, std::function<void()> onProcessMessages);
    // The views go (before the program does).
    void Reset();

    // Actions, as a user would do them on the real widgets.
    void Type(ui::Control& c, const std::string& text);
    void Focus(ui::Control& c);
    void Leave(ui::Control& c);
    void Click(ui::Control& c);
    void SetChecked(ui::Control& c, bool checked);
    void Choose(ui::Control& c, const Word& item);
    void DropDown(ui::Control& c);
    void Spin(ui::Control& c, const std::string& how);
    void Nav(ui::Control& c, ui::NavButton button);
    void Row(ui::Control& c, int row);
    void Key(ui::Form& f, const std::string& key);
    void Close(ui::Form& f);

    // What the widget shows, in the program's terms ("\r" for a line break); nullopt where
    // the widget has nothing to show for it and the model answers.
    std::optional<std::string> ShownText(ui::Control& c);
    std::optional<std::string> ShownProperty(ui::Control& c, const std::string& prop);
    std::optional<std::string> ShownFormProperty(ui::Form& f, const std::string& prop);
    bool FormShown(ui::Form& f);

    // Lets pending events and timers run (a list closing, a selection made later).
    void Settle();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace velcaro::scenario
