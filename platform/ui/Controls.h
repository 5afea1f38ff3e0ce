#pragma once
// Control models: what each control of a window shows and the events it raises, with
// no toolkit behind them. Window logic owns its controls as members and hangs its
// handlers on their events; the Qt views and the scenario runner drive them through
// the User* members, which behave as the user's action would (events in the toolkit's
// order).
//
// Ownership: a Control belongs to the window object that declares it; it registers
// itself with its Form by name on construction and must not outlive the Form.
// Views observe a control through Observe(); they never own it.
#include "platform/ui/Observers.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velcaro::store {
class DataSource;
class Field;
} // namespace velcaro::store

namespace velcaro::ui {

class Form;

// A colour: 0xRRGGBB, or one of the system colours below (resolved by the view).
using Color = std::int64_t;
inline constexpr Color clWindow = -1;  // background of edit boxes
inline constexpr Color clBtnFace = -2; // background of windows and buttons
inline constexpr Color clSkyBlue = 0xA6CAF0;
inline constexpr Color clYellow = 0xFFFF00;
inline constexpr Color clGreen = 0x008000;
inline constexpr Color clRed = 0xFF0000;
inline constexpr Color clMaroon = 0x800000;
inline constexpr Color clNavy = 0x000080;
std::string ColorName(Color c); // "window", "btnface", "skyblue", "yellow", "green" or "#RRGGBB"

enum class ControlKind {
    Label,
    Button,
    Edit,
    MaskEdit,
    SpinEdit,
    ComboBox,
    CheckBox,
    RadioGroup,
    Gauge,
    Image,
    StatusBar,
    ListView,
    Memo,
    GroupBox,
    DBEdit,
    DBGrid,
    DBNavigator,
    DBLookupComboBox,
    DBComboBox,
    DBRadioGroup,
    DBMemo,
    MainMenu,
    MenuItem,
    PageControl,
    TabSheet
};
const char* KindName(ControlKind k);

using NotifyEvent = std::function<void()>;

// What became of a user action asked of a control by its kind-neutral verb (see Control):
// done; refused, the control's kind having no such action; or the list has no item of that
// name or place. A refused action leaves the control as it was.
enum class UserOutcome { Done, Refused, NoSuchItem };

// An item of a list as the user names it: by the text it shows or, with `index`, by its
// place from 0. The items are a list's entries, a radio group's buttons, a page control's
// page captions, a grid's column titles, a list view's row captions.
struct ItemName {
    std::string text;
    std::optional<int> index;
};

class Control {
public:
    Control(Form& owner, std::string name, ControlKind kind);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    ControlKind Kind() const { return kind_; }
    Form& Owner() const { return *owner_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // The control that holds this one on screen (a page of a page control); nullptr: the
    // window itself. A control is showing when it and every holder are visible.
    Control* Parent() const { return parent_; }
    void SetParent(Control* holder) { parent_ = holder; }
    virtual bool Showing() const;
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string v);
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    int Tag() const { return tag_; }
    void SetTag(int t) { tag_ = t; }
    // Whether a click or the tab key gives this control the focus.
    bool CanFocus() const { return canFocus_; }
    void SetCanFocus(bool v) { canFocus_ = v; }
    bool Focused() const;
    // Moves the focus here, from the program (the exit handler of the focused control runs).
    void SetFocus();

    // The text the control shows (edit text, combo text, caption of labels and buttons).
    virtual std::string Text() const { return caption_; }
    // A property by the name the scenario scripts use; nullopt when the control has none.
    virtual std::optional<std::string> Property(const std::string& name) const;

    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    NotifyEvent OnClick;

    // The focus is about to leave the control for `target` (nullptr: no control), before its
    // exit handler: a box bound to a field writes what was typed in it. Throwing keeps the
    // focus where it is.
    virtual void BeforeExit(const Control* target) { (void)target; }

    // Views follow the control; the callback runs after every change of what it shows.
    int Observe(std::function<void()> cb);
    void Unobserve(int id);

    // User actions (views and scenario runner).
    virtual void UserClick();
    // The same for every kind: the scenario runner asks these without knowing the kind, and
    // each kind does what the user's action on it does (the kind's own User* members).
    virtual UserOutcome UserTypeText(const std::string& text); // the whole text replaced
    virtual UserOutcome UserTick(bool checked);
    virtual UserOutcome UserChooseItem(const ItemName& item); // open, pick, close
    virtual UserOutcome UserDropDownList();                   // open and close, no choice

protected:
    void Changed();

private:
    Form* owner_;
    std::string name_;
    ControlKind kind_;
    bool enabled_ = true;
    bool visible_ = true;
    bool canFocus_ = false;
    std::string caption_;
    std::string hint_;
    Color color_ = clBtnFace;
    int tag_ = 0;
    Control* parent_ = nullptr;
    Observers observers_;
};

class Label : public Control {
public:
    Label(Form& f, std::string name, std::string caption = {});
};

class GroupBox : public Control {
public:
    GroupBox(Form& f, std::string name, std::string caption = {});
};

enum ModalResult : int {
    mrNone = 0,
    mrOK = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

class Button : public Control {
public:
    // takesFocus: a push button takes the focus when clicked; a speed or tool button does not.
    Button(Form& f, std::string name, std::string caption = {}, bool takesFocus = true);
    int ModalResultValue() const { return modalResult_; }
    void SetModalResult(int r) { modalResult_ = r; }
    bool Default() const { return default_; }
    void SetDefault(bool v) { default_ = v; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    bool Down() const { return down_; }
    void SetDown(bool v);
    const std::string& Glyph() const { return glyph_; }
    void SetGlyph(std::string file) {
        glyph_ = std::move(file);
        Changed();
    }
    void Click(); // from the program: OnClick, then the modal result
    void UserClick() override;
    std::optional<std::string> Property(const std::string& name) const override;

private:
    int modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
    bool down_ = false;
    std::string glyph_;
};

class Edit : public Control {
public:
    Edit(Form& f, std::string name, std::string text = {}, bool readOnly = false);
    std::string Text() const override { return text_; }
    void SetText(std::string t); // raises OnChange when the text changes
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n; }
    std::optional<std::string> Property(const std::string& name) const override;
    // The user replaces the whole text, as typing does.
    virtual void UserType(const std::string& text);
    UserOutcome UserTypeText(const std::string& text) override;

    NotifyEvent OnChange;

protected:
    Edit(Form& f, std::string name, ControlKind kind, std::string text, bool readOnly);
    std::string text_;
    bool readOnly_ = false;
    int maxLength_ = 0;
};

// An edit with an input mask ("!99999;1;_"). The text holds blanks where the mask's
// positions are empty; the blank character of the mask shows them while editing and,
// written into the text, reads back as a blank.
class MaskEdit : public Edit {
public:
    MaskEdit(Form& f, std::string name, std::string editMask, std::string text = {});
    const std::string& EditMask() const { return mask_; }
    void SetText(std::string t); // '_' (the blank character) reads back as a blank
    void UserType(const std::string& typed) override; // characters fill the mask positions
    // The keys of the text typed one by one over the whole text selected, as the keyboard
    // gives them: a key the mask refuses changes nothing (MaskTakesKey), so a text of
    // refused keys only leaves the box as it was.
    UserOutcome UserTypeText(const std::string& text) override;
    std::optional<std::string> Property(const std::string& name) const override;

private:
    std::string mask_;
};

// The place of `item` among `names`: its index when it is within them, else the first
// name equal to its text; nullopt when there is none.
std::optional<int> PlaceOf(const ItemName& item, const std::vector<std::string>& names);
// Runs `choose` with that place, or says there is none.
UserOutcome ChooseAmong(const ItemName& item, const std::vector<std::string>& names,
                        const std::function<void(int)>& choose);

// Places the characters of a text the program writes into the positions of a mask such as
// "!99999;1;_", by place: "0____" is "0    ". Characters a position does not accept are
// skipped; free positions become blanks. With "!" the text is right-aligned: the free
// positions are the leading ones ("0" in "!999999" is "     0").
std::string ApplyMask(const std::string& mask, const std::string& typed);
// The same for what the user typed: the empty places (blanks, the blank character) only fill
// the mask, so the characters typed stand together, from the right with "!" ("1 2_3" in
// "!99999" is "  123"); a character no position takes was refused at its key, and so were
// the keys typed once every position was full.
std::string ApplyTypedMask(const std::string& mask, const std::string& typed);
// Whether a key that turns the text `before` into `after` is taken: refused when no
// position takes the character, when every position is full, or when it is a blank (it
// fills no position).
bool MaskTakesKey(const std::string& mask, const std::string& before, const std::string& after);
// The mask's blank character ("_" for "!99999;1;_").
char MaskBlank(const std::string& mask);

class SpinEdit : public Control {
public:
    SpinEdit(Form& f, std::string name);
    int Value() const { return value_; }
    // From the program: bounded by MinValue/MaxValue only when they differ; raises OnChange
    // on every change of value.
    void SetValue(int v);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Increment() const { return increment_; }
    // Changing a bound never moves the value.
    void SetMinValue(int v);
    void SetMaxValue(int v);
    void SetIncrement(int v);
    // After a bound has moved: a value outside [MinValue, MaxValue] is brought to the nearer
    // bound (equal bounds included) and OnChange raised, as SetValue does. Nothing when the
    // bounds leave no value (MinValue above MaxValue). Returns the value it had when moved.
    std::optional<int> BringWithinBounds();
    std::string Text() const override;
    std::optional<std::string> Property(const std::string& name) const override;
    void UserSpinUp();
    void UserSpinDown();
    void UserSetValue(int v);
    // Typing a whole number sets it; any other text is not taken.
    UserOutcome UserTypeText(const std::string& text) override;

    NotifyEvent OnChange;

private:
    int Bounded(std::int64_t v) const;
    int value_ = 0;
    int min_ = 0;
    int max_ = 0;
    int increment_ = 1;
};

class ListControl : public Control {
public:
    ListControl(Form& f, std::string name, ControlKind kind);
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items); // leaves no selection
    void AddItem(std::string item);
    void ClearItems();
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i); // -1 = none; no events from the program
    int IndexOf(const std::string& item) const;
    std::optional<std::string> Property(const std::string& name) const override;

protected:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};

// A drop-down list; with ReadOnlyList (no free text) the text is always the chosen item.
class ComboBox : public ListControl {
public:
    ComboBox(Form& f, std::string name, bool dropDownList = true);
    std::string Text() const override;
    void SetText(std::string t);
    // The user opens the list, picks item i, and the list closes:
    // OnDropDown, OnChange (when the choice changed), OnCloseUp.
    // Returns false, with the list closed again and nothing chosen, when the open list has
    // no such item.
    bool UserChoose(int index);
    bool UserChoose(const std::string& item); // by the text shown once the list is open
    void UserDropDown();                      // opens and closes without a choice
    void UserType(const std::string& text);   // free-text combos only
    // The same steps one by one, as a real list takes them: it opens (OnDropDown, which may
    // fill it), the user picks an item (OnChange when it changed, then OnCloseUp) or closes
    // it without a choice (OnCloseUp).
    void UserOpen();
    bool UserPick(int index);
    void UserCloseUp();
    UserOutcome UserTypeText(const std::string& text) override;
    UserOutcome UserChooseItem(const ItemName& item) override;
    UserOutcome UserDropDownList() override;

    NotifyEvent OnChange;
    NotifyEvent OnDropDown;
    NotifyEvent OnCloseUp;

private:
    bool UserChoose(const std::function<int(const std::vector<std::string>&)>& pick);
    bool dropDownList_;
    std::string text_;
};

class RadioGroup : public ListControl {
public:
    RadioGroup(Form& f, std::string name, std::string caption, std::vector<std::string> items,
               int columns = 1);
    int Columns() const { return columns_; }
    std::string Text() const override;
    void UserChoose(int index); // OnClick when the choice changes
    UserOutcome UserChooseItem(const ItemName& item) override;

private:
    int columns_;
};

class CheckBox : public Control {
public:
    CheckBox(Form& f, std::string name, std::string caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool v); // from the program: OnClick runs when the state changes
    std::optional<std::string> Property(const std::string& name) const override;
    void UserSetChecked(bool v);
    UserOutcome UserTick(bool checked) override;

private:
    bool checked_ = false;
};

class Gauge : public Control {
public:
    Gauge(Form& f, std::string name);
    int Progress() const { return progress_; }
    void SetProgress(int v);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetMinValue(int v) {
        min_ = v;
        Changed();
    }
    void SetMaxValue(int v) {
        max_ = v;
        Changed();
    }
    std::string Text() const override;
    std::optional<std::string> Property(const std::string& name) const override;

private:
    int progress_ = 0;
    int min_ = 0;
    int max_ = 100;
};

// A picture. The file name is kept as the program named it ("Images\LOGO.jpg").
class Image : public Control {
public:
    Image(Form& f, std::string name);
    const std::string& Picture() const { return picture_; }
    // Loads a picture file named relative to the program folder; a file that cannot be
    // read throws velcaro::Error naming the file, and the picture shown stays as it was.
    void LoadFromFile(const std::string& fileName);
    // A picture built into the window itself (no file is read when it is set).
    void SetPicture(std::string fileName);
    void Clear();
    std::optional<std::string> Property(const std::string& name) const override;

private:
    std::string picture_;
};

class TabSheet;

// Pages with tabs (a window's "Edit" and "Tabella" pages). The pages are TabSheet controls
// that register themselves with it; the one in front is the active page.
class PageControl : public Control {
public:
    PageControl(Form& f, std::string name);
    const std::vector<TabSheet*>& Pages() const { return pages_; }
    int ActivePageIndex() const { return active_; }
    TabSheet* ActivePage() const;
    // From the program: brings the page to the front (OnChange when another one was there).
    void SetActivePageIndex(int index);
    void SetActivePage(TabSheet& page);
    std::string Text() const override; // the caption of the page in front
    std::optional<std::string> Property(const std::string& name) const override;
    // The user clicks the tab of page index.
    void UserChoose(int index);
    UserOutcome UserChooseItem(const ItemName& item) override; // by a page's caption

    NotifyEvent OnChange;

private:
    friend class TabSheet;
    std::vector<TabSheet*> pages_;
    int active_ = 0;
};

// One page of a page control; the controls laid on it name it as their Parent.
class TabSheet : public Control {
public:
    TabSheet(PageControl& pages, std::string name, std::string caption);
    PageControl& Pages() const { return *pages_; }
    int PageIndex() const;
    bool Active() const { return pages_->ActivePage() == this; }
    // Showing only while it is the page in front.
    bool Showing() const override;
    std::optional<std::string> Property(const std::string& name) const override;
    void UserClick() override; // its tab clicked
    // The picture of its tab: an index into the window's image list.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int i) { imageIndex_ = i; }

private:
    friend class PageControl;
    void PageChanged() { Changed(); }
    PageControl* pages_;
    int imageIndex_ = -1;
};

class StatusBar : public Control {
public:
    StatusBar(Form& f, std::string name, int panels = 1);
    const std::vector<std::string>& Panels() const { return panels_; }
    void SetPanelText(int i, std::string text);
    // What it shows, as a user reads it: the first panel (or the simple text without panels).
    std::string Text() const override;
    // "items": every panel's text, joined with "|".
    std::optional<std::string> Property(const std::string& name) const override;
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(std::string t);

private:
    std::vector<std::string> panels_;
    std::string simpleText_;
};

// A multi-line text box. Its selection counts as the widget does: UTF-16 code units, one
// unit for each line break whatever its form (CR, LF or CR LF); a caret is a selection of
// length 0. The program's text of the memo is the Text(), lines as the program wrote them.
class Memo : public Control {
public:
    Memo(Form& f, std::string name);
    std::string Text() const override { return text_; }
    // From the program: the whole text replaced, the caret at its start.
    void SetText(std::string t);
    std::vector<std::string> Lines() const;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) {
        readOnly_ = v;
        Changed();
    }
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    // The user replaces the whole text, as typing does: modified, the caret after the text.
    void UserType(const std::string& text);
    UserOutcome UserTypeText(const std::string& text) override;

    std::size_t SelStart() const { return selStart_; }
    std::size_t SelLength() const { return selLength_; }
    // From the program: the view shows the selection and scrolls it into sight.
    void SetSelection(std::size_t start, std::size_t length);
    // The user moves the caret or selects, in the view: no event (the toolkit's memo raises
    // none), and the views are not told.
    void UserSelect(std::size_t start, std::size_t length);
    // The font as the host's font dialog describes it; empty: the window's own font.
    const std::string& Font() const { return font_; }
    void SetFont(std::string font);
    // "selstart", "sellength" and "font" besides the common ones.
    std::optional<std::string> Property(const std::string& name) const override;

    NotifyEvent OnChange;

private:
    std::string text_;
    bool readOnly_ = false;
    bool modified_ = false;
    std::size_t selStart_ = 0;
    std::size_t selLength_ = 0;
    std::string font_;
};

// The number of UTF-16 code units a text takes in a memo, each line break (CR, LF or CR LF)
// one unit: where the caret stands after the whole text.
std::size_t MemoLength(std::string_view text);

// An item of a window's main menu: its caption (with its accelerator mark), hint, short-cut
// ("F3", "Ctrl+P") and, for a menu of the bar, the items it opens. A separator line is an
// entry without an item.
class MenuItem : public Control {
public:
    MenuItem(Form& f, std::string name, std::string caption, std::string shortCut = {});
    const std::string& ShortCut() const { return shortCut_; }
    void SetShortCut(std::string s);
    // The items it opens, in order; nullptr stands for a separator line.
    const std::vector<MenuItem*>& Items() const { return items_; }
    void Add(MenuItem& item);
    void AddSeparator();
    MenuItem* Parent() const { return parent_; }
    // From the program or a short-cut key: OnClick.
    void Click();
    // The user picks it in its menu: an item that opens a menu only opens it.
    void UserClick() override;
    // "items" (the captions, "-" for a separator, joined with "|") and "shortcut".
    std::optional<std::string> Property(const std::string& name) const override;

private:
    friend class MainMenu;
    std::string shortCut_;
    std::vector<MenuItem*> items_;
    MenuItem* parent_ = nullptr;
    class MainMenu* menu_ = nullptr; // the bar it belongs to, once added to one
};

// The menu bar of a window: the menus it shows, left to right. It tells its observers of
// every change of any of its items, so one view follows the whole bar. Declared before its
// items in a window, so that it outlives them.
class MainMenu : public Control {
public:
    MainMenu(Form& f, std::string name);
    const std::vector<MenuItem*>& Items() const { return items_; }
    void Add(MenuItem& menu);
    // The item a short-cut key reaches: the first item in menu order that has it. Another
    // item with the same short-cut shows it in the menu and is never reached by the key.
    MenuItem* ShortCutOwner(const std::string& shortCut) const;
    std::optional<std::string> Property(const std::string& name) const override;

private:
    friend class MenuItem;
    void Adopt(MenuItem& item); // the item and the items it opens report to this bar
    std::vector<MenuItem*> items_;
};

// A list of rows with columns (the first column is the caption of the row).
class ListView : public Control {
public:
    ListView(Form& f, std::string name);
    const std::vector<std::vector<std::string>>& Rows() const { return rows_; }
    void SetRows(std::vector<std::vector<std::string>> rows);
    void AddRow(std::vector<std::string> row);
    void ClearRows();
    int Selected() const { return selected_; }
    void SetSelected(int i);
    std::string Text() const override;
    void UserSelect(int row);
    UserOutcome UserChooseItem(const ItemName& item) override; // by a row's caption

    NotifyEvent OnChange;

private:
    std::vector<std::vector<std::string>> rows_;
    int selected_ = -1;
};

} // namespace velcaro::ui
