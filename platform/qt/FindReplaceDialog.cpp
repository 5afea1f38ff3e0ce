#include "platform/qt/FindReplaceDialog.h"

#include "platform/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velcaro::qt {

FindReplaceDialog::FindReplaceDialog(QWidget* parent, bool replace)
    : QDialog(parent), replace_(replace) {
    setObjectName(replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(replace ? QStringLiteral("Sostituisci") : QStringLiteral("Trova"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);

    auto* texts = new QFormLayout;
    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("findText"));
    texts->addRow(QStringLiteral("&Trova:"), findText_);
    if (replace) {
        replaceText_ = new QLineEdit(this);
        replaceText_->setObjectName(QStringLiteral("replaceText"));
        texts->addRow(QStringLiteral("&Sostituisci con:"), replaceText_);
    }

    wholeWord_ = new QCheckBox(QStringLiteral("Solo parole &intere"), this);
    wholeWord_->setObjectName(QStringLiteral("wholeWord"));
    matchCase_ = new QCheckBox(QStringLiteral("&Maiuscole/minuscole"), this);
    matchCase_->setObjectName(QStringLiteral("matchCase"));
    auto* direction = new QGroupBox(QStringLiteral("Direzione"), this);
    up_ = new QRadioButton(QStringLiteral("S&u"), direction);
    up_->setObjectName(QStringLiteral("up"));
    down_ = new QRadioButton(QStringLiteral("&Giù"), direction);
    down_->setObjectName(QStringLiteral("down"));
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(up_);
    directionRow->addWidget(down_);
    auto* options = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    checks->addWidget(wholeWord_);
    checks->addWidget(matchCase_);
    checks->addStretch();
    options->addLayout(checks);
    options->addWidget(direction);

    auto* left = new QVBoxLayout;
    left->addLayout(texts);
    left->addLayout(options);

    findNext_ = new QPushButton(QStringLiteral("Trova &successivo"), this);
    findNext_->setObjectName(QStringLiteral("findNext"));
    findNext_->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNext_);
    if (replace) {
        replaceOne_ = new QPushButton(QStringLiteral("Sostitu&isci"), this);
        replaceOne_->setObjectName(QStringLiteral("replaceOne"));
        replaceAll_ = new QPushButton(QStringLiteral("Sostituisci &tutto"), this);
        replaceAll_->setObjectName(QStringLiteral("replaceAll"));
        buttons->addWidget(replaceOne_);
        buttons->addWidget(replaceAll_);
    }
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);

    // Every change goes to the window's options at once: "find next" from the window's
    // menu searches for what the dialog shows.
    connect(findText_, &QLineEdit::textEdited, this, [this] { Store(); });
    if (replaceText_)
        connect(replaceText_, &QLineEdit::textEdited, this, [this] { Store(); });
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(wholeWord_), static_cast<QAbstractButton*>(matchCase_),
          static_cast<QAbstractButton*>(up_), static_cast<QAbstractButton*>(down_)})
        connect(b, &QAbstractButton::toggled, this, [this] { Store(); });
    connect(findNext_, &QPushButton::clicked, this, [this] { Press(false, false); });
    if (replace) {
        connect(replaceOne_, &QPushButton::clicked, this, [this] { Press(true, false); });
        connect(replaceAll_, &QPushButton::clicked, this, [this] { Press(true, true); });
    }
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FindReplaceDialog::Attach(ui::Form& owner, ui::FindOptions& state,
                               ui::FindReplaceTarget& target) {
    owner_ = &owner;
    state_ = &state;
    target_ = &target;
    Load();
}

void FindReplaceDialog::Load() {
    if (!state_)
        return;
    ++loading_;
    findText_->setText(ToQt(state_->text));
    if (replaceText_)
        replaceText_->setText(ToQt(state_->replaceWith));
    wholeWord_->setChecked(state_->wholeWord);
    matchCase_->setChecked(state_->matchCase);
    down_->setChecked(state_->down);
    up_->setChecked(!state_->down);
    --loading_;
    EnableButtons();
}

void FindReplaceDialog::Store() {
    EnableButtons();
    if (loading_ || !state_)
        return;
    state_->text = FromQt(findText_->text());
    if (replaceText_)
        state_->replaceWith = FromQt(replaceText_->text());
    state_->wholeWord = wholeWord_->isChecked();
    state_->matchCase = matchCase_->isChecked();
    state_->down = !up_->isChecked();
}

void FindReplaceDialog::EnableButtons() {
    // Nothing to look for, nothing to press.
    const bool any = !findText_->text().isEmpty();
    findNext_->setEnabled(any);
    if (replaceOne_)
        replaceOne_->setEnabled(any);
    if (replaceAll_)
        replaceAll_->setEnabled(any);
}

void FindReplaceDialog::Press(bool replaceButton, bool all) {
    if (!owner_ || !state_ || !target_)
        return;
    Store();
    state_->replaceAll = all;
    ui::FindOptions& state = *state_;
    ui::FindReplaceTarget& target = *target_;
    // Nothing may unwind through Qt's event loop: the dispatcher shows the program's errors,
    // anything else stops here.
    try {
        owner_->App().Dispatch([&] {
            if (replaceButton)
                target.Replace(state);
            else
                target.FindNext(state);
        });
    } catch (const std::exception& ex) {
        qWarning("velcaro: %s", ex.what());
    } catch (...) {
        qWarning("velcaro: unexpected exception in the find dialog");
    }
}

} // namespace velcaro::qt
