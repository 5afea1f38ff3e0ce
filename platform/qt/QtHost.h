#pragma once
// The host of the real program: windows are Qt widgets, modal loops are Qt event loops,
// messages are QMessageBox with the Italian button texts.
//
// Ownership: the host does not own the widgets it shows; the views register the top-level
// widget of each form (kept as a QPointer, so a widget that goes away is simply forgotten).
// The host must outlive the Application that uses it.
#include "platform/ui/Application.h"
#include "platform/ui/Host.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class QMessageBox;
class QPrinter;

namespace velcaro::qt {

// Builds the message box of a kind: icon, window title, Italian buttons, "\r" as line breaks.
// A plain message carries the application title.
std::unique_ptr<QMessageBox> MakeMessageBox(ui::DialogKind kind, const std::string& text,
                                            const std::vector<ui::DialogButton>& buttons,
                                            const std::string& applicationTitle,
                                            QWidget* parent = nullptr,
                                            const std::string& caption = {});
// The kind of dialog a box shows, read back from its icon.
ui::DialogKind KindOf(const QMessageBox& box);
// The program's button behind a standard button of such a box.
ui::DialogButton ButtonOf(int standardButton);

class QtHost : public ui::Host {
public:
    // The application gives plain messages their title; set once it exists.
    void SetApplication(const ui::Application* app) { app_ = app; }

    void Register(const ui::Form& form, QWidget* window);
    void Unregister(const ui::Form& form);
    QWidget* WindowOf(const ui::Form& form) const;

    void RunModal(ui::Form& form) override;
    void ShowModeless(ui::Form& form) override;
    void HideForm(ui::Form& form) override;
    void ProcessMessages() override;
    void ActionStarted() override;
    void ActionEnded() override;
    ui::DialogButton MessageDialog(ui::DialogKind kind, const std::string& text,
                                   const std::vector<ui::DialogButton>& buttons,
                                   const std::string& caption = {}) override;
    std::optional<std::string> OpenFileDialog(const ui::FileDialogOptions& o) override;
    std::optional<std::string> SaveFileDialog(const ui::FileDialogOptions& o) override;
    // The font as QFont::toString() writes it; `current` may also be a bare family name.
    std::optional<std::string> FontDialog(const std::string& current) override;
    // Made once per window, over it (FindReplaceDialog), hidden when the window goes.
    void ShowFindDialog(ui::Form& owner, ui::FindOptions& dialog,
                        ui::FindReplaceTarget& target) override;
    void ShowReplaceDialog(ui::Form& owner, ui::FindOptions& dialog,
                           ui::FindReplaceTarget& target) override;
    // QPrintDialog, then the text as a plain document in the font given.
    bool PrintText(const std::string& documentName, const std::string& text,
                   const std::string& font) override;
    // A web address, or a document opened with the desktop's application for it.
    void OpenUrl(const std::string& url) override;

    // Tests answer the message boxes here instead of showing them: the hook gets the box
    // as it would have been shown and returns the button pressed.
    std::function<ui::DialogButton(QMessageBox&)> dialogHook;
    // The scenario runner's hooks. fileDialogHook answers the open and save dialogs (save is
    // true for the second); modalHook runs while a modal window is shown, instead of its
    // event loop, and returns once the window has closed; onProcessMessages runs after the
    // pending events of a long process are processed; openUrlHook replaces the desktop.
    std::function<std::optional<std::string>(const ui::FileDialogOptions&, bool save)>
        fileDialogHook;
    std::function<void(ui::Form&)> modalHook;
    std::function<void()> onProcessMessages;
    std::function<bool(const std::string&)> openUrlHook;
    // Stands in for the font dialog: the font chosen, or nothing for a cancelled dialog.
    std::function<std::optional<std::string>(const std::string& current)> fontDialogHook;
    // Stands in for the print dialog: gets the printer as the dialog would, may set it up
    // (a PDF file, say) and returns whether the user confirmed.
    std::function<bool(QPrinter&)> printDialogHook;

private:
    QWidget* DialogParent() const;
    void BlockOwners(QWidget& w);
    void ShowFindReplace(ui::Form& owner, ui::FindOptions& dialog, ui::FindReplaceTarget& target,
                         bool replace);
    void HideFindDialogsOf(const ui::Form& form);
    const ui::Application* app_ = nullptr;
    std::map<const ui::Form*, QPointer<QWidget>> windows_;
    // Expires with the host: a document opener that ends later reports to no one.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace velcaro::qt
