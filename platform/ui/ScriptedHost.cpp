#include "platform/ui/ScriptedHost.h"

#include "platform/ui/Form.h"

#include <algorithm>

namespace velcaro::ui {

void ScriptedHost::RunModal(Form& form) {
    if (modalDriver)
        modalDriver(form);
    else
        form.Close(); // nobody to act inside the window: it closes as its close box would
    CloseFindDialogsOf(form);
}

void ScriptedHost::ShowModeless(Form&) {}
void ScriptedHost::HideForm(Form& form) {
    CloseFindDialogsOf(form);
}

void ScriptedHost::ProcessMessages() {
    if (onProcessMessages)
        onProcessMessages();
}

DialogButton ScriptedHost::MessageDialog(DialogKind kind, const std::string& text,
                                         const std::vector<DialogButton>& buttons,
                                         const std::string& caption) {
    return Answer(kind, text, buttons, caption);
}

std::optional<std::string> ScriptedHost::OpenFileDialog(const FileDialogOptions& o) {
    return NextFile(o);
}
std::optional<std::string> ScriptedHost::SaveFileDialog(const FileDialogOptions& o) {
    return NextFile(o);
}
std::optional<std::string> ScriptedHost::FontDialog(const std::string&) {
    return std::nullopt;
}
void ScriptedHost::OpenUrl(const std::string& url) {
    RecordUrl(url);
}

bool ScriptedHost::PrintText(const std::string& documentName, const std::string& text,
                             const std::string& font) {
    RecordPrint({documentName, text, font});
    return true;
}

void ScriptedHost::ShowFindDialog(Form& owner, FindOptions& dialog, FindReplaceTarget& target) {
    ShowFindReplace(owner, dialog, target, false);
}

void ScriptedHost::ShowReplaceDialog(Form& owner, FindOptions& dialog, FindReplaceTarget& target) {
    ShowFindReplace(owner, dialog, target, true);
}

void ScriptedHost::ShowFindReplace(Form& owner, FindOptions& dialog, FindReplaceTarget& target,
                                   bool replace) {
    for (FindDialog& d : findDialogs_)
        if (d.owner == &owner && d.replace == replace) {
            d.state = &dialog;
            d.target = &target;
            return;
        }
    findDialogs_.push_back({&owner, &dialog, &target, replace});
}

void ScriptedHost::CloseFindDialogsOf(const Form& owner) {
    std::erase_if(findDialogs_, [&owner](const FindDialog& d) { return d.owner == &owner; });
}

ScriptedHost::FindDialog* ScriptedHost::OpenFindDialog(bool replace) {
    // The last one shown belongs to the window on top: a window under a modal one is not
    // reached, and its dialogs went with it.
    for (auto it = findDialogs_.rbegin(); it != findDialogs_.rend(); ++it)
        if (it->replace == replace)
            return &*it;
    return nullptr;
}

} // namespace velcaro::ui
