#pragma once
// The binder's part for each control kind: one adapter per kind says which widget classes
// can show it, how the user's signals on the widget reach the model, how the model is shown
// and how the kind takes keys, focus and the opening of a list. The binder (Binder.cpp) does
// what every kind shares and asks the kind's adapter for the rest; adding a kind means one
// adapter here and its line in AdapterFor. Internal to the binder.
#include "platform/qt/Binder.h"
#include "platform/ui/Controls.h"

#include <QPalette>

#include <functional>
#include <memory>
#include <vector>

class QColor;

namespace velcaro::qt {

// Where Enter pressed in a control goes.
enum class EnterKey {
    ToWindow, // the window's key: its default button
    ToWidget, // the widget's own (a new line in a memo)
    Taken,    // the kind did what it means (a focused button pressed)
};

class KindAdapter {
public:
    virtual ~KindAdapter() = default;

    // The widget classes that can show the kind, as an error names them.
    virtual std::vector<const char*> Classes() const = 0;
    // Whether `w` can show the kind: by default, a widget of one of those classes.
    virtual bool Fits(const QWidget& w) const;
    // A kind shown inside another control's widget (a menu item in its bar) has none.
    virtual bool HasWidget() const { return true; }
    // An input box: its colour is the base colour, as Windows draws edit boxes.
    virtual bool TakesInput() const { return false; }
    virtual void Colour(QPalette& palette, const QColor& colour) const;
    // Whether the widget is shown and hidden with the model's Visible (a page's tab widget
    // shows one page at a time, as its page control says).
    virtual bool FollowsVisible() const { return true; }
    // A drop-down list: the binder opens, picks and closes it through the steps below.
    virtual bool IsList() const { return false; }
    // A label or a picture: a click is the release of the mouse over it.
    virtual bool ClickedOnRelease() const { return false; }
    // A button: a press that focused it and lost its release to a dialog still clicks it.
    virtual bool IsButton() const { return false; }
    // A box whose typing is written when it is left (a data edit).
    virtual bool CommitsOnLeave() const { return false; }

    // Connects the user's signals on the widget to the model.
    virtual void Connect(Binder&, Binder::Entry&) const {}
    // Shows the model in the widget (signals blocked, the common properties already shown).
    virtual void Show(Binder&, Binder::Entry&) const {}
    // Enter pressed in the control.
    virtual EnterKey TakeEnter(Binder&, Binder::Entry&) const { return EnterKey::ToWindow; }
    // The control clicked into and given the focus.
    virtual void FocusedByMouse(Binder::Entry&) const {}
    // The widget was resized.
    virtual void Resized(Binder&, Binder::Entry&) const {}
    // The widget the focus goes to when the program focuses the control.
    virtual QWidget* FocusTarget(const Binder::Entry& e) const;

    // A drop-down list's steps on its model.
    virtual void Open(ui::Control&) const {}
    virtual void Pick(ui::Control&, int) const {}
    virtual void CloseUp(ui::Control&) const {}

protected:
    using Entry = Binder::Entry;

    // What the adapters do through their binder.
    static bool Syncing(const Binder& b) { return b.syncing_ > 0; }
    static void Forward(Binder& b, const std::function<void()>& action) { b.Forward(action); }
    static void Typing(Binder& b, Entry& e, const std::function<void()>& action) {
        b.Typing(e, action);
    }
    static void Sync(Binder& b, Entry& e) { b.Sync(e); }
    static void OpenList(Binder& b, Entry& e) { b.OpenList(e); }
    static void PickFromList(Binder& b, Entry& e, int index) { b.PickFromList(e, index); }
    static void ClickButton(Binder& b, Entry& e) { b.ClickButton(e); }
    static bool CommitPending(Binder& b) { return b.CommitPending(); }
    static bool CommitDataEdit(Binder& b, Entry& e) { return b.CommitDataEdit(e); }
    static void SyncFocus(Binder& b) { b.SyncFocus(true); }
    // The control bound to a widget of the window, nullptr when none is.
    static const ui::Control* ControlOf(const Binder& b, const QObject* o) {
        const auto it = b.byObject_.find(o);
        return it == b.byObject_.end() ? nullptr : it->second->control;
    }
    static void InstallFilter(Binder& b, Entry& e, QObject* o) { b.InstallFilter(e, o); }
    static void Forget(Binder& b, QObject* o) { b.byObject_.erase(o); }
    static ui::Application& App(const Binder& b) { return b.form_->App(); }
    static QWidget* Root(const Binder& b) { return b.root_; }
    static std::weak_ptr<int> Alive(const Binder& b) { return b.alive_; }
};

// The adapter of a kind; every kind has one.
const KindAdapter& AdapterFor(ui::ControlKind kind);

// "QLineEdit", "QPushButton o QToolButton": the classes an error asks for.
std::string ExpectedClasses(const KindAdapter& kind);

// A picture file as Qt may read it: a pipe or a device under its name is never opened.
bool IsPlainFile(const std::string& path);

// A hint "short|long" shows its short part as the tool tip.
QString ToolTipOf(const std::string& hint);

} // namespace velcaro::qt
