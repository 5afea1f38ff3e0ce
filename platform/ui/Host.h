#pragma once
// The one seam between the window logic and a toolkit: modal loops, modeless windows,
// pending events, message dialogs and the standard dialogs. The Qt host shows real
// windows; the scripted host answers from a scenario script.
#include <optional>
#include <string>
#include <vector>

namespace velcaro::ui {

class Form;

enum class DialogKind { Error, Warning, Information, Confirmation, Message };
enum class DialogButton { Yes, No, OK, Cancel };

const char* DialogKindName(DialogKind k); // "error", "warning", …, "message"
const char* DialogButtonName(DialogButton b);

struct FileDialogOptions {
    std::string title;
    std::string initialDir; // as the program names it; resolved by the host
    std::string fileName;
    std::string filter; // "Fogli di lavoro (*.xls)|*.xls" style
    std::string defaultExt;
};

struct FindOptions {
    std::string text;
    std::string replaceWith;
    bool down = true;
    bool matchCase = false;
    bool wholeWord = false;
    bool replaceAll = false;
};

// A window that answers the standard find and replace dialogs (the text editor).
class FindReplaceTarget {
public:
    virtual ~FindReplaceTarget() = default;
    virtual void FindNext(const FindOptions& o) = 0; // "find next" pressed
    virtual void Replace(const FindOptions& o) = 0;  // "replace" or "replace all" pressed
};

class Host {
public:
    virtual ~Host() = default;

    // Runs until the form's ModalResult is set or the form is hidden.
    virtual void RunModal(Form& form) = 0;
    virtual void ShowModeless(Form& form) = 0;
    virtual void HideForm(Form& form) = 0;
    virtual void ProcessMessages() = 0;

    // A message dialog of a kind with its buttons; returns the button pressed.
    // A plain message (DialogKind::Message) carries the application title and OK; a
    // caption of its own replaces the title the kind gives.
    virtual DialogButton MessageDialog(DialogKind kind, const std::string& text,
                                       const std::vector<DialogButton>& buttons,
                                       const std::string& caption = {}) = 0;

    virtual std::optional<std::string> OpenFileDialog(const FileDialogOptions& o) = 0;
    virtual std::optional<std::string> SaveFileDialog(const FileDialogOptions& o) = 0;
    virtual std::optional<std::string> FontDialog(const std::string& current) = 0;

    // The find and replace dialogs: non-modal, over the window that shows them, one of each
    // per window, closed when that window closes. A dialog shows `dialog` (its text and
    // options, which the window keeps between showings) and writes the user's changes into
    // it; each press of one of its buttons calls the target with it: FindNext for "find
    // next" (of either dialog), Replace for "replace" and "replace all" (replaceAll telling
    // which). Showing a dialog already shown brings it to the front.
    virtual void ShowFindDialog(Form& owner, FindOptions& dialog, FindReplaceTarget& target) = 0;
    virtual void ShowReplaceDialog(Form& owner, FindOptions& dialog, FindReplaceTarget& target) = 0;

    // Prints a plain text (lines joined by CR, LF or CR LF) in a font (as FontDialog gives
    // it; empty: the platform's) after the platform's print dialog; false when the user
    // cancelled that dialog. A printer that fails throws velcaro::Error.
    virtual bool PrintText(const std::string& documentName, const std::string& text,
                           const std::string& font) = 0;

    // The shell's "open" action for a web address or a document.
    virtual void OpenUrl(const std::string& url) = 0;

    // A handler dispatched by the application starts and ends. A host with views may hold
    // their refreshes back meanwhile and show the outcome once (a bulk write then costs one
    // refresh of each view, not one per field written). Nested handlers nest.
    virtual void ActionStarted() {}
    virtual void ActionEnded() {}
};

} // namespace velcaro::ui
