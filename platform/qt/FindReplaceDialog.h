#pragma once
// The Qt host's find and replace dialogs: non-modal, in Italian, each over the window that
// asked for it. The dialog shows the window's FindOptions and writes the user's changes into
// them as they are made (so the window reads the dialog's current text and options whenever
// it wants them); its buttons call the window through the application's dispatcher.
//
// Ownership: the dialog is a child of the window's widget and goes with it; the options and
// the target belong to the window's logic, which outlives its widget.
#include "platform/ui/Host.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velcaro::ui {
class Form;
}

namespace velcaro::qt {

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    // objectName "FindDialog" or "ReplaceDialog"; its parts are named findText, replaceText,
    // wholeWord, matchCase, up, down, findNext, replaceOne, replaceAll, cancel.
    FindReplaceDialog(QWidget* parent, bool replace);

    // What the dialog shows from now on and whom its buttons call.
    void Attach(ui::Form& owner, ui::FindOptions& state, ui::FindReplaceTarget& target);
    bool IsReplace() const { return replace_; }
    const ui::Form* Owner() const { return owner_; }

private:
    void Load();  // the options into the widgets
    void Store(); // the widgets into the options
    void EnableButtons();
    void Press(bool replaceButton, bool all);

    bool replace_;
    ui::Form* owner_ = nullptr;
    ui::FindOptions* state_ = nullptr;
    ui::FindReplaceTarget* target_ = nullptr;
    int loading_ = 0;
    QLineEdit* findText_ = nullptr;
    QLineEdit* replaceText_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QPushButton* replaceOne_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
};

} // namespace velcaro::qt
