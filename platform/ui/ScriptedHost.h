#pragma once
// The host of the scenario runner and of the tests: no display. Dialogs are recorded
// and answered from a queue; a modal window hands control to a driver (the runner
// executes the script's next lines inside it) or, without one, closes at once.
#include "platform/ui/DialogLog.h"
#include "platform/ui/Host.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velcaro::ui {

class ScriptedHost : public Host, public DialogLog {
public:
    using Dialog = ShownDialog;

    void RunModal(Form& form) override;
    void ShowModeless(Form& form) override;
    void HideForm(Form& form) override;
    void ProcessMessages() override;
    DialogButton MessageDialog(DialogKind kind, const std::string& text,
                               const std::vector<DialogButton>& buttons,
                               const std::string& caption = {}) override;
    std::optional<std::string> OpenFileDialog(const FileDialogOptions& o) override;
    std::optional<std::string> SaveFileDialog(const FileDialogOptions& o) override;
    std::optional<std::string> FontDialog(const std::string& current) override;
    void ShowFindDialog(Form& owner, FindOptions& dialog, FindReplaceTarget& target) override;
    void ShowReplaceDialog(Form& owner, FindOptions& dialog, FindReplaceTarget& target) override;
    // Recorded (Printed()) and taken as printed.
    bool PrintText(const std::string& documentName, const std::string& text,
                   const std::string& font) override;
    void OpenUrl(const std::string& url) override;

    // A find or replace dialog on screen: what it shows and whom its buttons call.
    struct FindDialog {
        Form* owner;
        FindOptions* state;
        FindReplaceTarget* target;
        bool replace; // the replace dialog
    };
    // The open replace dialog (replace true) or find dialog of the topmost window that has
    // one; nullptr when none is open.
    FindDialog* OpenFindDialog(bool replace);

    // The runner's modal loop: called with the form; returns when the form has closed.
    std::function<void(Form&)> modalDriver;
    // Called from ProcessMessages: the runner delivers the clicks a script placed between
    // the steps of a long process (the export's STOP).
    std::function<void()> onProcessMessages;

private:
    void ShowFindReplace(Form& owner, FindOptions& dialog, FindReplaceTarget& target, bool replace);
    void CloseFindDialogsOf(const Form& owner);
    std::vector<FindDialog> findDialogs_;
};

} // namespace velcaro::ui
