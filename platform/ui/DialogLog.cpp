#include "platform/ui/DialogLog.h"

namespace velcaro::ui {

DialogButton DialogLog::Answer(DialogKind kind, const std::string& text,
                               const std::vector<DialogButton>& buttons,
                               const std::string& caption) {
    ShownDialog d{kind,  text,  buttons, buttons.empty() ? DialogButton::OK : buttons.front(),
                  false, false, caption};
    if (buttons.size() > 1) {
        if (!answers_.empty()) {
            d.answer = answers_.front();
            answers_.pop_front();
        } else {
            d.answer = buttons.back();
            d.unanswered = true;
        }
    }
    dialogs_.push_back(d);
    return d.answer;
}

ShownDialog* DialogLog::OldestUnchecked() {
    for (ShownDialog& d : dialogs_)
        if (!d.checked)
            return &d;
    return nullptr;
}

std::optional<std::string> DialogLog::NextFile(const FileDialogOptions& o) {
    fileDialogs_.push_back(o);
    if (files_.empty())
        return std::nullopt; // as if the user cancelled
    auto r = files_.front();
    files_.pop_front();
    return r;
}

} // namespace velcaro::ui
