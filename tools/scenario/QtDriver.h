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
#include <utility>
#include <vector>

class QWidget;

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
                 std::function<void(ui::Form&)> modalDriver,
                 std::function<void()> onProcessMessages);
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
    // The buttons of the find and replace dialogs open over the window on top, their texts
    // typed and their options ticked first.
    void Find(ui::Form& top, const ui::FindOptions& o);
    void Replace(ui::Form& top, const ui::FindOptions& o);

    // What the widget shows, in the program's terms ("\r" for a line break); nullopt where
    // the widget has nothing to show for it and the model answers.
    std::optional<std::string> ShownText(ui::Control& c);
    std::optional<std::string> ShownProperty(ui::Control& c, const std::string& prop);
    std::optional<std::string> ShownFormProperty(ui::Form& f, const std::string& prop);
    // The figures of what the window's drawing panel paints (the panel painted afresh, shown
    // or not); none when the window has no panel.
    std::optional<std::vector<std::pair<std::string, std::string>>>
    ShownDrawingFigures(ui::Form& f);
    bool FormShown(ui::Form& f);
    // The widget that takes the keys: the control's own (or one inside it, a radio button of
    // its group, a cell's editor), nullopt when so; otherwise the name of the one that has it.
    std::optional<std::string> KeysElsewhere(ui::Control& c);

    // Lets pending events and timers run (a list closing, a selection made later).
    void Settle();

private:
    void ClickMenuItem(ui::MenuItem& item);
    void FillFindDialog(QWidget* dialog, const ui::FindOptions& o, bool replace);
    void PressDialogButton(QWidget* dialog, const char* name);
    std::optional<std::string> ShownMenuProperty(ui::Control& c, const std::string& prop);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace velcaro::scenario
