#include "platform/qt/Binder.h"

#include "platform/qt/CursorRowsModel.h"

#include "platform/Error.h"
#include "platform/qt/BinderKinds.h"
#include "platform/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace velcaro::qt {

using ui::ControlKind;

namespace {

void ApplyColor(QWidget* w, ui::Color c, const KindAdapter& kind) {
    const QColor color = ResolveColor(c, QApplication::palette(w));
    if (!color.isValid())
        return;
    QPalette pal = w->palette();
    kind.Colour(pal, color);
    // A control of the standard colour looks disabled when it is: the disabled group keeps
    // the style's colours (a disabled white box would look like one to type in).
    if (c == ui::clWindow || c == ui::clBtnFace) {
        const QPalette standard = QApplication::palette(w);
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
            pal.setBrush(QPalette::Disabled, role, standard.brush(QPalette::Disabled, role));
    }
    if (pal != w->palette())
        w->setPalette(pal);
    // A control of the window's own colour lets its parent show through, as the toolkit's
    // transparent labels do.
    if (!kind.TakesInput())
        w->setAutoFillBackground(c != ui::clBtnFace);
}

} // namespace

// A label without a buddy shows "&" literally in Qt; the program's labels show the
// accelerator as a mark, so the text loses its "&" ("&&" stays one "&").
QString LabelText(const std::string& caption) {
    const QString s = Shown(caption);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&') && i + 1 < s.size())
            ++i;
        else if (s[i] == QLatin1Char('&'))
            continue;
        out += s[i];
    }
    return out;
}

// ---- binding ----------------------------------------------------------------------------

std::vector<std::string> Binder::Problems(const ui::Form& form, const QWidget* root) {
    std::vector<std::string> problems;
    if (!root)
        return {"nessun widget per la finestra '" + form.Name() + "'"};
    for (const ui::Control* c : form.Controls()) {
        const KindAdapter& kind = AdapterFor(c->Kind());
        if (!kind.HasWidget())
            continue; // made inside another control's widget
        const QString name = ToQt(c->Name());
        const auto found = root->findChildren<QWidget*>(name);
        const std::string what = "'" + c->Name() + "' (" + ui::KindName(c->Kind()) + ")";
        if (found.isEmpty())
            problems.push_back(what + ": manca il widget " + ExpectedClasses(kind));
        else if (found.size() > 1)
            problems.push_back(what + ": " + std::to_string(found.size()) +
                               " widget con questo nome");
        else if (!kind.Fits(*found.front()))
            problems.push_back(what + ": il widget è un " +
                               found.front()->metaObject()->className() + ", serve " +
                               ExpectedClasses(kind));
    }
    return problems;
}

Binder::Binder(ui::Form& form, QWidget* root) : form_(&form), root_(root) {
    const auto problems = Problems(form, root);
    if (!problems.empty()) {
        std::string text = "La vista della finestra '" + form.Name() + "' non corrisponde:";
        for (const auto& p : problems)
            text += "\r" + p;
        throw Error(text);
    }
    for (ui::Control* c : form.Controls()) {
        const KindAdapter& kind = AdapterFor(c->Kind());
        if (!kind.HasWidget())
            continue; // shown and connected by the control that holds it
        auto e = std::make_unique<Entry>();
        e->control = c;
        e->kind = &kind;
        e->widget = root->findChild<QWidget*>(ToQt(c->Name()));
        entries_.push_back(std::move(e));
    }
    root->installEventFilter(this);
    const std::weak_ptr<int> alive = alive_;
    for (auto& ptr : entries_) {
        Entry& e = *ptr;
        e.kind->Connect(*this, e);
        InstallFilter(e, e.widget);
        e.control->Observe([this, alive, &e] {
            if (!alive.expired())
                Refresh(e);
        });
        Sync(e);
    }
    form.Observe([this, alive] {
        if (!alive.expired())
            RefreshForm();
    });
    SyncForm();
    LiveBinders().push_back(this);
}

Binder::~Binder() {
    std::erase(LiveBinders(), this);
}

// ---- refreshes held while a handler runs ---------------------------------------------------

namespace {
int refreshHolds = 0;
} // namespace

std::vector<Binder*>& Binder::LiveBinders() {
    static std::vector<Binder*> live;
    return live;
}

void Binder::HoldRefreshes() {
    ++refreshHolds;
}

void Binder::ReleaseRefreshes() {
    if (refreshHolds > 0)
        --refreshHolds;
    // Each handler's end shows its outcome, even inside an outer one still running (a
    // window's handler inside the modal loop of the handler that showed it).
    ShowHeldRefreshes();
}

void Binder::ShowHeldRefreshes() {
    // A binder may go while another shows (a view destroyed by what it shows): work on a copy
    // and check each one is still alive.
    const auto binders = LiveBinders();
    for (Binder* b : binders)
        if (std::find(LiveBinders().begin(), LiveBinders().end(), b) != LiveBinders().end())
            b->ShowHeld();
}

void Binder::Refresh(Entry& e) {
    if (refreshHolds == 0) {
        Sync(e);
        return;
    }
    if (!e.held) {
        e.held = true;
        held_.push_back(&e);
    }
}

void Binder::RefreshForm() {
    if (refreshHolds == 0)
        SyncForm();
    else
        formHeld_ = true;
}

void Binder::ShowHeld() {
    // The controls first, then the form: focus goes to a control already shown enabled.
    while (!held_.empty()) {
        std::vector<Entry*> due;
        due.swap(held_);
        for (Entry* e : due) {
            e->held = false;
            Sync(*e);
        }
    }
    if (std::exchange(formHeld_, false))
        SyncForm();
}

std::unique_ptr<Binder> Bind(ui::Form& form, QWidget* root) {
    return std::make_unique<Binder>(form, root);
}

Binder::Entry* Binder::EntryOf(const ui::Control* c) const {
    for (const auto& e : entries_)
        if (e->control == c)
            return e.get();
    return nullptr;
}

QWidget* Binder::WidgetOf(const ui::Control& control) const {
    const Entry* e = EntryOf(&control);
    return e ? e->widget.data() : nullptr;
}

std::vector<QAbstractButton*> Binder::PartsOf(const ui::Control& control) const {
    std::vector<QAbstractButton*> out;
    if (const Entry* e = EntryOf(&control))
        for (const auto& p : e->parts)
            out.push_back(p.data());
    return out;
}

void Binder::InstallFilter(Entry& e, QObject* object) {
    if (!object)
        return;
    object->installEventFilter(this);
    byObject_[object] = &e;
}

void Binder::Forward(const std::function<void()>& action) {
    // The dispatcher turns the program's errors into an error box; anything else stops here
    // too, since nothing may unwind through Qt's event loop.
    try {
        form_->App().Dispatch(action);
    } catch (const std::exception& ex) {
        qWarning("velcaro: %s", ex.what());
    } catch (...) {
        qWarning("velcaro: unexpected exception in an event handler");
    }
}

bool Binder::eventFilter(QObject* watched, QEvent* event) {
    if (syncing_)
        return false;
    if (watched == root_ && event->type() == QEvent::Close) {
        // The form decides: its close handler may keep the window open.
        Forward([this] { form_->Close(); });
        const bool closing =
            !form_->Visible() || (form_->Modal() && form_->ModalResult() != ui::mrNone);
        event->setAccepted(closing);
        return true;
    }
    if (watched == root_ && event->type() == QEvent::Show) {
        for (auto& entry : entries_)
            if (entry->untilShown)
                Sync(*entry);
        return false;
    }
    auto it = byObject_.find(watched);
    Entry* e = it == byObject_.end() ? nullptr : it->second;
    const bool isList = e && e->kind->IsList();
    // Keys and the wheel move through the closed box's whole list: a long one, counted only
    // as far as its first rows, is counted to its end first.
    if (isList && watched == e->widget && e->lookupModel &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel))
        e->lookupModel->CountAll();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (e && watched == e->widget && e->clickLost &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The press that gave this button the focus ran an exit check whose message box
            // took the release: the click is the user's all the same.
            e->clickLost = false;
            ClickButton(*e);
            return true;
        }
        if (isList && watched == e->widget && e->widget->isEnabled() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            !static_cast<QComboBox*>(e->widget.data())->view()->isVisible())
            OpenList(*e); // filled before Qt opens it: an empty list would not open
        return false;
    case QEvent::MouseButtonRelease:
        if (e && watched == e->widget && e->widget->isEnabled() && e->kind->ClickedOnRelease() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            e->widget->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            Forward([e] { e->control->UserClick(); }); // a label or picture that does something
        return false;
    case QEvent::Hide:
        if (isList && watched != e->widget && e->listOpen) {
            const std::weak_ptr<int> alive = alive_;
            QTimer::singleShot(0, this, [this, alive, e] {
                if (!alive.expired() && e->listOpen)
                    CloseList(*e);
            });
        }
        return false;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isList && watched != e->widget)
            return false; // the open list's own keys
        if (isList && (key->key() == Qt::Key_F4 ||
                       ((key->modifiers() & Qt::AltModifier) &&
                        (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up))))
            OpenList(*e);
        return HandleKey(e, key);
    }
    case QEvent::FocusIn: {
        if (!e || !e->control->CanFocus())
            return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();

        if ((reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) &&
            form_->ActiveControl()) {
            // The window came back (a dialog closed, the list popped down): the focus is
            // where the program last put it.
            SyncFocus(true);
            return false;
        }
        Forward([this, e] { form_->FocusControl(e->control); });
        e->refusedFocus = form_->ActiveControl() != e->control;
        if (e->refusedFocus) {
            SyncFocus(true);
            return false;
        }
        if (reason == Qt::MouseFocusReason && e->kind->IsButton() &&
            !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            e->clickLost = true; // a dialog of the exit check took the release
        if (reason == Qt::MouseFocusReason)
            e->kind->FocusedByMouse(*e);
        return false;
    }
    case QEvent::Resize:
        if (e && watched == e->widget)
            e->kind->Resized(*this, *e);
        return false;
    default:
        return false;
    }
}

bool Binder::HandleKey(Entry* e, QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_F1:
        Forward([this] { form_->UserKey("F1"); });
        return true;
    case Qt::Key_Escape:
        Forward([this] { form_->UserKey("Esc"); });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        switch (e ? e->kind->TakeEnter(*this, *e) : EnterKey::ToWindow) {
        case EnterKey::ToWidget:
            return false;
        case EnterKey::Taken:
            return true;
        case EnterKey::ToWindow:
            break;
        }
        Forward([this] { form_->UserKey("Enter"); });
        return true;
    default:
        return false;
    }
}

void Binder::ClickButton(Entry& e) {
    e.clickLost = false;
    // A text refused in the box being typed in is told once; the click does not go on.
    if (!e.control->CanFocus() && !CommitPending())
        return;
    Forward([&e] { e.control->UserClick(); });
}

void Binder::OpenList(Entry& e) {
    e.listOpen = true;
    Forward([&e] { e.kind->Open(*e.control); });
    Sync(e);
    // Nothing to show: Qt opens no empty list, so it closes at once.
    if (auto* cb = qobject_cast<QComboBox*>(e.widget.data()); cb && cb->count() == 0)
        CloseList(e);
}

void Binder::PickFromList(Entry& e, int index) {
    e.listOpen = false;
    Forward([&e, index] { e.kind->Pick(*e.control, index); });
    Sync(e);
}

void Binder::CloseList(Entry& e) {
    e.listOpen = false;
    Forward([&e] { e.kind->CloseUp(*e.control); });
    Sync(e);
}

void Binder::Typing(Entry& e, const std::function<void()>& action) {
    // What the model tells while it takes the keys (the cursor going into editing, say)
    // must not rewrite the text under the user's cursor.
    e.typing = true;
    Forward(action);
    e.typing = false;
}

// The box's text goes into its field when the focus leaves it (the model's exit does that)
// and when a button that takes no focus, a menu or Enter acts while it is being typed in.
bool Binder::CommitDataEdit(Entry& e) {
    auto* dbe = static_cast<ui::DBEdit*>(e.control);
    if (!dbe->HasTyped())
        return true;
    Forward([dbe] { dbe->UserCommit(); });
    Sync(e); // the field's display text replaces what was typed, or the text stays refused
    return !dbe->HasTyped();
}

bool Binder::CommitPending() {
    // A button that takes no focus leaves the data box being typed in focused.
    auto it = byObject_.find(QApplication::focusWidget());
    if (it != byObject_.end() && it->second->kind->CommitsOnLeave())
        return CommitDataEdit(*it->second);
    return true;
}

// ---- model -> widget ----------------------------------------------------------------------

void Binder::Sync(Entry& e) {
    if (!e.widget)
        return;
    ++syncing_;
    {
        const QSignalBlocker block(e.widget);
        try {
            SyncCommon(e);
            e.kind->Show(*this, e);
        } catch (const std::exception& ex) {
            // A model that cannot say what it shows (a store error) leaves the widget as it was;
            // the user reads why once the action being handled ends (a damaged file, say).
            qWarning("velcaro: '%s' not shown: %s", e.control->Name().c_str(), ex.what());
            form_->App().QueueError(ex.what());
        }
    }
    --syncing_;
}

void Binder::SyncCommon(Entry& e) {
    QWidget* w = e.widget;
    const ui::Control& c = *e.control;
    if (w->testAttribute(Qt::WA_Disabled) == c.Enabled())
        w->setEnabled(c.Enabled());
    // A page's tab widget shows one page at a time; the page control says which.
    if (e.kind->FollowsVisible() && w->isHidden() == c.Visible())
        w->setVisible(c.Visible());
    const QString tip = ToolTipOf(c.Hint());
    if (w->toolTip() != tip)
        w->setToolTip(tip);
    ApplyColor(w, c.GetColor(), *e.kind);
}

void Binder::SyncForm() {
    if (!root_)
        return;
    const QString title = ToQt(form_->Caption());
    if (root_->windowTitle() != title)
        root_->setWindowTitle(title);
    SyncFocus(false);
}

void Binder::SyncFocus(bool force) {
    const ui::Control* active = form_->ActiveControl();
    // The same control as before: the focus stays wherever the user put it in the window (a
    // tab of the pages, say), unless nothing in the window has it (an exit handler that took
    // the focus back after the box lost it).
    QWidget* current = QApplication::focusWidget();
    const bool inWindow = current && root_ && (current == root_ || root_->isAncestorOf(current));
    if (!force && active == lastActive_ && (inWindow || !root_ || !root_->isActiveWindow()))
        return;
    lastActive_ = active;
    const Entry* e = EntryOf(active);
    if (!e || !e->widget)
        return;
    QWidget* target = e->kind->FocusTarget(*e);
    if (!target)
        return;
    if (current == target || (current && target->isAncestorOf(current)))
        return;
    ++syncing_; // the program moved the focus: no model event for it
    target->setFocus(Qt::OtherFocusReason);
    --syncing_;
}

} // namespace velcaro::qt
