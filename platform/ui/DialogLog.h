#pragma once
// What a script or a test sees of the dialogs a program shows: each message dialog is
// recorded with the answer it got, answers and file names come from queues. Both hosts of
// the scenario runner use it: the scripted host directly, the Qt host through its hooks.
#include "platform/ui/Host.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace velcaro::ui {

struct ShownDialog {
    DialogKind kind;
    std::string text;
    std::vector<DialogButton> buttons;
    DialogButton answer;
    bool unanswered = false; // more than one button and nothing queued
    bool checked = false;
    std::string caption; // a caption of its own, when the program gave one
};

// A text handed to the printer.
struct PrintedText {
    std::string documentName;
    std::string text;
    std::string font;
};

class DialogLog {
public:
    // Records the dialog and answers it: a single button is simply pressed; with more, the
    // next queued answer, or the safest button (the last: No or Cancel), marked unanswered.
    DialogButton Answer(DialogKind kind, const std::string& text,
                        const std::vector<DialogButton>& buttons, const std::string& caption = {});
    // The next queued file name; nothing queued reads as a cancelled dialog.
    std::optional<std::string> NextFile(const FileDialogOptions& o);

    void QueueAnswer(DialogButton b) { answers_.push_back(b); }
    // An answer for the very next dialog, ahead of those already queued.
    void QueueAnswerFirst(DialogButton b) { answers_.push_front(b); }
    void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    void RecordUrl(const std::string& url) { urls_.push_back(url); }
    void RecordPrint(PrintedText p) { printed_.push_back(std::move(p)); }

    std::vector<ShownDialog>& Dialogs() { return dialogs_; }
    ShownDialog* OldestUnchecked();
    const std::vector<std::string>& OpenedUrls() const { return urls_; }
    const std::vector<FileDialogOptions>& FileDialogs() const { return fileDialogs_; }
    const std::vector<PrintedText>& Printed() const { return printed_; }

private:
    std::vector<ShownDialog> dialogs_;
    std::deque<DialogButton> answers_;
    std::deque<std::optional<std::string>> files_;
    std::vector<std::string> urls_;
    std::vector<FileDialogOptions> fileDialogs_;
    std::vector<PrintedText> printed_;
};

} // namespace velcaro::ui
