#include "platform/ui/ScriptedHost.h"

#include "platform/ui/Form.h"

namespace velcaro::ui {

void ScriptedHost::RunModal(Form& form)
{
    if (modalDriver) {
        modalDriver(form);
        return;
    }
    // Nobody to act inside the window: it closes as if its close box were pressed.
    form.Close();
}

void ScriptedHost::ShowModeless(Form&) {}
void ScriptedHost::HideForm(Form&) {}

void ScriptedHost::ProcessMessages()
{
    if (onProcessMessages)
        onProcessMessages();
}

DialogButton ScriptedHost::MessageDialog(DialogKind kind, const std::string& text,
                                         const std::vector<DialogButton>& buttons,
                                         const std::string& caption)
{
    return Answer(kind, text, buttons, caption);
}

std::optional<std::string> ScriptedHost::OpenFileDialog(const FileDialogOptions& o) { return NextFile(o); }
std::optional<std::string> ScriptedHost::SaveFileDialog(const FileDialogOptions& o) { return NextFile(o); }
std::optional<std::string> ScriptedHost::FontDialog(const std::string&) { return std::nullopt; }
void ScriptedHost::OpenUrl(const std::string& url) { RecordUrl(url); }

} // namespace velcaro::ui
