/*
 * Drives the program's Qt windows as a user would, for a scenario script. Each action finds the
 * widget Qt built for a ui::Control by its object name, checks that it is shown and enabled,
 * activates its window and sends real mouse clicks and key presses through QTest. Impl holds the
 * shared state: the QtHost that maps forms to windows and carries the dialog hooks, the
 * ProgramViews that build the windows, the dialog log that answers message, file and URL requests,
 * and the stop callback that every failure goes through. Install must run before any action, and
 * Reset tears the views down between runs. Each action ends with Settle, so the events it caused
 * are handled before the next one. The Shown* methods read back what the widgets display, in the
 * program's own text conventions, and give nothing when the control has no widget or the property
 * has no reading there.
 */
#include "tools/scenario/QtDriver.h"
#include "drawings/qt/Panel.h"

#include "app/Program.h"
#include "app/ProgramViews.h"
#include "platform/qt/Binder.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtText.h"
#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace velcaro::scenario {

namespace {

// A line break on screen is the program's "\r".
std::string ProgramText(const QString& shown) {
    // Works on a copy because the argument is const; a label showing "a\nb" reads back as "a\rb".
    QString s = shown;
    s.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return qt::FromQt(s);
}

// Only the RGB channels are written and alpha is dropped: QColor(255, 128, 0) gives "#FF8000".
// Those seven characters and the terminator fit the 16-byte buffer.
std::string Hex(const QColor& c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.red(), c.green(), c.blue());
    return hex;
}

// The three combo-box kinds that hold a list of items.
bool IsList(ui::ControlKind k) {
    return k == ui::ControlKind::ComboBox || k == ui::ControlKind::DBComboBox ||
           k == ui::ControlKind::DBLookupComboBox;
}

// The radio buttons the views made inside a group, in their order.
std::vector<QRadioButton*> RadioParts(QWidget* group) {
    // findChildren searches at any depth. Visibility is tested relative to the group, so a group
    // in a hidden window still yields its buttons, while buttons hidden inside the group are left
    // out.
    std::vector<QRadioButton*> parts;
    for (QRadioButton* rb : group->findChildren<QRadioButton*>())
        if (rb->isVisibleTo(group))
            parts.push_back(rb);
    return parts;
}

// One character typed: QTest's own typing knows ASCII keys only, so any other character
// goes as the key event a keyboard layout would give for it, its text carrying the character.
void TypeCharacter(QWidget* target, QChar ch) {
    // Below 0x80 the character is ASCII, and toLatin1 gives the byte that QTest's keyClick maps to
    // a key.
    if (ch.unicode() < 0x80) {
        QTest::keyClick(target, ch.toLatin1());
        return;
    }
    // With Qt::Key_unknown and the character as the event text, a widget that inserts event text
    // still receives the character.
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Whether the keys go to `w`: it, or a widget inside it, has the focus.
bool TakesKeys(const QWidget* w) {
    // The focus widget is null when no widget of the application has focus, and then nothing takes
    // the keys.
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// Clicked into, everything selected, then the keys (a line break is Enter in a memo). When
// the box left refuses to let the focus go (its text refused), the keys are not typed: a
// user's keys would not reach this box.
void TypeInto(QWidget* target, const std::string& text, const QWidget* owner) {
    // The click lands 4 pixels inside the right edge and halfway down, inside the field rather
    // than on its border.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                      QPoint(target->width() - 4, target->height() / 2));
    // The focus change from the click, and any refusal by the control that held the focus, is
    // handled before the focus is checked.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // owner is checked rather than target: for an editable combo box the focus sits on its line
    // edit, which is inside the box.
    if (!TakesKeys(owner))
        return;
    // Ctrl+A selects everything, so the typed keys replace the old text instead of adding to it.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    // An empty text means the selection is deleted and nothing is typed.
    if (text.empty()) {
        QTest::keyClick(target, Qt::Key_Delete);
        return;
    }
    const QString keys = qt::ToQt(text);
    // Indexes are QChar positions, so the look-back at i - 1 sees the previous UTF-16 unit.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar ch = keys[i];
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // One line break is one Enter, however the script wrote it ("\r", "\n", "\r\n").
            const bool secondOfPair =
                ch == QLatin1Char('\n') && i > 0 && keys[i - 1] == QLatin1Char('\r');
            // A QLineEdit gets no key for a line break. For example, "a\r\nb" typed into a memo is
            // a, Enter, b; typed into a line edit it is just ab.
            if (qobject_cast<QPlainTextEdit*>(target) && !secondOfPair)
                QTest::keyClick(target, Qt::Key_Return);
            continue;
        }
        TypeCharacter(target, ch);
    }
}

// A menu item's action in the window's menu bar (a menu of the bar is its menu's action).
QAction* MenuAction(QWidget* window, const ui::Control& item) {
    // The first QMenuBar under the window is used. The action is matched by the control's name as
    // its object name at any depth, so items of submenus are found too.
    auto* bar = window->findChild<QMenuBar*>();
    return bar ? bar->findChild<QAction*>(qt::ToQt(item.Name())) : nullptr;
}

// The text of a menu action as the program wrote its caption: a short-cut shown after a tab
// is not part of it.
QString MenuCaption(const QAction* a) {
    // Section 0 of "Open\tCtrl+O" is "Open"; a text without a tab is returned whole.
    return a->text().section(QLatin1Char('\t'), 0, 0);
}

} // namespace

// Private state of the driver. The hooks set by the constructor and Install live in host, so they
// last as long as this object.
struct QtDriver::Impl {
    // Held by reference, so the log passed to the constructor must outlive the driver.
    ui::DialogLog& log;
    // Called with the failure message; every check in the driver reaches it through Stop.
    std::function<void(const std::string&)> stop;
    // Maps each form to its window and carries the hooks that stand in for real dialogs.
    qt::QtHost host;
    // Built by Install and destroyed by Reset; it is null before Install and after Reset.
    std::unique_ptr<app::ProgramViews> views;

    [[noreturn]] void Stop(const std::string& m) {
        stop(m);
        throw std::logic_error(m); // stop never returns; this keeps the compiler sure of it
    }

    // Uses only the host's mapping; the window may be hidden, so callers that need it shown check
    // that themselves.
    QWidget* WindowOf(ui::Form& f) {
        QWidget* w = host.WindowOf(f);
        if (!w)
            Stop("la finestra " + f.Name() + " non ha una vista");
        return w;
    }

    // The checks run in this order, so a missing widget is reported before a hidden window, and a
    // hidden window before a hidden or disabled widget. Only a widget that passes all of them gets
    // its window activated.
    QWidget* WidgetOf(ui::Control& c) {
        QWidget* window = WindowOf(c.Owner());
        QWidget* w = window->findChild<QWidget*>(qt::ToQt(c.Name()));
        if (!w)
            Stop("il controllo " + c.Owner().Name() + "." + c.Name() + " non ha un widget");
        if (!window->isVisible())
            Stop("la finestra " + c.Owner().Name() + " non è visibile");
        if (!w->isVisible())
            Stop("il widget di " + c.Owner().Name() + "." + c.Name() + " non è visibile");
        if (!w->isEnabled())
            Stop("il widget di " + c.Owner().Name() + "." + c.Name() + " è disattivato");
        Activate(window);
        return w;
    }

    // The window takes the keyboard, as when the user clicks into it.
    static void Activate(QWidget* window) {
        // Acts only when another window is active, so repeated actions on one window add no extra
        // event round.
        if (QApplication::activeWindow() != window) {
            window->raise();
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
    }

    // Three rounds are run because events handled in one round may post more events for the next.
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static void ClickAt(QWidget* w, QPoint p) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
    }
    // Clicks the centre of the widget's own rectangle, in its local coordinates.
    static void Click(QWidget* w) { ClickAt(w, w->rect().center()); }

    // Opens a list as a click on it does; the open popup's view, nullptr for a list with
    // nothing to show, or an error.
    QAbstractItemView* OpenList(ui::Control& c, QComboBox* cb) {
        // For an editable combo box the arrow's rectangle is asked of the widget's style, so the
        // click lands on the arrow whatever style is in use.
        if (cb->isEditable()) {
            // A list that takes typing opens from its arrow; a click on its text edits it.
            QStyleOptionComboBox option;
            option.initFrom(cb);
            option.editable = true;
            option.subControls = QStyle::SC_All;
            const QRect arrow = cb->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxArrow, cb);
            ClickAt(cb, arrow.center());
        } else {
            Click(cb);
        }
        Settle();
        // view() exists even while the popup is closed; its visibility tells whether the click
        // opened it.
        QAbstractItemView* view = cb->view();
        // The count is tested before visibility, so an empty list is not an error here; each
        // caller decides what an empty list means.
        if (cb->count() == 0)
            return nullptr; // an empty list opens and closes at once
        if (!view || !view->isVisible())
            Stop("la lista " + c.Name() + " non si apre (" + std::to_string(cb->count()) +
                 " elementi)");
        return view;
    }
};

// Replaces the message handler for the whole process. Messages containing either phrase are
// dropped. Warnings are printed to stderr with a "qt: " prefix, and every other message is printed
// as it is.
void QuietOffscreenNotes() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (msg.contains(QLatin1String("does not support")) ||
            msg.contains(QLatin1String("XDG_RUNTIME_DIR")))
            return;
        std::fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "qt: " : "",
                     msg.toLocal8Bit().constData());
    });
}

// host and views start empty; the views are made only in Install.
QtDriver::QtDriver(ui::DialogLog& log, std::function<void(const std::string&)> stop)
    : impl_(std::make_unique<Impl>(Impl{log, std::move(stop), {}, {}})) {
    // The hooks capture the log's address rather than impl_, so they depend only on the log
    // outliving them.
    ui::DialogLog* l = &log;
    // A message box is answered by the log instead of being shown. Its buttons come from the
    // "velcaroButtons" property as a list of integers cast to DialogButton, and its text is
    // converted to the program's line breaks.
    impl_->host.dialogHook = [l](QMessageBox& box) {
        std::vector<ui::DialogButton> buttons;
        for (const QVariant& v : box.property("velcaroButtons").toList())
            buttons.push_back(static_cast<ui::DialogButton>(v.toInt()));
        return l->Answer(qt::KindOf(box), ProgramText(box.text()), buttons,
                         qt::FromQt(box.windowTitle()));
    };
    // The file dialog's result is the next file the log holds for these options; the bool argument
    // is not used.
    impl_->host.fileDialogHook = [l](const ui::FileDialogOptions& o, bool) {
        return l->NextFile(o);
    };
    // A URL is recorded rather than opened, and the hook reports it as opened.
    impl_->host.openUrlHook = [l](const std::string& url) {
        l->RecordUrl(url);
        return true;
    };
    // The font dialog is cancelled, as in the scripted mode; so is the print dialog: nothing
    // goes to a printer from a script.
    impl_->host.fontDialogHook = [](const std::string&) { return std::nullopt; };
    impl_->host.printDialogHook = [](QPrinter&) { return false; };
}

QtDriver::~QtDriver() = default;

ui::Host& QtDriver::Host() {
    return impl_->host;
}

void QtDriver::Install(app::Program& program, app::StartOptions& options,
                       std::function<void(ui::Form&)> modalDriver,
                       std::function<void()> onProcessMessages) {
    // The application is set and the hooks are stored before the views are built, so windows and
    // dialogs made while the views install already go through them.
    impl_->host.SetApplication(&program.app);
    impl_->host.modalHook = std::move(modalDriver);
    impl_->host.onProcessMessages = std::move(onProcessMessages);
    impl_->views = std::make_unique<app::ProgramViews>(program, impl_->host);
    impl_->views->Install(options);
}

// The views go first, so the widgets they own are deleted or scheduled for deletion before the
// event rounds run.
void QtDriver::Reset() {
    impl_->views.reset();
    Settle();
    // Widgets handed to deleteLater go now, not with the application's pending events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns nothing when the keys would reach c, meaning its widget or a child of it has focus.
// Otherwise it names the widget that has the keys: its object name, its class name when it has
// none, or a fixed text when no widget has focus.
std::optional<std::string> QtDriver::KeysElsewhere(ui::Control& c) {
    Settle();
    QWidget* window = impl_->host.WindowOf(c.Owner());
    if (!window || !window->isVisible())
        return std::nullopt; // a hidden window's focus is where it will be when it shows
    // The widget may be null, and then any focused widget counts as being elsewhere.
    QWidget* w = window->findChild<QWidget*>(qt::ToQt(c.Name()));
    if (!QApplication::focusWidget()) {
        // No window has the keyboard (the offscreen platform activates none when a modal
        // window closes): the window comes back as the user would bring it back.
        Impl::Activate(window);
        Settle();
    }
    // The focus is read again, after the possible activation above.
    QWidget* focused = QApplication::focusWidget();
    if (w && focused && (focused == w || w->isAncestorOf(focused)))
        return std::nullopt;
    if (!focused)
        return std::string("nessun widget");
    const QString name = focused->objectName();
    // An unnamed line edit, for example, is reported as "QLineEdit".
    return qt::FromQt(name.isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                     : name);
}

void QtDriver::Settle() {
    Impl::Settle();
}

// Text for a spin box goes to Spin, so there it must be "up", "down" or a whole number.
void QtDriver::Type(ui::Control& c, const std::string& text) {
    QWidget* w = impl_->WidgetOf(c);
    if (qobject_cast<QSpinBox*>(w)) {
        Spin(c, text);
        return;
    }
    if (auto* tv = qobject_cast<QTableView*>(w)) {
        // The selected cell is clicked and the keys typed: the first opens the cell's editor.
        const QModelIndex cell = tv->currentIndex();
        if (!cell.isValid())
            impl_->Stop(c.Name() + " non ha una cella scelta");
        // The table is scrolled first, so visualRect gives a rectangle inside the viewport that
        // the click can hit.
        tv->scrollTo(cell);
        Impl::ClickAt(tv->viewport(), tv->visualRect(cell).center());
        Settle();
        // As in TypeInto: if the click did not bring the focus into the table, no key is typed.
        if (!TakesKeys(tv))
            return;
        if (text.empty()) {
            // The cell's editor opened with its key, its text deleted.
            QTest::keyClick(tv, Qt::Key_F2);
            Settle();
            // Once the editor has opened, the focus is on it and not on the table. If the table
            // still has the focus, no editor took it and nothing is deleted.
            if (QWidget* editor = QApplication::focusWidget(); editor && editor != tv) {
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(editor, Qt::Key_Delete);
            }
            Settle();
            return;
        }
        // The focus is read again for each character, because the first key opens an editor and
        // moves the focus into it. Keys go to the focused widget when it is inside the table, and
        // to the table otherwise.
        for (QChar ch : qt::ToQt(text)) {
            QWidget* focused = QApplication::focusWidget();
            TypeCharacter(focused && (focused == tv || tv->isAncestorOf(focused)) ? focused : tv,
                          ch);
        }
        Settle();
        return;
    }
    QWidget* target = w;
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // Only an editable combo box has a line edit; a pick-only list cannot be typed into.
        if (!cb->lineEdit())
            impl_->Stop("non si può scrivere in " + c.Name());
        target = cb->lineEdit();
    }
    // Any other widget, such as a button or a label, takes no text.
    if (!qobject_cast<QLineEdit*>(target) && !qobject_cast<QPlainTextEdit*>(target))
        impl_->Stop("non si può scrivere in " + c.Name());
    TypeInto(target, text, w);
    Settle();
}

void QtDriver::Focus(ui::Control& c) {
    QWidget* w = impl_->WidgetOf(c);
    // A radio group takes the focus on its checked button, or on its first visible button when
    // none is checked. A group with no buttons takes the focus itself.
    if (qobject_cast<QGroupBox*>(w)) {
        const auto parts = RadioParts(w);
        auto checked = std::find_if(parts.begin(), parts.end(),
                                    [](QRadioButton* r) { return r->isChecked(); });
        if (checked != parts.end())
            w = *checked;
        else if (!parts.empty())
            w = parts.front();
    }
    // TabFocusReason enters the control as the Tab key would.
    w->setFocus(Qt::TabFocusReason);
    Settle();
}

void QtDriver::Leave(ui::Control& c) {
    QWidget* w = impl_->WidgetOf(c);
    // The control is given the focus first when neither its widget nor a child has it, so there is
    // something to leave.
    if (!w->hasFocus() && !w->isAncestorOf(QApplication::focusWidget()))
        Focus(c);
    // The focus goes to no other control: Qt has no such input, so the widget loses it and
    // the window is told that nothing has it.
    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    // The form's own record of its active control is cleared through the application's dispatch,
    // and only while that record still points at c.
    c.Owner().App().Dispatch([&c] {
        if (c.Owner().ActiveControl() == &c)
            c.Owner().FocusControl(nullptr);
    });
    // Refused (a text its field cannot take): the control keeps the focus, as it would
    // have kept it from any other control the user went to.
    if (c.Owner().ActiveControl() == &c && !TakesKeys(w))
        w->setFocus(Qt::OtherFocusReason);
    Settle();
}

void QtDriver::Click(ui::Control& c) {
    // Menu items have no widget of their own, so they are clicked through the menu bar.
    if (c.Kind() == ui::ControlKind::MenuItem) {
        ClickMenuItem(static_cast<ui::MenuItem&>(c));
        return;
    }
    if (c.Kind() == ui::ControlKind::TabSheet) {
        // A page is reached by its tab, also while another page is in front.
        QWidget* window = impl_->WindowOf(c.Owner());
        QWidget* page = window->findChild<QWidget*>(qt::ToQt(c.Name()));
        QTabWidget* tabs = nullptr;
        // A page's direct parent is the tab widget's inner stacked widget, so the walk climbs to
        // the first QTabWidget above it. A page that is not found leaves tabs null.
        for (QWidget* p = page ? page->parentWidget() : nullptr; p && !tabs; p = p->parentWidget())
            tabs = qobject_cast<QTabWidget*>(p);
        if (!tabs)
            impl_->Stop("la pagina " + c.Owner().Name() + "." + c.Name() + " non ha una linguetta");
        if (!window->isVisible() || !tabs->isVisible())
            impl_->Stop("la finestra " + c.Owner().Name() + " non mostra le pagine");
        Impl::Activate(window);
        QTabBar* bar = tabs->tabBar();
        // indexOf gives the page's tab index, and the centre of that tab's rectangle in the tab
        // bar is clicked.
        Impl::ClickAt(bar, bar->tabRect(tabs->indexOf(page)).center());
        Settle();
        return;
    }
    QWidget* w = impl_->WidgetOf(c);
    Impl::Click(w);
    Settle();
}

void QtDriver::SetChecked(ui::Control& c, bool checked) {
    // qobject_cast gives null for any widget that is not a QCheckBox, radio buttons included.
    auto* cb = qobject_cast<QCheckBox*>(impl_->WidgetOf(c));
    if (!cb)
        impl_->Stop(c.Name() + " non è una casella di spunta");
    // The box is clicked only when its state differs, so setting it to the state it already has
    // sends nothing.
    if (cb->isChecked() != checked)
        Impl::Click(cb);
    Settle();
}

void QtDriver::Choose(ui::Control& c, const Word& item) {
    QWidget* w = impl_->WidgetOf(c);
    // An unquoted "#2" picks by position counted from 0, which is the third item; a quoted "#2" is
    // matched as text.
    const bool byIndex = !item.quoted && !item.text.empty() && item.text[0] == '#';
    int wanted = -1;
    if (byIndex)
        wanted = std::atoi(item.text.c_str() + 1);
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // The list is opened as a user would open it before choosing, so the program sees the
        // popup open and close.
        QAbstractItemView* view = impl_->OpenList(c, cb);
        if (!view)
            impl_->Stop(c.Name() + " non ha l'elemento \"" + item.text + "\" (la lista è vuota)");
        // A lookup list is chosen by its key (the hidden first column), others by the text.
        const int column = c.Kind() == ui::ControlKind::DBLookupComboBox ? 0 : cb->modelColumn();
        // A text match takes the first item whose text in that column equals the wanted text.
        if (!byIndex)
            for (int i = 0; i < cb->count(); ++i)
                if (cb->model()->index(i, column).data().toString() == qt::ToQt(item.text)) {
                    wanted = i;
                    break;
                }
        // The open popup is closed with Escape before stopping, so no popup is left open after the
        // failure.
        if (wanted < 0 || wanted >= cb->count()) {
            QTest::keyClick(view, Qt::Key_Escape);
            Settle();
            impl_->Stop(c.Name() + " non ha l'elemento \"" + item.text + "\"");
        }
        // The view shows the model's display column, so the index is built there even when a
        // lookup list was matched in column 0.
        const QModelIndex index = cb->model()->index(wanted, cb->modelColumn());
        view->scrollTo(index);
        view->setCurrentIndex(index);
        // Enter in the popup chooses its current item and closes the popup, as keyboard selection
        // does.
        QTest::keyClick(view, Qt::Key_Return);
        Settle();
        return;
    }
    if (qobject_cast<QGroupBox*>(w)) {
        const auto parts = RadioParts(w);
        if (!byIndex)
            for (size_t i = 0; i < parts.size(); ++i)
                if (parts[i]->text() == qt::ToQt(item.text))
                    wanted = static_cast<int>(i);
        // The position counts only the visible buttons that RadioParts returns.
        if (wanted < 0 || wanted >= static_cast<int>(parts.size()))
            impl_->Stop(c.Name() + " non ha l'elemento " + item.text);
        // On its circle or its text, as a user does: a radio button wider than its text takes
        // no click in the empty part of its cell.
        QRadioButton* rb = parts[static_cast<size_t>(wanted)];
        // The style computes the click rectangle from an option that describes this button, so the
        // option carries the button's text for the rectangle to cover it.
        QStyleOptionButton option;
        option.initFrom(rb);
        option.text = rb->text();
        Impl::ClickAt(
            rb, rb->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, rb).center());
        Settle();
        return;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        // Pages are matched by the text on their tab.
        if (!byIndex)
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == qt::ToQt(item.text))
                    wanted = i;
        if (wanted < 0 || wanted >= tabs->count())
            impl_->Stop(c.Name() + " non ha la pagina " + item.text);
        QTabBar* bar = tabs->tabBar();
        Impl::ClickAt(bar, bar->tabRect(wanted).center());
        Settle();
        return;
    }
    if (auto* tv = qobject_cast<QTableView*>(w)) {
        // A grid's item is a column: its cell on the current row is clicked.
        QAbstractItemModel* model = tv->model();
        // Columns are matched by the text of their horizontal header.
        if (!byIndex)
            for (int i = 0; i < model->columnCount(); ++i)
                if (model->headerData(i, Qt::Horizontal).toString() == qt::ToQt(item.text))
                    wanted = i;
        if (wanted < 0 || wanted >= model->columnCount())
            impl_->Stop(c.Name() + " non ha la colonna " + item.text);
        // With no current row, currentIndex().row() is -1, so the first row is used.
        const int row = std::max(0, tv->currentIndex().row());
        const QModelIndex cell = model->index(row, wanted);
        tv->scrollTo(cell);
        Impl::ClickAt(tv->viewport(), tv->visualRect(cell).center());
        Settle();
        return;
    }
    // Only top-level items are searched, by the text in their first column.
    if (auto* tw = qobject_cast<QTreeWidget*>(w)) {
        if (!byIndex)
            for (int i = 0; i < tw->topLevelItemCount(); ++i)
                if (tw->topLevelItem(i)->text(0) == qt::ToQt(item.text)) {
                    wanted = i;
                    break;
                }
        if (wanted < 0 || wanted >= tw->topLevelItemCount())
            impl_->Stop(c.Name() + " non ha l'elemento " + item.text);
        QTreeWidgetItem* it = tw->topLevelItem(wanted);
        tw->scrollToItem(it);
        Impl::ClickAt(tw->viewport(), tw->visualItemRect(it).center());
        Settle();
        return;
    }
    // Any other kind of widget is not a list.
    impl_->Stop(c.Name() + " non è una lista");
}

void QtDriver::DropDown(ui::Control& c) {
    // Opens the list and closes it again with Escape, without choosing anything.
    auto* cb = qobject_cast<QComboBox*>(impl_->WidgetOf(c));
    if (!cb)
        impl_->Stop(c.Name() + " non è una lista a discesa");
    // A null view means an empty list, which has already closed on its own.
    if (QAbstractItemView* view = impl_->OpenList(c, cb))
        QTest::keyClick(view, Qt::Key_Escape);
    Settle();
}

void QtDriver::Spin(ui::Control& c, const std::string& how) {
    auto* sb = qobject_cast<QSpinBox*>(impl_->WidgetOf(c));
    if (!sb)
        impl_->Stop(c.Name() + " non è una casella numerica");
    // MouseFocusReason gives the focus as a click into the box would.
    sb->setFocus(Qt::MouseFocusReason);
    Settle();
    // An arrow key moves the value by one singleStep, within the box's range.
    if (how == "up" || how == "down") {
        QTest::keyClick(sb, how == "up" ? Qt::Key_Up : Qt::Key_Down);
    } else {
        bool ok = false;
        // toInt accepts only a whole number such as "12"; "1.5" or an empty text stops the run.
        const int v = qt::ToQt(how).toInt(&ok);
        if (!ok)
            impl_->Stop("numero non valido: " + how);
        // QSpinBox::setValue keeps the value within the minimum and maximum, so 500 in a box that
        // goes up to 100 gives 100.
        sb->setValue(v); // a value typed and confirmed
    }
    Settle();
}

void QtDriver::Nav(ui::Control& c, ui::NavButton button) {
    QWidget* nav = impl_->WidgetOf(c);
    // A navigator's buttons are child tool buttons whose names join the control's name and the
    // button's name with "_".
    auto* b = nav->findChild<QToolButton*>(qt::ToQt(c.Name() + "_" + ui::NavButtonName(button)));
    if (!b || !b->isVisible())
        impl_->Stop("il navigatore " + c.Name() + " non mostra il pulsante " +
                    ui::NavButtonName(button));
    if (!b->isEnabled())
        impl_->Stop("il pulsante " + std::string(ui::NavButtonName(button)) + " di " + c.Name() +
                    " è disattivato");
    Impl::Click(b);
    Settle();
}

void QtDriver::Row(ui::Control& c, int row) {
    auto* tv = qobject_cast<QTableView*>(impl_->WidgetOf(c));
    if (!tv)
        impl_->Stop(c.Name() + " non è una griglia");
    // Rows are counted from 1 in the script, so row 1 is model row 0; 0, or a number above the row
    // count, stops the run.
    if (row < 1 || row > tv->model()->rowCount())
        impl_->Stop(c.Name() + " non ha la riga " + std::to_string(row));
    const QModelIndex index = tv->model()->index(row - 1, 0);
    tv->scrollTo(index);
    // The click lands on the cell in that row's first column.
    Impl::ClickAt(tv->viewport(), tv->visualRect(index).center());
    Settle();
}

void QtDriver::Key(ui::Form& f, const std::string& key) {
    QWidget* window = impl_->WindowOf(f);
    if (!window->isVisible())
        impl_->Stop("la finestra " + f.Name() + " non è visibile");
    Impl::Activate(window);
    // The key goes to the focused widget only when it belongs to this window, and to the window
    // itself otherwise.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window)
        target = window;
    // Only these four names are treated as keys. Any other text is typed character by character,
    // so "F2" is typed as F and then 2, and an empty key sends nothing.
    if (key == "Enter")
        QTest::keyClick(target, Qt::Key_Return);
    else if (key == "Esc")
        QTest::keyClick(target, Qt::Key_Escape);
    else if (key == "F1")
        QTest::keyClick(target, Qt::Key_F1);
    else if (key == "F3")
        QTest::keyClick(target, Qt::Key_F3);
    else if (!key.empty())
        for (QChar ch : qt::ToQt(key))
            TypeCharacter(target, ch);
    Settle();
}

void QtDriver::Close(ui::Form& f) {
    QWidget* window = impl_->WindowOf(f);
    // close() acts as the title bar's close does: the window gets a close event, which it may
    // refuse.
    window->close();
    Settle();
}

// The menu of the bar opened with a click on its title, then each item on the way clicked
// in the menu that shows it.
void QtDriver::ClickMenuItem(ui::MenuItem& item) {
    QWidget* window = impl_->WindowOf(item.Owner());
    if (!window->isVisible())
        impl_->Stop("la finestra " + item.Owner().Name() + " non è visibile");
    Impl::Activate(window);
    auto* bar = window->findChild<QMenuBar*>();
    if (!bar)
        impl_->Stop("la finestra " + item.Owner().Name() + " non ha un menu");
    std::vector<ui::MenuItem*> path;
    // The walk goes up through the parents and inserts each one at the front, so the path starts
    // at the bar. For File, Recent, One the path is [File, Recent, One].
    for (ui::MenuItem* i = &item; i; i = i->Parent())
        path.insert(path.begin(), i);
    QMenu* open = nullptr;
    for (ui::MenuItem* step : path) {
        QAction* a = MenuAction(window, *step);
        // Each step is looked up again in the window and must be visible when it is reached.
        if (!a || !a->isVisible())
            impl_->Stop("il menu non mostra " + item.Owner().Name() + "." + step->Name());
        if (!a->isEnabled()) {
            // The menu that is already open is closed before stopping, so no popup is left behind.
            if (open)
                QTest::keyClick(open, Qt::Key_Escape);
            Settle();
            impl_->Stop("la voce " + item.Owner().Name() + "." + step->Name() + " è disattivata");
        }
        // The first step is a title in the bar; each later step is an item in the menu that the
        // previous click opened.
        if (!open)
            Impl::ClickAt(bar, bar->actionGeometry(a).center());
        else
            Impl::ClickAt(open, open->actionGeometry(a).center());
        Settle();
        // A leaf's action has no menu, so open is null after it and the leaf has been triggered by
        // its click.
        open = a->menu();
        if (open && !open->isVisible())
            impl_->Stop("il menu " + step->Name() + " non si apre");
    }
    // A menu of the bar clicked on its own opens and is closed again.
    if (open) {
        // Escape closes the open menu, and hide() covers a menu that is still shown after it.
        QTest::keyClick(open, Qt::Key_Escape);
        if (open->isVisible())
            open->hide();
        Settle();
    }
}

namespace {
QWidget* OpenFindDialog(QWidget* window, const char* name) {
    // Only a visible dialog counts; a find dialog that was made and then closed is still a child,
    // but it is not open.
    auto* d = window ? window->findChild<QDialog*>(QString::fromLatin1(name)) : nullptr;
    return d && d->isVisible() ? d : nullptr;
}
} // namespace

// What the user types and ticks in the dialog, then its button.
void QtDriver::FillFindDialog(QWidget* dialog, const ui::FindOptions& o, bool replace) {
    // The dialog is activated so that the keys from TypeInto reach it rather than the main window.
    Impl::Activate(dialog);
    // Each named part must exist in the dialog, and a missing part stops the run.
    auto part = [&](const char* name) {
        auto* w = dialog->findChild<QWidget*>(QString::fromLatin1(name));
        if (!w)
            impl_->Stop(std::string("la finestra di ricerca non ha ") + name);
        return w;
    };
    // Each field is its own owner for the focus check, so no other widget has to let the focus go
    // before it.
    TypeInto(part("findText"), o.text, part("findText"));
    if (replace)
        TypeInto(part("replaceText"), o.replaceWith, part("replaceText"));
    // Each box is clicked only when its state differs from the option.
    for (auto [name, wanted] :
         {std::pair{"wholeWord", o.wholeWord}, std::pair{"matchCase", o.matchCase}}) {
        auto* box = static_cast<QAbstractButton*>(part(name));
        if (box->isChecked() != wanted)
            Impl::Click(box);
    }
    // The wanted direction button, "down" or "up", is clicked only when it is not already checked.
    auto* direction = static_cast<QAbstractButton*>(part(o.down ? "down" : "up"));
    if (!direction->isChecked())
        Impl::Click(direction);
    Settle();
}

void QtDriver::Find(ui::Form& top, const ui::FindOptions& o) {
    QWidget* window = impl_->WindowOf(top);
    // A search runs in whichever of the two dialogs is open, trying the find dialog first.
    QWidget* dialog = OpenFindDialog(window, "FindDialog");
    if (!dialog)
        dialog = OpenFindDialog(window, "ReplaceDialog");
    if (!dialog)
        impl_->Stop("nessuna finestra di ricerca aperta");
    FillFindDialog(dialog, o, false);
    PressDialogButton(dialog, "findNext");
}

void QtDriver::Replace(ui::Form& top, const ui::FindOptions& o) {
    // Replacing needs the replace dialog; the find dialog alone is not enough.
    QWidget* dialog = OpenFindDialog(impl_->WindowOf(top), "ReplaceDialog");
    if (!dialog)
        impl_->Stop("nessuna finestra di sostituzione aperta");
    FillFindDialog(dialog, o, true);
    // replaceAll picks the button that replaces everything; otherwise one replacement is made.
    PressDialogButton(dialog, o.replaceAll ? "replaceAll" : "replaceOne");
}

void QtDriver::PressDialogButton(QWidget* dialog, const char* name) {
    // The button is found by object name at any depth in the dialog, and it must be visible and
    // enabled before it is clicked.
    auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!b || !b->isVisible())
        impl_->Stop(std::string("la finestra di ricerca non mostra il pulsante ") + name);
    if (!b->isEnabled())
        impl_->Stop(std::string("il pulsante ") + name +
                    " della finestra di ricerca è disattivato");
    Impl::Click(b);
    Settle();
}

bool QtDriver::FormShown(ui::Form& f) {
    // Unlike the actions, a missing or hidden window is a plain answer here, not a stop.
    QWidget* w = impl_->host.WindowOf(f);
    return w && w->isVisible();
}

std::optional<std::vector<std::pair<std::string, std::string>>>
QtDriver::ShownDrawingFigures(ui::Form& f) {
    QWidget* w = impl_->host.WindowOf(f);
    // Gives nothing both when there is no window and when the window has no panel; a window whose
    // panels hold no figures gives an empty list.
    if (!w)
        return std::nullopt;
    // Every panel of the window, each painted now: painting is what puts the figures there,
    // what the user would see.
    std::optional<std::vector<std::pair<std::string, std::string>>> figures;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // dynamic_cast is used because panels are searched for among all child widgets, of any
        // type.
        auto* panel = dynamic_cast<drawings::qt::PannelloDisegni*>(child);
        if (!panel)
            continue;
        (void)panel->grab();
        if (!figures)
            figures.emplace();
        // Each entry is "name=value", split at the first '=': "a=b=c" gives ("a", "b=c"). Entries
        // without '=', or starting with it, are skipped.
        for (const QString& item : panel->property(drawings::qt::kProprietaFigure).toStringList()) {
            const auto eq = item.indexOf('=');
            if (eq > 0)
                figures->emplace_back(qt::FromQt(item.left(eq)), qt::FromQt(item.mid(eq + 1)));
        }
    }
    return figures;
}

std::optional<std::string> QtDriver::ShownText(ui::Control& c) {
    // A menu item's caption is read without the short-cut shown after it.
    if (c.Kind() == ui::ControlKind::MenuItem) {
        QWidget* window = impl_->host.WindowOf(c.Owner());
        const QAction* a = window ? MenuAction(window, c) : nullptr;
        return a ? std::optional<std::string>(ProgramText(MenuCaption(a))) : std::nullopt;
    }
    QWidget* window = impl_->host.WindowOf(c.Owner());
    QWidget* w = window ? window->findChild<QWidget*>(qt::ToQt(c.Name())) : nullptr;
    if (!w)
        return std::nullopt;
    // The checks go by widget type, and a widget that matches none of them gives nothing.
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return ProgramText(le->text());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // An image label shows a picture, not text.
        if (c.Kind() == ui::ControlKind::Image)
            return std::nullopt;
        // The label shows the caption without its accelerator mark: compare like with like.
        const QString shown = l->buddy() ? qt::Shown(c.Text()) : qt::LabelText(c.Text());
        // When the label shows the program's caption as converted for display, the program's own
        // caption is returned, marks included; otherwise the label's text is returned.
        return shown == l->text() ? c.Text() : ProgramText(l->text());
    }
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return ProgramText(cb->currentText());
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
        return ProgramText(tabs->tabText(tabs->currentIndex()));
    if (auto* tv = qobject_cast<QTableView*>(w)) {
        // The current row's cells joined with "|", as the program reads its grid.
        const int row = tv->currentIndex().row();
        if (row < 0)
            return std::string();
        QStringList cells;
        for (int col = 0; col < tv->model()->columnCount(); ++col)
            cells << tv->model()->index(row, col).data().toString();
        return ProgramText(cells.join(QLatin1Char('|')));
    }
    if (auto* sb = qobject_cast<QSpinBox*>(w))
        return ProgramText(sb->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return ProgramText(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return ProgramText(g->title());
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return ProgramText(pe->toPlainText());
    if (auto* bar = qobject_cast<QStatusBar*>(w)) {
        // What a status bar shows is its first panel.
        const auto panels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        if (!panels.isEmpty())
            return ProgramText(panels.front()->text());
        // A bar with no panel label is read by its temporary message.
        return ProgramText(bar->currentMessage());
    }
    return std::nullopt;
}

std::optional<std::string> QtDriver::ShownProperty(ui::Control& c, const std::string& prop) {
    // Menus are read from their actions in ShownMenuProperty.
    if (c.Kind() == ui::ControlKind::MenuItem || c.Kind() == ui::ControlKind::MainMenu)
        return ShownMenuProperty(c, prop);
    QWidget* window = impl_->host.WindowOf(c.Owner());
    QWidget* w = window ? window->findChild<QWidget*>(qt::ToQt(c.Name())) : nullptr;
    if (!w)
        return std::nullopt;
    auto yesNo = [](bool b) { return std::string(b ? "true" : "false"); };
    // Enabled and visible are read relative to the window, so a control in a hidden window still
    // reads as it would when shown.
    if (prop == "enabled")
        return yesNo(w->isEnabledTo(window));
    if (prop == "visible")
        return yesNo(w->isVisibleTo(window));
    if (prop == "readonly") {
        if (auto* le = qobject_cast<QLineEdit*>(w))
            return yesNo(le->isReadOnly());
        if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
            return yesNo(pe->isReadOnly());
        if (auto* cb = qobject_cast<QComboBox*>(w))
            return yesNo(!cb->isEditable()); // a pick-only list takes no typing
        if (auto* tv = qobject_cast<QTableView*>(w))
            return yesNo(tv->editTriggers() == QAbstractItemView::NoEditTriggers);
        return std::nullopt;
    }
    if (prop == "checked") {
        // Only checkable buttons give an answer; a push button gives nothing.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            return yesNo(b->isChecked());
        return std::nullopt;
    }
    if (prop == "itemindex") {
        if (auto* cb = qobject_cast<QComboBox*>(w))
            return std::to_string(cb->currentIndex());
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return std::to_string(tabs->currentIndex());
        // A grid's item is a column, as in Choose, so its index is the current column, and -1 when
        // there is no current cell.
        if (auto* tv = qobject_cast<QTableView*>(w))
            return std::to_string(tv->currentIndex().column());
        if (qobject_cast<QGroupBox*>(w)) {
            // The index counts only the visible buttons, and "-1" means none is checked.
            const auto parts = RadioParts(w);
            for (size_t i = 0; i < parts.size(); ++i)
                if (parts[i]->isChecked())
                    return std::to_string(i);
            return std::string("-1");
        }
        return std::nullopt;
    }
    if (prop == "items") {
        // add puts '|' between items but none before the first: "a" and "b" give "a|b", and no
        // items give an empty string.
        std::string joined;
        bool any = false;
        auto add = [&](const QString& s) {
            if (any)
                joined += '|';
            any = true;
            joined += ProgramText(s);
        };
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // A lookup list's items are its keys in column 0, the same column Choose matches.
            if (IsList(c.Kind()) && c.Kind() == ui::ControlKind::DBLookupComboBox)
                for (int i = 0; i < cb->count(); ++i)
                    add(cb->model()->index(i, 0).data().toString());
            else
                for (int i = 0; i < cb->count(); ++i)
                    add(cb->itemText(i));
            return joined;
        }
        if (qobject_cast<QGroupBox*>(w)) {
            for (QRadioButton* rb : RadioParts(w))
                add(rb->text());
            return joined;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
            return joined;
        }
        if (auto* bar = qobject_cast<QStatusBar*>(w)) {
            for (const QLabel* p : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                add(p->text());
            return joined;
        }
        if (auto* tv = qobject_cast<QTableView*>(w)) {
            for (int i = 0; i < tv->model()->columnCount(); ++i)
                add(tv->model()->headerData(i, Qt::Horizontal).toString());
            return joined;
        }
        return std::nullopt;
    }
    if (prop == "value") {
        if (auto* sb = qobject_cast<QSpinBox*>(w))
            return std::to_string(sb->value());
        if (auto* pb = qobject_cast<QProgressBar*>(w))
            return std::to_string(pb->value());
        return std::nullopt;
    }
    if (prop == "increment") {
        if (auto* sb = qobject_cast<QSpinBox*>(w))
            return std::to_string(sb->singleStep());
        return std::nullopt;
    }
    if (prop == "caption")
        return ShownText(c);
    if (prop == "hint") {
        // The tool tip shows the short part of the hint.
        const auto model = c.Property("hint");
        if (model && qt::ToQt(model->substr(0, model->find('|'))) == w->toolTip())
            return model;
        return ProgramText(w->toolTip());
    }
    if (prop == "selstart" || prop == "sellength") {
        auto* pe = qobject_cast<QPlainTextEdit*>(w);
        if (!pe)
            return std::nullopt;
        const QTextCursor cursor = pe->textCursor();
        // The selection length is its end minus its start, and 0 when nothing is selected.
        return std::to_string(prop == "selstart" ? cursor.selectionStart()
                                                 : cursor.selectionEnd() - cursor.selectionStart());
    }
    if (prop == "picture") {
        // This is a dynamic property set on the widget; a widget without it gives nothing.
        const QVariant p = w->property("picture");
        if (p.isValid())
            return qt::FromQt(p.toString());
        return std::nullopt;
    }
    if (prop == "color") {
        // The program's colour is resolved against the palette that the application gives this
        // widget.
        const QColor wanted = qt::ResolveColor(c.GetColor(), QApplication::palette(w));
        if (!wanted.isValid())
            return std::nullopt;
        // Input widgets show their colour in the Base role, and other widgets in the Window role.
        const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                           qobject_cast<QAbstractItemView*>(w);
        const QColor shown = w->palette().color(input ? QPalette::Base : QPalette::Window);
        // Colours are compared by rgb(), so alpha is ignored. A match returns the colour under the
        // program's own name; otherwise the shown colour is returned as hex, such as "#FF8000".
        if (shown.rgb() == wanted.rgb())
            return c.Property("color"); // the name the program gave it
        return Hex(shown);
    }
    return std::nullopt;
}

// A menu item reads from its action: caption, hint (the status tip holds it whole),
// short-cut (taken, or only shown after the caption), state, and the items of its menu.
std::optional<std::string> QtDriver::ShownMenuProperty(ui::Control& c, const std::string& prop) {
    QWidget* window = impl_->host.WindowOf(c.Owner());
    if (!window)
        return std::nullopt;
    // Separators read as "-": a menu with Open, a separator and Exit gives "Open|-|Exit".
    auto joined = [](const QList<QAction*>& actions) {
        QStringList captions;
        for (const QAction* a : actions)
            captions << (a->isSeparator() ? QStringLiteral("-") : MenuCaption(a));
        return ProgramText(captions.join(QLatin1Char('|')));
    };
    if (c.Kind() == ui::ControlKind::MainMenu) {
        // A main menu is the QMenuBar named after the control, and it answers only "items".
        auto* bar = window->findChild<QMenuBar*>(qt::ToQt(c.Name()));
        if (bar && prop == "items")
            return joined(bar->actions());
        return std::nullopt;
    }
    const QAction* a = MenuAction(window, c);
    if (!a)
        return std::nullopt;
    auto yesNo = [](bool b) { return std::string(b ? "true" : "false"); };
    if (prop == "enabled")
        return yesNo(a->isEnabled());
    if (prop == "visible")
        return yesNo(a->isVisible());
    if (prop == "caption")
        return ProgramText(MenuCaption(a));
    // The status tip holds the whole hint, not just its short part.
    if (prop == "hint")
        return ProgramText(a->statusTip());
    if (prop == "shortcut") {
        // A set shortcut is read in its portable form, such as "Ctrl+O". Otherwise the text after
        // the first tab is used, so "Open\tCtrl+O" gives "Ctrl+O", and a caption without a tab
        // gives an empty text.
        const QString shown = a->shortcut().isEmpty()
                                  ? a->text().section(QLatin1Char('\t'), 1)
                                  : a->shortcut().toString(QKeySequence::PortableText);
        return qt::FromQt(shown);
    }
    if (prop == "items")
        return a->menu() ? std::optional<std::string>(joined(a->menu()->actions())) : std::string();
    return std::nullopt;
}

std::optional<std::string> QtDriver::ShownFormProperty(ui::Form& f, const std::string& prop) {
    QWidget* w = impl_->host.WindowOf(f);
    if (!w)
        return std::nullopt;
    if (prop == "caption")
        return qt::FromQt(w->windowTitle());
    if (prop == "visible")
        return std::string(w->isVisible() ? "true" : "false");
    return std::nullopt;
}

} // namespace velcaro::scenario
