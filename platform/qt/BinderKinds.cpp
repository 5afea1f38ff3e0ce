#include "platform/qt/BinderKinds.h"

#include "platform/Error.h"
#include "platform/qt/CursorRowsModel.h"
#include "platform/qt/GridModel.h"
#include "platform/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <type_traits>

namespace velcaro::qt {

using ui::ControlKind;

bool IsPlainFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), ec);
}

QString ToolTipOf(const std::string& hint) {
    return Shown(hint.substr(0, hint.find('|')));
}

bool KindAdapter::Fits(const QWidget& w) const {
    for (const char* cls : Classes())
        if (w.inherits(cls))
            return true;
    return false;
}

void KindAdapter::Colour(QPalette& palette, const QColor& colour) const {
    palette.setColor(TakesInput() ? QPalette::Base : QPalette::Window, colour);
}

QWidget* KindAdapter::FocusTarget(const Entry& e) const {
    return e.widget;
}

std::string ExpectedClasses(const KindAdapter& kind) {
    std::string s;
    for (const char* cls : kind.Classes())
        s += (s.empty() ? "" : " o ") + std::string(cls);
    return s;
}

namespace {

QStringList ToQtList(const std::vector<std::string>& items) {
    QStringList l;
    l.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& s : items)
        l << ToQt(s);
    return l;
}

int IndexIn(const std::vector<std::string>& items, const std::string& s) {
    auto it = std::find(items.begin(), items.end(), s);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void SetLineText(QLineEdit* e, const QString& text) {
    if (e->text() == text)
        return;
    const int cursor = e->cursorPosition();
    e->setText(text);
    if (e->hasFocus())
        e->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

// A button made by the binder that is no longer wanted. It leaves the window at once but is
// deleted later: it may be the very button whose click asked for the change.
void Discard(QAbstractButton* b) {
    if (!b)
        return;
    b->hide();
    b->setParent(nullptr);
    b->deleteLater();
}

QPixmap PixmapOf(const std::string& path) {
    return IsPlainFile(path) ? QPixmap(ToQt(path)) : QPixmap();
}

// ---- labels, buttons, boxes that only show --------------------------------------------------

class LabelKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QLabel"}; }
    bool ClickedOnRelease() const override { return true; }
    void Show(Binder&, Entry& e) const override {
        auto* l = static_cast<QLabel*>(e.widget.data());
        l->setTextFormat(Qt::PlainText);
        const QString text =
            l->buddy() ? Shown(e.control->Caption()) : LabelText(e.control->Caption());
        if (l->text() != text)
            l->setText(text);
    }
};

class ButtonKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QPushButton", "QToolButton"}; }
    bool IsButton() const override { return true; }
    void Colour(QPalette& palette, const QColor& colour) const override {
        palette.setColor(QPalette::Window, colour);
        palette.setColor(QPalette::Button, colour);
    }
    void Connect(Binder& b, Entry& e) const override {
        auto* button = static_cast<QAbstractButton*>(e.widget.data());
        // A speed button takes no focus from a click (the box being typed in is not left),
        // but the keyboard reaches it: Tab stops on it and Space presses it.
        if (!e.control->CanFocus())
            button->setFocusPolicy(Qt::TabFocus);
        if (auto* pb = qobject_cast<QPushButton*>(button)) {
            // Enter and Esc belong to the form (its default and cancel buttons).
            pb->setAutoDefault(false);
            pb->setDefault(false);
        }
        QObject::connect(button, &QAbstractButton::clicked, &b, [&b, &e] {
            if (Syncing(b))
                return;
            // A mouse press gave this button the focus first; when the control being left
            // kept the focus, the click never reaches the button.
            const bool refused = e.refusedFocus && e.widget && !e.widget->hasFocus();
            e.refusedFocus = false;
            if (refused)
                return;
            ClickButton(b, e);
        });
    }
    void Show(Binder& b, Entry& e) const override {
        auto* button = static_cast<QAbstractButton*>(e.widget.data());
        const auto& model = static_cast<const ui::Button&>(*e.control);
        button->setText(Shown(model.Caption()));
        if (model.Glyph() != e.glyph) {
            e.glyph = model.Glyph();
            button->setIcon(e.glyph.empty() ? QIcon()
                                            : QIcon(PixmapOf(App(b).ResolvePath(e.glyph))));
        }
        if (model.Down() || button->isCheckable()) {
            button->setCheckable(true);
            button->setChecked(model.Down());
        }
    }
    EnterKey TakeEnter(Binder& b, Entry& e) const override {
        // Enter on a focused button presses that button.
        Forward(b, [&e] { e.control->UserClick(); });
        return EnterKey::Taken;
    }
};

class GroupBoxKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QGroupBox"}; }
    void Show(Binder&, Entry& e) const override {
        static_cast<QGroupBox*>(e.widget.data())->setTitle(Shown(e.control->Caption()));
    }
};

class GaugeKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QProgressBar"}; }
    void Show(Binder&, Entry& e) const override {
        auto* pb = static_cast<QProgressBar*>(e.widget.data());
        const auto& model = static_cast<const ui::Gauge&>(*e.control);
        // A progress bar paints itself at once when its value moves, its window's background
        // under it included; here it is painted with the rest of its window, in one pass, when
        // events are next processed.
        pb->setUpdatesEnabled(false);
        pb->setRange(model.MinValue(), std::max(model.MinValue(), model.MaxValue()));
        pb->setValue(model.Progress());
        pb->setUpdatesEnabled(true);
    }
};

// An Image's label stretches the picture when its scaledContents is set, or scales it keeping
// the aspect ratio when it carries the dynamic property "proportional" = true; otherwise the
// picture shows at its own size.
class ImageKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QLabel"}; }
    bool ClickedOnRelease() const override { return true; }
    void Resized(Binder& b, Entry& e) const override { Show(b, e); }
    void Show(Binder& b, Entry& e) const override {
        auto* label = static_cast<QLabel*>(e.widget.data());
        const std::string& picture = static_cast<const ui::Image&>(*e.control).Picture();
        if (picture.empty()) {
            e.picture.clear();
            label->setProperty("picture", QString());
            label->clear();
            return;
        }
        // QPixmap would open a pipe under the picture's name and wait for a writer for ever.
        QPixmap pix;
        if (const std::string path = App(b).ResolvePath(picture); IsPlainFile(path))
            pix.load(ToQt(path));
        e.picture = picture;
        label->setProperty("picture", ToQt(picture)); // the file shown, as the program names it
        if (pix.isNull()) {
            label->clear();
            return;
        }
        if (!label->hasScaledContents() && label->property("proportional").toBool() &&
            !label->size().isEmpty())
            pix = pix.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        label->setPixmap(pix);
    }
};

class StatusBarKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QStatusBar"}; }
    void Show(Binder&, Entry& e) const override {
        auto* bar = static_cast<QStatusBar*>(e.widget.data());
        const auto& model = static_cast<const ui::StatusBar&>(*e.control);
        const auto& panels = model.Panels();
        while (e.panels.size() > panels.size()) {
            delete e.panels.back().data();
            e.panels.pop_back();
        }
        while (e.panels.size() < panels.size()) {
            auto* label = new QLabel(bar);
            label->setTextFormat(Qt::PlainText);
            bar->addWidget(label, e.panels.size() + 1 == panels.size() ? 1 : 0);
            e.panels.emplace_back(label);
        }
        for (size_t i = 0; i < panels.size(); ++i)
            if (e.panels[i])
                e.panels[i]->setText(Shown(panels[i]));
        if (panels.empty())
            bar->showMessage(Shown(model.SimpleText()));
        else
            bar->clearMessage();
    }
};

// ---- boxes the user types in ----------------------------------------------------------------

class InputKind : public KindAdapter {
public:
    bool TakesInput() const override { return true; }
};

// The keys a masked edit takes: a key whose character no position takes, a key typed into
// a full box and a blank (which fills no position) are refused as they are typed, and the
// text stays as it was. What the model holds is the text before the key.
class MaskKeys : public QValidator {
public:
    MaskKeys(const ui::MaskEdit& model, QObject* parent) : QValidator(parent), model_(model) {}
    State validate(QString& input, int&) const override {
        return ui::MaskTakesKey(model_.EditMask(), model_.Text(), FromQt(input)) ? Acceptable
                                                                                 : Invalid;
    }

private:
    const ui::MaskEdit& model_;
};

// An edit, and an edit with a mask. The mask is the model's only: it reshapes every key the
// user types, so a mask set on the widget in a layout would fight it and is dropped.
class EditKind : public InputKind {
public:
    explicit EditKind(bool masked) : masked_(masked) {}
    std::vector<const char*> Classes() const override { return {"QLineEdit"}; }
    void Connect(Binder& b, Entry& e) const override {
        auto* le = static_cast<QLineEdit*>(e.widget.data());
        le->setInputMask(QString());
        bool rightAligned = false;
        if (masked_) {
            const auto& model = static_cast<const ui::MaskEdit&>(*e.control);
            le->setValidator(new MaskKeys(model, le));
            rightAligned = model.EditMask().find('!') != std::string::npos;
        }
        QObject::connect(le, &QLineEdit::textEdited, &b,
                         [&b, &e, rightAligned](const QString& text) {
                             if (Syncing(b))
                                 return;
                             auto* edit = static_cast<QLineEdit*>(e.widget.data());
                             auto* model = static_cast<ui::Edit*>(e.control);
                             const std::string typed = FromQt(text);
                             const int cursor = edit->cursorPosition();
                             Typing(b, e, [model, &typed] { model->UserType(typed); });
                             // The model may have refused or reshaped what was typed (a mask
                             // fills its positions): the box shows its text, the cursor where
                             // the key left it, counted from the right in a right-aligned box.
                             Sync(b, e);
                             if (!e.widget || edit->text() == text)
                                 return;
                             // Right-aligned, the caret stays before the characters typed after it;
                             // the blanks there only padded the box.
                             const int size = static_cast<int>(edit->text().size());
                             int after = 0;
                             for (const QChar ch : text.mid(cursor))
                                 after += ch != QLatin1Char(' ') && ch != QLatin1Char('_');
                             const int at = rightAligned ? size - after : cursor;
                             edit->setCursorPosition(std::clamp(at, 0, size));
                         });
    }
    void Show(Binder&, Entry& e) const override {
        auto* le = static_cast<QLineEdit*>(e.widget.data());
        const auto& model = static_cast<const ui::Edit&>(*e.control);
        le->setReadOnly(model.ReadOnly());
        // A masked edit takes its length from its mask: the model reshapes every key, and a
        // full box must still take the next digit typed in the middle of it.
        if (model.MaxLength() > 0 && !masked_)
            le->setMaxLength(model.MaxLength());
        if (!e.typing) // otherwise the widget already shows what the user typed
            SetLineText(le, ToQt(model.Text()));
    }
    void FocusedByMouse(Entry& e) const override {
        if (!masked_)
            return;
        // Clicked into: the whole text is selected, so what is typed replaces it wherever
        // the click landed (after the press has placed the cursor).
        const QPointer<QLineEdit> le = static_cast<QLineEdit*>(e.widget.data());
        QTimer::singleShot(0, le, [le] {
            if (le && le->hasFocus())
                le->selectAll();
        });
    }

private:
    bool masked_;
};

class DataEditKind : public InputKind {
public:
    std::vector<const char*> Classes() const override { return {"QLineEdit"}; }
    bool CommitsOnLeave() const override { return true; }
    void Connect(Binder& b, Entry& e) const override {
        auto* le = static_cast<QLineEdit*>(e.widget.data());
        // Each key puts the text into the box's model, never into the field: a number half
        // typed ("-", "1.2") is written, or refused once, when the box is left.
        QObject::connect(le, &QLineEdit::textEdited, &b, [&b, &e](const QString& text) {
            if (Syncing(b))
                return;
            auto* dbe = static_cast<ui::DBEdit*>(e.control);
            const std::string typed = FromQt(text);
            Typing(b, e, [dbe, &typed] { dbe->UserType(typed); });
        });
    }
    void Show(Binder&, Entry& e) const override {
        auto* le = static_cast<QLineEdit*>(e.widget.data());
        le->setReadOnly(static_cast<const ui::DBEdit&>(*e.control).ReadOnly());
        // The model shows what was typed until the field takes it, then the display text.
        if (!e.typing)
            SetLineText(le, ToQt(e.control->Text()));
    }
    EnterKey TakeEnter(Binder& b, Entry& e) const override {
        // A refused text is told once: the window's default button does not ask again.
        return CommitDataEdit(b, e) ? EnterKey::ToWindow : EnterKey::Taken;
    }
};

class SpinKind : public InputKind {
public:
    std::vector<const char*> Classes() const override { return {"QSpinBox"}; }
    void Connect(Binder& b, Entry& e) const override {
        auto* sb = static_cast<QSpinBox*>(e.widget.data());
        sb->setKeyboardTracking(false);
        QObject::connect(sb, &QSpinBox::valueChanged, &b, [&b, &e](int v) {
            if (Syncing(b))
                return;
            Forward(b, [&e, v] { static_cast<ui::SpinEdit*>(e.control)->UserSetValue(v); });
            Sync(b, e);
        });
    }
    void Show(Binder&, Entry& e) const override {
        auto* sb = static_cast<QSpinBox*>(e.widget.data());
        const auto& model = static_cast<const ui::SpinEdit&>(*e.control);
        // The model bounds the value only when its bounds differ, and a bound moved by the
        // program leaves the value where it was; QSpinBox always clamps, so its range is
        // opened wide enough to show the model's value as it is. The user's steps go to the
        // model, which applies its own bounds.
        int lo = INT_MIN;
        int hi = INT_MAX;
        if (model.MinValue() != model.MaxValue()) {
            lo = std::min({model.MinValue(), model.MaxValue(), model.Value()});
            hi = std::max({model.MinValue(), model.MaxValue(), model.Value()});
        }
        sb->setRange(lo, hi);
        sb->setSingleStep(model.Increment());
        if (sb->value() != model.Value())
            sb->setValue(model.Value());
    }
    EnterKey TakeEnter(Binder&, Entry& e) const override {
        if (e.widget)
            static_cast<QSpinBox*>(e.widget.data())->interpretText();
        return EnterKey::ToWindow;
    }
};

class CheckKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QCheckBox"}; }
    void Connect(Binder& b, Entry& e) const override {
        QObject::connect(static_cast<QCheckBox*>(e.widget.data()), &QCheckBox::clicked, &b,
                         [&b, &e](bool checked) {
                             if (Syncing(b))
                                 return;
                             Forward(b, [&e, checked] {
                                 static_cast<ui::CheckBox*>(e.control)->UserSetChecked(checked);
                             });
                             Sync(b, e);
                         });
    }
    void Show(Binder&, Entry& e) const override {
        auto* cb = static_cast<QCheckBox*>(e.widget.data());
        cb->setText(Shown(e.control->Caption()));
        cb->setChecked(static_cast<const ui::CheckBox&>(*e.control).Checked());
    }
};

// ---- drop-down lists ------------------------------------------------------------------------

class ListKind : public InputKind {
public:
    std::vector<const char*> Classes() const override { return {"QComboBox"}; }
    bool IsList() const override { return true; }
    void Colour(QPalette& palette, const QColor& colour) const override {
        palette.setColor(QPalette::Base, colour);
        palette.setColor(QPalette::Button, colour);
    }
    void Connect(Binder& b, Entry& e) const override {
        auto* cb = static_cast<QComboBox*>(e.widget.data());
        QObject::connect(cb, &QComboBox::activated, &b, [&b, &e](int index) {
            if (Syncing(b))
                return;
            // Chosen with the keys on the closed list, the list opens and closes all the same.
            if (!e.listOpen)
                OpenList(b, e);
            PickFromList(b, e, index);
        });
        // The open list: closed without a pick, its close-up handler still runs. The pick, if
        // any, arrives right after the list hides.
        if (QWidget* popup = cb->view() ? cb->view()->parentWidget() : nullptr)
            InstallFilter(b, e, popup);
    }
    // Choosing from the list of items the model holds.
    static void ShowItems(QComboBox* cb, const QStringList& items, int index, const QString& text) {
        QStringList shown;
        for (int i = 0; i < cb->count(); ++i)
            shown << cb->itemText(i);
        if (shown != items) {
            cb->clear();
            cb->addItems(items);
        }
        cb->setCurrentIndex(index);
        if (cb->isEditable() && cb->currentText() != text)
            cb->setEditText(text);
    }
    // Typing into an editable box. `keepShown`: what the model tells meanwhile does not
    // rewrite the box (a list on a field); otherwise the list is shown again as it follows.
    static void ConnectTyping(Binder& b, Entry& e, QLineEdit* line, bool keepShown,
                              void (*type)(ui::Control&, const std::string&)) {
        QObject::connect(line, &QLineEdit::textEdited, &b,
                         [&b, &e, keepShown, type](const QString& t) {
                             if (Syncing(b))
                                 return;
                             const std::string typed = FromQt(t);
                             const auto action = [&e, &typed, type] { type(*e.control, typed); };
                             if (keepShown)
                                 Typing(b, e, action);
                             else
                                 Forward(b, action);
                         });
    }
};

class ComboKind : public ListKind {
public:
    void Connect(Binder& b, Entry& e) const override {
        ListKind::Connect(b, e);
        if (QLineEdit* line = static_cast<QComboBox*>(e.widget.data())->lineEdit())
            ConnectTyping(b, e, line, false, [](ui::Control& c, const std::string& typed) {
                static_cast<ui::ComboBox&>(c).UserType(typed);
            });
    }
    void Show(Binder&, Entry& e) const override {
        if (e.typing)
            return; // the box already shows what the user is typing
        const auto& model = static_cast<const ui::ComboBox&>(*e.control);
        ShowItems(static_cast<QComboBox*>(e.widget.data()), ToQtList(model.Items()),
                  model.ItemIndex(), ToQt(model.Text()));
    }
    void Open(ui::Control& c) const override { static_cast<ui::ComboBox&>(c).UserOpen(); }
    void Pick(ui::Control& c, int index) const override {
        static_cast<ui::ComboBox&>(c).UserPick(index);
    }
    void CloseUp(ui::Control& c) const override { static_cast<ui::ComboBox&>(c).UserCloseUp(); }
};

class DataComboKind : public ListKind {
public:
    void Connect(Binder& b, Entry& e) const override {
        ListKind::Connect(b, e);
        auto* cb = static_cast<QComboBox*>(e.widget.data());
        // A list that also takes typed text is an editable box; a pick-only one is not.
        const bool freeText = static_cast<ui::DBComboBox*>(e.control)->FreeText();
        cb->setEditable(freeText);
        if (freeText) {
            cb->setInsertPolicy(QComboBox::NoInsert);
            ConnectTyping(b, e, cb->lineEdit(), true, [](ui::Control& c, const std::string& typed) {
                static_cast<ui::DBComboBox&>(c).UserType(typed);
            });
        }
    }
    void Show(Binder&, Entry& e) const override {
        if (e.typing)
            return; // the box already shows what the user is typing
        const auto& model = static_cast<const ui::DBComboBox&>(*e.control);
        ShowItems(static_cast<QComboBox*>(e.widget.data()), ToQtList(model.Items()),
                  IndexIn(model.Items(), model.Text()), ToQt(model.Text()));
    }
    // Opening it only focuses it: its items are the field's values, always there.
    void Open(ui::Control& c) const override { c.Owner().FocusControl(&c); }
    void Pick(ui::Control& c, int index) const override {
        static_cast<ui::DBComboBox&>(c).UserChoose(index);
    }
};

class LookupKind : public ListKind {
public:
    static constexpr int kVisibleRows = 20;
    static constexpr int kRowsCountedFirst = 1000;

    void Show(Binder& b, Entry& e) const override {
        auto* cb = static_cast<QComboBox*>(e.widget.data());
        const auto& model = static_cast<const ui::DBLookupComboBox&>(*e.control);
        ShowRows(b, e, *cb, model);
        const int chosen = model.IndexOfKey(model.KeyValue());
        if (chosen >= e.lookupModel->rowCount())
            e.lookupModel->CountAll();
        cb->setCurrentIndex(chosen);
        // A name longer than the closed box shows whole in its tool tip.
        if (e.control->Hint().empty()) {
            const QString shown = cb->currentText();
            const int room = cb->width() -
                             2 * cb->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth) -
                             cb->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            cb->setToolTip(cb->fontMetrics().horizontalAdvance(shown) > room ? shown : QString());
        }
    }
    void Open(ui::Control& c) const override { static_cast<ui::DBLookupComboBox&>(c).UserOpen(); }
    void Pick(ui::Control& c, int index) const override {
        static_cast<ui::DBLookupComboBox&>(c).UserPick(index);
    }
    void CloseUp(ui::Control& c) const override {
        static_cast<ui::DBLookupComboBox&>(c).UserCloseUp();
    }

private:
    // The open list shows the shown fields in columns; the closed box shows the list field
    // of the chosen record (the key when the list field is not among them). Each row of the
    // Qt model holds the key first, then the shown fields. Only the rows on screen are read:
    // the list of 100 000 containers costs what its visible rows cost.
    static void ShowRows(Binder& b, Entry& e, QComboBox& cb, const ui::DBLookupComboBox& model) {
        const auto& shown = model.ShownFields();
        const int columns = 1 + static_cast<int>(shown.size());
        if (!e.lookupModel) {
            ui::Application* app = &App(b);
            e.lookupModel =
                new CursorRowsModel(&cb, [app](const std::string& m) { app->QueueError(m); });
            auto* view = new QTreeView(&cb);
            view->setHeaderHidden(true);
            view->setRootIsDecorated(false);
            view->setAllColumnsShowFocus(true);
            view->setUniformRowHeights(true); // a long list is laid out without measuring rows
            // Column widths from the first rows, not from every record.
            view->header()->setResizeContentsPrecision(CursorRowsModel::kBlockRows);
            // The closed box keeps its size: measuring it would read every record.
            cb.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // The open list shows a page of rows and scrolls: a style that lays the list over
            // the box (Fusion) would otherwise make a list of thousands as tall as the screen.
            cb.setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
            cb.setMaxVisibleItems(kVisibleRows);
            cb.setModel(e.lookupModel);
            cb.setView(view);
        }
        // The closed box counts no further than its first rows (a family of 300 000
        // containers is not counted at every choice); the open list, and a list scrolled to
        // its end, count them all.
        const ui::DBLookupComboBox* source = &model;
        const int rows = e.listOpen ? model.RowCount() : model.RowCountAtMost(kRowsCountedFirst);
        CursorRowsModel::Counter countAll;
        if (!e.listOpen && rows == kRowsCountedFirst)
            countAll = [source] { return source->RowCount(); };
        e.lookupModel->SetSource(
            columns, rows,
            [source](int from, int count) { return source->KeyedRowsAt(from, count); },
            std::move(countAll));
        const int listColumn = IndexIn(shown, model.ListField());
        cb.setModelColumn(listColumn >= 0 ? listColumn + 1 : 0);
        auto* view = static_cast<QTreeView*>(cb.view());
        view->setColumnHidden(0, true);
        for (int col = 1; col < columns; ++col)
            view->resizeColumnToContents(col);
        // The open list is wide enough for its longest entry, never narrower than asked.
        int wanted = std::max(model.DropDownWidth(), cb.width());
        int contents =
            2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        for (int col = 1; col < columns; ++col)
            contents += view->columnWidth(col);
        wanted = std::max(wanted, contents);
        view->setMinimumWidth(wanted);
    }
};

// ---- radio groups ---------------------------------------------------------------------------

// Buttons made here would come last in the window's Tab order; they belong where their group
// stands in the layout: right after the last focusable widget laid out before it.
void PlaceInTabOrder(QWidget* root, QWidget* box,
                     const std::vector<QPointer<QAbstractButton>>& parts) {
    if (!root || parts.empty())
        return;
    QWidget* before = nullptr;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w == box)
            break;
        // The open list of a drop-down is a window of its own: never a neighbour in Tab order.
        if (w->window() != root->window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
            std::none_of(parts.begin(), parts.end(), [w](const auto& p) { return p == w; }))
            before = w;
    }
    if (!before)
        return;
    for (const auto& p : parts) {
        if (!p)
            continue;
        QWidget::setTabOrder(before, p);
        before = p;
    }
}

// A radio group, from the program's list or from a field's values: a button per item, laid
// in its columns; the focus goes to the checked one.
template <class Model> class RadiosKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QGroupBox"}; }
    QWidget* FocusTarget(const Entry& e) const override {
        if (e.parts.empty())
            return e.widget;
        const int index = static_cast<const Model&>(*e.control).ItemIndex();
        const auto& p = e.parts[static_cast<size_t>(
            index >= 0 && index < static_cast<int>(e.parts.size()) ? index : 0)];
        return p ? p.data() : e.widget.data();
    }
    void Show(Binder& b, Entry& e) const override {
        auto* box = static_cast<QGroupBox*>(e.widget.data());
        const auto& model = static_cast<const Model&>(*e.control);
        box->setTitle(Shown(model.Caption()));
        const QStringList items = ToQtList(model.Items());
        const int columns = std::max(1, model.Columns());
        bool same = e.columns == columns && e.parts.size() == static_cast<size_t>(items.size());
        for (size_t i = 0; same && i < e.parts.size(); ++i)
            same = e.parts[i] && e.parts[i]->text() == items[static_cast<qsizetype>(i)];
        if (!same)
            MakeButtons(b, e, *box, items, columns);
        for (size_t i = 0; i < e.parts.size(); ++i) {
            const QSignalBlocker block(e.parts[i]);
            e.parts[i]->setChecked(static_cast<int>(i) == model.ItemIndex());
        }
    }

private:
    static void MakeButtons(Binder& b, Entry& e, QGroupBox& box, const QStringList& items,
                            int columns) {
        // deleteLater: the button being clicked may be the one that asked for the change.
        for (auto& p : e.parts) {
            Forget(b, p.data());
            Discard(p);
        }
        e.parts.clear();
        auto* grid = qobject_cast<QGridLayout*>(box.layout());
        if (!grid) {
            // A layout from the .ui would fight ours: the buttons go into a panel inside it.
            QWidget* holder = &box;
            if (box.layout()) {
                holder = new QWidget(&box);
                box.layout()->addWidget(holder);
            }
            grid = new QGridLayout(holder);
        }
        // Items fill the columns top to bottom, as the toolkit's radio groups do.
        const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
        for (qsizetype i = 0; i < items.size(); ++i) {
            auto* rb = new QRadioButton(items[i], grid->parentWidget());
            rb->setAutoExclusive(false); // the model decides which one is checked
            const int index = static_cast<int>(i);
            grid->addWidget(rb, rows ? index % rows : 0, rows ? index / rows : 0);
            QObject::connect(rb, &QRadioButton::clicked, &b, [&b, &e, index] {
                if (Syncing(b))
                    return;
                Forward(b, [&e, index] { static_cast<Model*>(e.control)->UserChoose(index); });
                Sync(b, e);
            });
            e.parts.emplace_back(rb);
            InstallFilter(b, e, rb);
        }
        e.columns = columns;
        PlaceInTabOrder(Root(b), &box, e.parts);
    }
};

// ---- lists of rows, texts, grids ------------------------------------------------------------

class ListViewKind : public InputKind {
public:
    std::vector<const char*> Classes() const override { return {"QTreeWidget"}; }
    void Connect(Binder& b, Entry& e) const override {
        auto* tw = static_cast<QTreeWidget*>(e.widget.data());
        tw->setSelectionMode(QAbstractItemView::SingleSelection);
        tw->setRootIsDecorated(false);
        QObject::connect(tw, &QTreeWidget::itemSelectionChanged, &b, [&b, &e, tw] {
            if (Syncing(b))
                return;
            const auto selected = tw->selectedItems();
            const int row = selected.isEmpty() ? -1 : tw->indexOfTopLevelItem(selected.front());
            auto* lv = static_cast<ui::ListView*>(e.control);
            if (row != lv->Selected())
                Forward(b, [lv, row] { lv->UserSelect(row); });
            Sync(b, e);
        });
    }
    void Show(Binder&, Entry& e) const override {
        auto* tw = static_cast<QTreeWidget*>(e.widget.data());
        const auto& model = static_cast<const ui::ListView&>(*e.control);
        const auto& rows = model.Rows();
        int width = tw->columnCount();
        for (const auto& r : rows)
            width = std::max(width, static_cast<int>(r.size()));
        tw->setColumnCount(width);
        bool same = tw->topLevelItemCount() == static_cast<int>(rows.size());
        for (int i = 0; same && i < tw->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = tw->topLevelItem(i);
            const auto& r = rows[static_cast<size_t>(i)];
            for (int col = 0; same && col < width; ++col)
                same = item->text(col) == (col < static_cast<int>(r.size())
                                               ? ToQt(r[static_cast<size_t>(col)])
                                               : QString());
        }
        if (!same) {
            tw->clear();
            QList<QTreeWidgetItem*> items;
            for (const auto& r : rows)
                items << new QTreeWidgetItem(ToQtList(r));
            tw->addTopLevelItems(items);
        }
        QTreeWidgetItem* selected =
            model.Selected() >= 0 ? tw->topLevelItem(model.Selected()) : nullptr;
        tw->setCurrentItem(selected);
        if (!selected)
            tw->clearSelection();
    }
};

// A memo, and a memo on a field. The program's memo also follows the caret, the selection
// and the font.
template <class Model> class MemoKind : public InputKind {
public:
    std::vector<const char*> Classes() const override { return {"QPlainTextEdit"}; }
    EnterKey TakeEnter(Binder&, Entry&) const override { return EnterKey::ToWidget; } // a new line
    void Connect(Binder& b, Entry& e) const override {
        auto* pe = static_cast<QPlainTextEdit*>(e.widget.data());
        QObject::connect(pe, &QPlainTextEdit::textChanged, &b, [&b, &e, pe] {
            if (Syncing(b))
                return;
            const std::string text = Typed(pe->toPlainText());
            Typing(b, e, [&e, &text] { static_cast<Model*>(e.control)->UserType(text); });
        });
        if constexpr (std::is_same_v<Model, ui::Memo>)
            FollowSelection(b, e, pe);
    }
    void Show(Binder&, Entry& e) const override {
        auto* pe = static_cast<QPlainTextEdit*>(e.widget.data());
        if constexpr (std::is_same_v<Model, ui::Memo>)
            pe->setReadOnly(static_cast<const ui::Memo&>(*e.control).ReadOnly());
        const QString text = Shown(e.control->Text());
        if (!e.typing && pe->toPlainText() != text)
            pe->setPlainText(text);
        if constexpr (std::is_same_v<Model, ui::Memo>)
            if (!e.typing)
                ShowSelection(e, pe);
    }

private:
    // The model follows the caret and the selection the user makes. On a text change the
    // handler connected before this one has given the model the keys, and the caret is then
    // where the typing left it.
    static void FollowSelection(Binder& b, Entry& e, QPlainTextEdit* pe) {
        auto follow = [&b, &e, pe] {
            if (Syncing(b))
                return;
            const QTextCursor cursor = pe->textCursor();
            static_cast<ui::Memo*>(e.control)->UserSelect(
                static_cast<std::size_t>(cursor.selectionStart()),
                static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart()));
        };
        QObject::connect(pe, &QPlainTextEdit::textChanged, &b, follow);
        QObject::connect(pe, &QPlainTextEdit::cursorPositionChanged, &b, follow);
        QObject::connect(pe, &QPlainTextEdit::selectionChanged, &b, follow);
    }
    static void ShowSelection(Entry& e, QPlainTextEdit* pe) {
        const auto& model = static_cast<const ui::Memo&>(*e.control);
        const QString font = ToQt(model.Font());
        if (pe->property("velcaroFont").toString() != font) {
            pe->setProperty("velcaroFont", font);
            QFont shown = QApplication::font(pe);
            if (!font.isEmpty() && !shown.fromString(font))
                shown.setFamily(font);
            pe->setFont(shown);
        }
        const int length = std::max(0, pe->document()->characterCount() - 1);
        const auto clamp = [length](std::size_t v) {
            return static_cast<int>(std::min<std::size_t>(v, static_cast<std::size_t>(length)));
        };
        const int start = clamp(model.SelStart());
        const int end =
            clamp(static_cast<std::size_t>(start) +
                  std::min<std::size_t>(model.SelLength(), static_cast<std::size_t>(length)));
        QTextCursor cursor = pe->textCursor();
        if (cursor.selectionStart() == start && cursor.selectionEnd() == end)
            return;
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        pe->setTextCursor(cursor);
        pe->ensureCursorVisible(); // what the program selects is shown, found text above all
    }
};

// The editor of a grid cell: a line, or a list that also takes typing when the column has a
// pick list. Each key goes to the model's cell, as in a data edit; the field takes the text
// when the editor closes (Enter, Tab, a click elsewhere), and Esc gives it up.
class GridCellEditor : public QStyledItemDelegate {
public:
    GridCellEditor(const ui::DBGrid& grid, std::function<void(const std::string&)> typed,
                   std::function<void()> commit, bool& editing, QObject* parent)
        : QStyledItemDelegate(parent), grid_(grid), typed_(std::move(typed)),
          commit_(std::move(commit)), editing_(editing) {}

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        editing_ = false;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const auto& columns = grid_.Columns();
        const auto col = static_cast<size_t>(index.column());
        auto typed = typed_;
        editing_ = true;
        if (col < columns.size() && !columns[col].pickList.empty()) {
            auto* cb = new QComboBox(parent);
            cb->setEditable(true);
            cb->addItems(ToQtList(columns[col].pickList));
            connect(cb, &QComboBox::currentTextChanged, cb,
                    [typed](const QString& t) { typed(FromQt(t)); });
            return cb;
        }
        auto* le = new QLineEdit(parent);
        connect(le, &QLineEdit::textEdited, le, [typed](const QString& t) { typed(FromQt(t)); });
        return le;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // A text the field refused comes back for correction.
        const auto typed = grid_.Typed();
        const QString text =
            typed && typed->first == index.column() && index.row() == grid_.CurrentRow()
                ? ToQt(typed->second)
                : index.data(Qt::DisplayRole).toString();
        if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            const QSignalBlocker block(cb);
            cb->setEditText(text);
        } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
            le->setText(text);
        }
    }
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {
        commit_();
    }

private:
    const ui::DBGrid& grid_;
    std::function<void(const std::string&)> typed_;
    std::function<void()> commit_;
    bool& editing_;
};

class GridKind : public InputKind {
    // The cell's editor closes: its text goes into the field. Refused, the error is shown
    // once the editor has gone (not inside the view's own handling of the close), the move
    // that closed it does not happen and the cell opens again with what was typed.
    static void CommitCell(Binder& b, Entry& e, ui::DBGrid& grid) {
        // A click on the window's cancel button gives the typed cell up with the edit.
        if (e.committingCell || !grid.Typed() ||
            ui::GoesToCancel(ControlOf(b, QApplication::focusWidget())))
            return;
        e.committingCell = true;
        std::string refused;
        Forward(b, [&grid, &refused] {
            try {
                grid.UserCommit();
            } catch (const std::exception& ex) {
                refused = ex.what();
            }
        });
        e.committingCell = false;
        if (refused.empty())
            return;
        e.cellRefused = true;
        const std::weak_ptr<int> alive = Alive(b);
        QTimer::singleShot(0, &b, [&b, alive, &e, refused] {
            if (alive.expired())
                return;
            Forward(b, [&refused] { throw Error(refused); });
            Sync(b, e); // back on the cell's record and column
            auto* tv = static_cast<QTableView*>(e.widget.data());
            const auto* model = static_cast<const ui::DBGrid*>(e.control);
            if (tv && model->Typed() && model->CurrentRow() >= 0) {
                tv->setFocus(Qt::OtherFocusReason);
                tv->edit(tv->currentIndex());
            }
            e.cellRefused = false;
        });
    }

public:
    std::vector<const char*> Classes() const override { return {"QTableView"}; }
    bool Fits(const QWidget& w) const override {
        return w.inherits("QTableView") && !w.inherits("QTableWidget"); // its model is its own
    }
    void Connect(Binder& b, Entry& e) const override {
        auto* tv = static_cast<QTableView*>(e.widget.data());
        ui::Application* app = &App(b);
        e.grid = new GridModel(tv, [app](const std::string& m) { app->QueueError(m); });
        tv->setModel(e.grid);
        tv->setSelectionBehavior(QAbstractItemView::SelectRows);
        tv->setSelectionMode(QAbstractItemView::SingleSelection);
        tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* grid = static_cast<ui::DBGrid*>(e.control);
        e.grid->editable = [grid](int column) { return grid->ColumnEditable(column); };
        // A click on a cell moves to its record, then to its column.
        QObject::connect(
            tv->selectionModel(), &QItemSelectionModel::currentChanged, &b,
            [&b, &e, grid](const QModelIndex& current, const QModelIndex& previous) {
                if (Syncing(b) || !current.isValid())
                    return;
                if (e.cellRefused) {
                    // The cell left refused what was typed in it: the grid stays
                    // on its record, the cell open for correction.
                    Sync(b, e);
                    return;
                }
                const int row = current.row() + 1;
                const int column = current.column();
                const bool rowMoved = !previous.isValid() || previous.row() != current.row();
                Forward(b, [grid, row, column, rowMoved] {
                    if (rowMoved)
                        grid->UserClickRow(row);
                    // A move answered "No" sent the focus to Codice: the click's
                    // column is no longer the user's aim.
                    if (column != grid->SelectedIndex() && grid->Owner().ActiveControl() == grid)
                        grid->UserSelectColumn(column);
                });
                Sync(b, e);
            });
        auto* editor = new GridCellEditor(
            *grid,
            [&b, &e, grid](const std::string& typed) {
                Typing(b, e, [grid, &typed] { grid->UserType(typed); });
            },
            [&b, &e, grid] { CommitCell(b, e, *grid); }, e.cellEditing, tv);
        tv->setItemDelegate(editor);
        // Once the cell's editor closes, the grid shows the record as the cursor has it, and
        // the focus is where the program put it (the view takes it back as its editor goes).
        QObject::connect(editor, &QAbstractItemDelegate::closeEditor, &b,
                         [&b, &e, grid](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                             if (hint == QAbstractItemDelegate::RevertModelCache)
                                 Forward(b, [grid] { grid->UserUndoTyping(); });
                             const std::weak_ptr<int> alive = Alive(b);
                             QTimer::singleShot(0, &b, [&b, alive, &e] {
                                 if (alive.expired())
                                     return;
                                 Sync(b, e);
                                 SyncFocus(b);
                             });
                         });
    }
    void Show(Binder&, Entry& e) const override {
        auto* tv = static_cast<QTableView*>(e.widget.data());
        const auto& model = static_cast<const ui::DBGrid&>(*e.control);
        // A cell being typed in keeps its editor: the grid is drawn again once it closes.
        if (e.typing || e.cellEditing)
            return;
        tv->setEditTriggers(model.ReadOnly() ? QAbstractItemView::NoEditTriggers
                                             : QAbstractItemView::AnyKeyPressed |
                                                   QAbstractItemView::DoubleClicked |
                                                   QAbstractItemView::EditKeyPressed);
        QStringList titles;
        for (const auto& col : model.Columns())
            titles << ToQt(col.title.empty() ? col.field : col.title);
        // A window not shown yet (a catalogue window, made at start-up) shows its grid when
        // it shows: counting a million records, and a header of a million rows, wait till then.
        e.untilShown = !tv->window()->isVisible();
        if (e.untilShown) {
            e.grid->Show(titles, 0, {});
            return;
        }
        // The rows are read as the view shows them: a grid over any number of records costs
        // the rows on screen.
        e.grid->Show(titles, model.RowCount(),
                     [&model](int first, int count) { return model.RowsAt(first, count); });
        for (size_t i = 0; i < model.Columns().size(); ++i)
            tv->setColumnWidth(static_cast<int>(i), model.Columns()[i].width);
        const int row = model.CurrentRow();
        QItemSelectionModel* sel = tv->selectionModel();
        if (row < 0) {
            sel->clear();
        } else if (sel->currentIndex().row() != row ||
                   sel->currentIndex().column() != model.SelectedIndex() ||
                   !sel->isRowSelected(row, {})) {
            const QModelIndex cell = e.grid->index(row, std::max(0, model.SelectedIndex()));
            sel->setCurrentIndex(cell,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            tv->scrollTo(cell);
        }
    }
};

// ---- the navigator --------------------------------------------------------------------------

constexpr ui::NavButton kAllNavButtons[] = {
    ui::NavButton::First,  ui::NavButton::Prior,  ui::NavButton::Next, ui::NavButton::Last,
    ui::NavButton::Insert, ui::NavButton::Delete, ui::NavButton::Edit, ui::NavButton::Post,
    ui::NavButton::Cancel, ui::NavButton::Refresh};
constexpr size_t kNavButtonCount = std::size(kAllNavButtons);

const char* NavSymbol(ui::NavButton b) {
    switch (b) {
    case ui::NavButton::First:
        return "|◀";
    case ui::NavButton::Prior:
        return "◀";
    case ui::NavButton::Next:
        return "▶";
    case ui::NavButton::Last:
        return "▶|";
    case ui::NavButton::Insert:
        return "+";
    case ui::NavButton::Delete:
        return "−";
    case ui::NavButton::Edit:
        return "▲";
    case ui::NavButton::Post:
        return "✓";
    case ui::NavButton::Cancel:
        return "✗";
    case ui::NavButton::Refresh:
        return "↻";
    }
    return "?";
}

class NavigatorKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QWidget", "QFrame"}; }
    // The binder fills a plain container with its own buttons; any other widget would
    // already be something else.
    bool Fits(const QWidget& w) const override {
        const QByteArray cls = w.metaObject()->className();
        return cls == "QWidget" || cls == "QFrame";
    }
    void Show(Binder& b, Entry& e) const override {
        QWidget* nav = e.widget;
        const auto& model = static_cast<const ui::DBNavigator&>(*e.control);
        std::vector<int> visible;
        for (ui::NavButton button : kAllNavButtons)
            if (model.ButtonVisible(button))
                visible.push_back(static_cast<int>(button));
        if (visible != e.partIds)
            MakeButtons(b, e, *nav, visible);
        // Hints for every button in their fixed order, or for the visible ones in theirs.
        const auto hints = model.Hints();
        for (size_t i = 0; i < e.parts.size(); ++i) {
            if (!e.parts[i])
                continue;
            const auto button = static_cast<ui::NavButton>(e.partIds[i]);
            const size_t hintIndex =
                hints.size() == kNavButtonCount ? static_cast<size_t>(button) : i;
            e.parts[i]->setEnabled(model.ButtonEnabled(button));
            e.parts[i]->setToolTip(hintIndex < hints.size() ? ToolTipOf(hints[hintIndex])
                                                            : QString());
        }
    }

private:
    static void MakeButtons(Binder& b, Entry& e, QWidget& nav, const std::vector<int>& visible) {
        for (auto& p : e.parts)
            Discard(p);
        e.parts.clear();
        auto* row = nav.layout();
        if (!row) {
            row = new QHBoxLayout(&nav);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
        }
        for (int id : visible) {
            const auto button = static_cast<ui::NavButton>(id);
            auto* tb = new QToolButton(&nav);
            tb->setObjectName(ToQt(e.control->Name() + "_" + ui::NavButtonName(button)));
            tb->setText(QString::fromUtf8(NavSymbol(button)));
            tb->setFocusPolicy(Qt::NoFocus);
            row->addWidget(tb);
            QObject::connect(tb, &QToolButton::clicked, &b, [&b, &e, button] {
                if (Syncing(b))
                    return;
                // Posting or moving takes what is typed in the box being edited; cancelling
                // gives it up.
                if (button != ui::NavButton::Cancel && !CommitPending(b))
                    return; // refused, and told once
                Forward(b, [&e, button] {
                    static_cast<ui::DBNavigator*>(e.control)->UserPress(button);
                });
            });
            e.parts.emplace_back(tb);
        }
        e.partIds = visible;
    }
};

// ---- pages ----------------------------------------------------------------------------------

class PagesKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QTabWidget"}; }
    void Connect(Binder& b, Entry& e) const override {
        auto* tw = static_cast<QTabWidget*>(e.widget.data());
        QObject::connect(tw, &QTabWidget::currentChanged, &b, [&b, &e](int index) {
            if (Syncing(b) || index < 0)
                return;
            Forward(b,
                    [&e, index] { static_cast<ui::PageControl*>(e.control)->UserChoose(index); });
            Sync(b, e); // the model may keep another page in front
        });
    }
    void Show(Binder&, Entry& e) const override {
        auto* tw = static_cast<QTabWidget*>(e.widget.data());
        const auto& model = static_cast<const ui::PageControl&>(*e.control);
        const auto& pages = model.Pages();
        for (size_t i = 0; i < pages.size() && static_cast<int>(i) < tw->count(); ++i) {
            const int at = static_cast<int>(i);
            if (tw->tabText(at) != Shown(pages[i]->Caption()))
                tw->setTabText(at, Shown(pages[i]->Caption()));
            tw->setTabEnabled(at, pages[i]->Enabled());
            tw->setTabVisible(at, pages[i]->Visible());
        }
        if (tw->currentIndex() != model.ActivePageIndex())
            tw->setCurrentIndex(model.ActivePageIndex());
    }
};

// A page: its tab belongs to the page control, which also says which page shows.
class PageKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QWidget"}; }
    bool FollowsVisible() const override { return false; }
};

// ---- menus ----------------------------------------------------------------------------------

// A menu's layout as the model has it: names and separators, depth first. The bar is made
// again only when it changes.
void MenuShape(const ui::MenuItem& item, QString& shape) {
    shape += ToQt(item.Name()) + QLatin1Char('(');
    for (const ui::MenuItem* child : item.Items())
        if (child)
            MenuShape(*child, shape);
        else
            shape += QStringLiteral("-,");
    shape += QStringLiteral("),");
}

class MenuBarKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {"QMenuBar"}; }
    void Show(Binder& b, Entry& e) const override {
        auto* bar = static_cast<QMenuBar*>(e.widget.data());
        const auto& model = static_cast<const ui::MainMenu&>(*e.control);
        QString shape;
        for (const ui::MenuItem* menu : model.Items())
            MenuShape(*menu, shape);
        if (bar->property("velcaroMenuShape").toString() != shape) {
            // deleteLater: the action being triggered may be the one that changed the menu.
            for (QAction* a : bar->actions()) {
                bar->removeAction(a);
                if (QMenu* m = a->menu())
                    m->deleteLater();
                else
                    a->deleteLater();
            }
            for (ui::MenuItem* menu : model.Items())
                bar->addAction(MakeAction(b, *menu, bar));
            bar->setProperty("velcaroMenuShape", shape);
        }
        for (ui::MenuItem* menu : model.Items())
            ShowItem(*menu, model, bar);
    }

private:
    static QAction* MakeAction(Binder& b, ui::MenuItem& item, QWidget* parent) {
        QAction* action = nullptr;
        if (!item.Items().empty()) {
            // Named by its action: the menu itself is a hidden popup until opened.
            auto* menu = new QMenu(parent);
            menu->setToolTipsVisible(true); // the hints of its items
            for (ui::MenuItem* child : item.Items()) {
                if (child)
                    menu->addAction(MakeAction(b, *child, menu));
                else
                    menu->addSeparator();
            }
            action = menu->menuAction();
        } else {
            action = new QAction(parent);
            ui::MenuItem* model = &item;
            QObject::connect(action, &QAction::triggered, &b, [&b, model] {
                if (Syncing(b))
                    return;
                if (!CommitPending(b))
                    return;
                Forward(b, [model] { model->UserClick(); });
            });
        }
        action->setObjectName(ToQt(item.Name()));
        return action;
    }
    static void ShowItem(ui::MenuItem& item, const ui::MainMenu& bar, QWidget* barWidget) {
        auto* action = barWidget->findChild<QAction*>(ToQt(item.Name()));
        if (!action)
            return;
        // A short-cut belongs to the first item that has it; another one shows it and is not
        // reached by the key.
        const QKeySequence keys = QKeySequence::fromString(ToQt(item.ShortCut()));
        const bool owner = !item.ShortCut().empty() && bar.ShortCutOwner(item.ShortCut()) == &item;
        QString text = Shown(item.Caption());
        if (!item.ShortCut().empty() && !owner)
            text += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
        action->setText(text);
        action->setShortcut(owner ? keys : QKeySequence());
        action->setEnabled(item.Enabled());
        action->setVisible(item.Visible());
        action->setToolTip(ToolTipOf(item.Hint()));
        action->setStatusTip(Shown(item.Hint()));
        for (ui::MenuItem* child : item.Items())
            if (child)
                ShowItem(*child, bar, barWidget);
    }
};

// Made, shown and connected by its menu bar.
class MenuItemKind : public KindAdapter {
public:
    std::vector<const char*> Classes() const override { return {}; }
    bool HasWidget() const override { return false; }
};

} // namespace

const KindAdapter& AdapterFor(ControlKind kind) {
    static const LabelKind label;
    static const ButtonKind button;
    static const EditKind edit(false);
    static const EditKind maskEdit(true);
    static const SpinKind spin;
    static const ComboKind combo;
    static const CheckKind check;
    static const RadiosKind<ui::RadioGroup> radios;
    static const GaugeKind gauge;
    static const ImageKind image;
    static const StatusBarKind statusBar;
    static const ListViewKind listView;
    static const MemoKind<ui::Memo> memo;
    static const GroupBoxKind groupBox;
    static const DataEditKind dataEdit;
    static const GridKind grid;
    static const NavigatorKind navigator;
    static const LookupKind lookup;
    static const DataComboKind dataCombo;
    static const RadiosKind<ui::DBRadioGroup> dataRadios;
    static const MemoKind<ui::DBMemo> dataMemo;
    static const MenuBarKind menuBar;
    static const MenuItemKind menuItem;
    static const PagesKind pages;
    static const PageKind page;
    switch (kind) {
    case ControlKind::Label:
        return label;
    case ControlKind::Button:
        return button;
    case ControlKind::Edit:
        return edit;
    case ControlKind::MaskEdit:
        return maskEdit;
    case ControlKind::SpinEdit:
        return spin;
    case ControlKind::ComboBox:
        return combo;
    case ControlKind::CheckBox:
        return check;
    case ControlKind::RadioGroup:
        return radios;
    case ControlKind::Gauge:
        return gauge;
    case ControlKind::Image:
        return image;
    case ControlKind::StatusBar:
        return statusBar;
    case ControlKind::ListView:
        return listView;
    case ControlKind::Memo:
        return memo;
    case ControlKind::GroupBox:
        return groupBox;
    case ControlKind::DBEdit:
        return dataEdit;
    case ControlKind::DBGrid:
        return grid;
    case ControlKind::DBNavigator:
        return navigator;
    case ControlKind::DBLookupComboBox:
        return lookup;
    case ControlKind::DBComboBox:
        return dataCombo;
    case ControlKind::DBRadioGroup:
        return dataRadios;
    case ControlKind::DBMemo:
        return dataMemo;
    case ControlKind::MainMenu:
        return menuBar;
    case ControlKind::MenuItem:
        return menuItem;
    case ControlKind::PageControl:
        return pages;
    case ControlKind::TabSheet:
        return page;
    }
    throw Error(std::string("tipo di controllo sconosciuto: ") + ui::KindName(kind));
}

} // namespace velcaro::qt
