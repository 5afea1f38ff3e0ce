#pragma once
// The generic binder: connects every control model of a form to the widget of the same
// objectName in the form's widget tree, shows the model in the widget and forwards the
// user's actions to the model. The model is the source of truth: program changes reach the
// widget with its signals blocked, user actions go through the model's User* members inside
// the application's dispatcher (an exception becomes an error box, never reaches Qt).
//
// What differs between control kinds (the widget classes that show them, see
// docs/ui-conventions.md; how the user's signals reach the model; how the model is shown)
// lives in one adapter per kind (BinderKinds.h); the binder does what is common. An Image's label
// stretches the picture when its scaledContents is set, or scales it keeping the aspect
// ratio when it carries the dynamic property "proportional" = true; otherwise the picture
// shows at its own size.
//
// Ownership: a Binder owns nothing it binds. It must not outlive the form's controls while
// the user can still act on the widgets; it may outlive the widgets (it forgets them) and
// the form may outlive it (the observers it leaves on the models then do nothing).
#include "platform/ui/Form.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QLabel;
class QPlainTextEdit;

namespace velcaro::qt {

class GridModel;
class CursorRowsModel;
class KindAdapter;

class Binder : public QObject {
    Q_OBJECT
public:
    // What keeps the form from binding to the tree under root: widgets missing, of the wrong
    // class, or named twice. Empty when everything fits.
    static std::vector<std::string> Problems(const ui::Form& form, const QWidget* root);

    // Binds the form to the tree under root; throws velcaro::Error listing the problems.
    Binder(ui::Form& form, QWidget* root);
    ~Binder() override;

    ui::Form& BoundForm() const { return *form_; }
    QWidget* Root() const { return root_; }
    QWidget* WidgetOf(const ui::Control& control) const;
    // The buttons the binder made inside a radio group or a navigator, in order.
    std::vector<QAbstractButton*> PartsOf(const ui::Control& control) const;

    // While a handler runs, what the models tell is noted and every binder shows it once
    // when the handler ends (or sooner, when a window or a dialog is about to be shown, or
    // events are processed): a handler that writes many fields costs one refresh per widget.
    static void HoldRefreshes();
    static void ReleaseRefreshes(); // shows what was held when the last hold ends
    static void ShowHeldRefreshes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class KindAdapter; // each control kind's part of binding (BinderKinds.h)

    struct Entry {
        ui::Control* control = nullptr;
        const KindAdapter* kind = nullptr; // the adapter of the control's kind
        QPointer<QWidget> widget;
        std::vector<QPointer<QAbstractButton>> parts; // radio or navigator buttons
        std::vector<int> partIds;                     // navigator: the NavButton of each part
        std::vector<QPointer<QLabel>> panels;         // status bar panels
        GridModel* grid = nullptr;
        CursorRowsModel* lookupModel = nullptr; // lookup list: key, then shown fields
        std::string picture;                    // the image file shown, as the program names it
        std::string glyph;                      // the button picture shown
        int columns = 0;                        // radio group: columns laid out
        bool refusedFocus = false;
        bool typing = false;         // the model is taking the user's keys
        bool cellRefused = false;    // the grid's cell just refused what was typed in it
        bool committingCell = false; // the grid's cell is being written
        bool listOpen = false;       // the list's drop-down handler ran; a pick or close-up is due
        bool clickLost = false;      // a dialog took the release of the press that focused it
        bool cellEditing = false;    // a grid cell's editor is open
        bool held = false;           // a refresh is due once the handler ends
        bool untilShown = false;     // not shown while its window is hidden: shown when it shows
    };

    static std::vector<Binder*>& LiveBinders();
    void Refresh(Entry& e);
    void RefreshForm();
    void ShowHeld();

    void InstallFilter(Entry& e, QObject* object);
    void Sync(Entry& e);
    void SyncCommon(Entry& e);
    void SyncForm();
    void SyncFocus(bool force);
    void Typing(Entry& e, const std::function<void()>& action);
    bool CommitDataEdit(Entry& e); // false: what was typed was refused and stays
    bool CommitPending();          // false: the box being typed in refused its text
    void Forward(const std::function<void()>& action);
    void OpenList(Entry& e);
    void PickFromList(Entry& e, int index);
    void CloseList(Entry& e);
    void ClickButton(Entry& e);
    bool HandleKey(Entry* e, QKeyEvent* key);
    Entry* EntryOf(const ui::Control* c) const;

    ui::Form* form_;
    QPointer<QWidget> root_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::map<const QObject*, Entry*> byObject_;
    const ui::Control* lastActive_ = nullptr;
    int syncing_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<Entry*> held_;
    bool formHeld_ = false;
};

// The text a label without a buddy shows for a caption: accelerator marks dropped.
QString LabelText(const std::string& caption);

// Binds, as the views do: the Binder or velcaro::Error.
std::unique_ptr<Binder> Bind(ui::Form& form, QWidget* root);

} // namespace velcaro::qt
