/*
 * Models the program's controls in memory, so that the views and the scenario runner work on the
 * same state. Each control registers with its owning Form as it is built and leaves it as it is
 * destroyed, keeps its own state, and reports changes through Changed to whatever registered with
 * Observe. Property reads that state back as text by a lower-case name: a subclass answers its own
 * names and hands the rest to its base. Most User* methods first give the control the focus
 * through the owner, then change the state and run the program's handler, and report whether the
 * action applied. The mask functions shape a MaskEdit's text from what was typed.
 */
#include "platform/ui/Controls.h"

#include "platform/text/Codepage.h"
#include "platform/text/Conversions.h"
#include "platform/text/Lines.h"

#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace velcaro::ui {

// Named colours go by name; any other value is written as "#" and its three low bytes from high to
// low, so 0x00123456 shows as "#123456".
std::string ColorName(Color c) {
    switch (c) {
    case clWindow:
        return "window";
    case clBtnFace:
        return "btnface";
    case clSkyBlue:
        return "skyblue";
    case clYellow:
        return "yellow";
    case clGreen:
        return "green";
    default:
        break;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<unsigned>((c >> 16) & 0xFF),
                  static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>(c & 0xFF));
    return buf;
}

// A value outside the listed kinds reads as "?".
const char* KindName(ControlKind k) {
    switch (k) {
    case ControlKind::Label:
        return "Label";
    case ControlKind::Button:
        return "Button";
    case ControlKind::Edit:
        return "Edit";
    case ControlKind::MaskEdit:
        return "MaskEdit";
    case ControlKind::SpinEdit:
        return "SpinEdit";
    case ControlKind::ComboBox:
        return "ComboBox";
    case ControlKind::CheckBox:
        return "CheckBox";
    case ControlKind::RadioGroup:
        return "RadioGroup";
    case ControlKind::Gauge:
        return "Gauge";
    case ControlKind::Image:
        return "Image";
    case ControlKind::StatusBar:
        return "StatusBar";
    case ControlKind::ListView:
        return "ListView";
    case ControlKind::Memo:
        return "Memo";
    case ControlKind::GroupBox:
        return "GroupBox";
    case ControlKind::DBEdit:
        return "DBEdit";
    case ControlKind::DBGrid:
        return "DBGrid";
    case ControlKind::DBNavigator:
        return "DBNavigator";
    case ControlKind::DBLookupComboBox:
        return "DBLookupComboBox";
    case ControlKind::DBComboBox:
        return "DBComboBox";
    case ControlKind::DBRadioGroup:
        return "DBRadioGroup";
    case ControlKind::DBMemo:
        return "DBMemo";
    case ControlKind::MainMenu:
        return "MainMenu";
    case ControlKind::MenuItem:
        return "MenuItem";
    case ControlKind::PageControl:
        return "PageControl";
    case ControlKind::TabSheet:
        return "TabSheet";
    }
    return "?";
}

namespace {
// Flags are reported as the words "true" and "false" by every Property here that shows one.
std::string Bool(bool b) {
    return b ? "true" : "false";
}
// Items are joined with "|": {"a", "b"} gives "a|b", and an empty list gives "".
std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            s += '|';
        s += items[i];
    }
    return s;
}
} // namespace

// ---- Control ---------------------------------------------------------------------------

Control::Control(Form& owner, std::string name, ControlKind kind)
    : owner_(&owner), name_(std::move(name)), kind_(kind) {
    // The owner learns of the control in the base constructor, before any derived constructor runs
    // its own setters.
    owner_->Register(this);
}

// Leaving the owner's register keeps the Form from holding a pointer to a destroyed control.
Control::~Control() {
    owner_->Unregister(this);
}

// Enabled, visible, caption and colour notify observers only on a real change; SetHint notifies on
// every call, same text or not.
void Control::SetEnabled(bool v) {
    if (enabled_ != v) {
        enabled_ = v;
        Changed();
    }
}
void Control::SetVisible(bool v) {
    if (visible_ != v) {
        visible_ = v;
        Changed();
    }
}
void Control::SetCaption(std::string v) {
    if (caption_ != v) {
        caption_ = std::move(v);
        Changed();
    }
}
void Control::SetHint(std::string v) {
    hint_ = std::move(v);
    Changed();
}
void Control::SetColor(Color c) {
    if (color_ != c) {
        color_ = c;
        Changed();
    }
}
// A control shows only while it and each parent up the chain are visible.
bool Control::Showing() const {
    return visible_ && (!parent_ || parent_->Showing());
}

bool Control::Focused() const {
    return owner_->ActiveControl() == this;
}
// A disabled or hidden control cannot take the focus: the call throws an Error naming it instead
// of asking the owner.
void Control::SetFocus() {
    if (!enabled_ || !Showing())
        throw Error("Impossibile dare il fuoco a un controllo disattivato o nascosto ('" + name_ +
                    "').");
    owner_->RequestFocus(this);
}

// Names are lower case and exact; an unknown name gives nullopt, so a subclass checks its own
// names first and falls back here for the shared ones.
std::optional<std::string> Control::Property(const std::string& name) const {
    if (name == "enabled")
        return Bool(enabled_);
    if (name == "visible")
        return Bool(visible_);
    if (name == "caption")
        return caption_;
    if (name == "hint")
        return hint_;
    if (name == "color")
        return ColorName(color_);
    if (name == "tag")
        return std::to_string(tag_);
    return std::nullopt;
}

int Control::Observe(std::function<void()> cb) {
    return observers_.Add(std::move(cb));
}
void Control::Unobserve(int id) {
    observers_.Remove(id);
}
// Each setter ends here, so whatever Observe registered hears of the change.
void Control::Changed() {
    observers_.Notify();
}
void Control::UserClick() {
    if (OnClick)
        OnClick();
}

// The base refuses typing, ticking, choosing and dropping down: only controls that override these
// take such actions.
UserOutcome Control::UserTypeText(const std::string&) {
    return UserOutcome::Refused;
}
UserOutcome Control::UserTick(bool) {
    return UserOutcome::Refused;
}
UserOutcome Control::UserChooseItem(const ItemName&) {
    return UserOutcome::Refused;
}
UserOutcome Control::UserDropDownList() {
    return UserOutcome::Refused;
}

// An index is checked against the list and returned as it is; a text names the first exact match,
// so with {"a", "b", "a"} the text "a" is place 0 and index 3 has no place.
std::optional<int> PlaceOf(const ItemName& item, const std::vector<std::string>& names) {
    if (item.index)
        return *item.index >= 0 && static_cast<std::size_t>(*item.index) < names.size()
                   ? item.index
                   : std::nullopt;
    const auto it = std::find(names.begin(), names.end(), item.text);
    if (it == names.end())
        return std::nullopt;
    return static_cast<int>(it - names.begin());
}

// Choose runs only for an item that exists; otherwise NoSuchItem comes back with nothing changed.
UserOutcome ChooseAmong(const ItemName& item, const std::vector<std::string>& names,
                        const std::function<void(int)>& choose) {
    const auto place = PlaceOf(item, names);
    if (!place)
        return UserOutcome::NoSuchItem;
    choose(*place);
    return UserOutcome::Done;
}

// ---- simple controls -------------------------------------------------------------------

Label::Label(Form& f, std::string name, std::string caption)
    : Control(f, std::move(name), ControlKind::Label) {
    SetCaption(std::move(caption));
}

GroupBox::GroupBox(Form& f, std::string name, std::string caption)
    : Control(f, std::move(name), ControlKind::GroupBox) {
    SetCaption(std::move(caption));
}

// With takesFocus false the button acts without moving the focus, as UserClick shows.
Button::Button(Form& f, std::string name, std::string caption, bool takesFocus)
    : Control(f, std::move(name), ControlKind::Button) {
    SetCaption(std::move(caption));
    SetCanFocus(takesFocus);
}

// SetDown notifies even when the state stays the same.
void Button::SetDown(bool v) {
    down_ = v;
    Changed();
}

// The handler runs first; a modal result other than mrNone is then handed to the owner, so one
// click can both act and end a modal window.
void Button::Click() {
    if (OnClick)
        OnClick();
    if (modalResult_ != mrNone)
        Owner().SetModalResult(modalResult_);
}

// The focus moves to the button first, so the exit handler of the control left behind runs before
// the click.
void Button::UserClick() {
    if (CanFocus())
        Owner().FocusControl(this);
    // The exit handler of the control left behind may have kept the focus (a refused
    // entry): then the click never reaches the button, as with a real mouse click.
    if (CanFocus() && Owner().ActiveControl() != this)
        return;
    Click();
}

std::optional<std::string> Button::Property(const std::string& name) const {
    if (name == "picture")
        return glyph_;
    return Control::Property(name);
}

// ---- Edit ------------------------------------------------------------------------------

Edit::Edit(Form& f, std::string name, std::string text, bool readOnly)
    : Edit(f, std::move(name), ControlKind::Edit, std::move(text), readOnly) {}

// Both the plain box and MaskEdit come through here; the text is stored without notifying, so
// construction fires no OnChange.
Edit::Edit(Form& f, std::string name, ControlKind kind, std::string text, bool readOnly)
    : Control(f, std::move(name), kind), text_(std::move(text)), readOnly_(readOnly) {
    SetColor(clWindow);
    SetCanFocus(true);
}

// An equal text changes nothing and fires nothing; otherwise observers hear of it before OnChange
// runs.
void Edit::SetText(std::string t) {
    if (t == text_)
        return;
    text_ = std::move(t);
    Changed();
    if (OnChange)
        OnChange();
}

void Edit::SetReadOnly(bool v) {
    readOnly_ = v;
    Changed();
}

std::optional<std::string> Edit::Property(const std::string& name) const {
    if (name == "readonly")
        return Bool(readOnly_);
    return Control::Property(name);
}

void Edit::UserType(const std::string& text) {
    Owner().FocusControl(this);
    if (readOnly_)
        return; // a read-only box takes the focus but not the keys
    std::string t = text;
    // A positive maxLength_ cuts what is typed: with 3, "abcd" becomes "abc"; zero or less leaves
    // it whole.
    if (maxLength_ > 0 && static_cast<int>(t.size()) > maxLength_)
        t.resize(static_cast<size_t>(maxLength_));
    SetText(std::move(t));
}

// Always Done, even on a read-only box that took only the focus.
UserOutcome Edit::UserTypeText(const std::string& text) {
    UserType(text);
    return UserOutcome::Done;
}

// ---- MaskEdit --------------------------------------------------------------------------

namespace {
// One place of the text: a position the user fills, or a literal the mask writes.
struct MaskPlace {
    // For a position, the mask character that says what it takes; for a literal, the character
    // written in the text.
    char mask;
    bool literal;
};

struct ParsedMask {
    // One place per character of the mask body, the flags "!", ">" and "<" excepted.
    std::vector<MaskPlace> places;
    // The character that stands for an empty position: "_" unless the mask names another.
    char blank = '_';
    // "!": the empty optional positions are leading blanks, the text is right-aligned.
    bool rightAligned = false;
};

// The mask characters that stand for a position the user fills; any other character is written as
// it is.
bool IsPosition(char m) {
    return std::string("09#LlAaCc").find(m) != std::string::npos;
}

// The body is the text before the first ";", and the character just after the second ";" is the
// blank: with "00/00;1;*" the body is "00/00" and the blank "*". What lies between the two ";" is
// not read here.
ParsedMask ParseMask(const std::string& mask) {
    ParsedMask p;
    std::string body = mask;
    const auto first = mask.find(';');
    if (first != std::string::npos) {
        body = mask.substr(0, first);
        const auto second = mask.find(';', first + 1);
        if (second != std::string::npos && second + 1 < mask.size())
            p.blank = mask[second + 1];
    }
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '!') {
            p.rightAligned = true;
            continue;
        }
        if (c == '>' || c == '<')
            continue; // flags, not positions
        // A backslash makes the next character a literal even when it is a position character, so
        // "\0" writes a "0"; a backslash at the very end is itself kept as a literal.
        if (c == '\\' && i + 1 < body.size()) {
            p.places.push_back({body[++i], true});
            continue;
        }
        p.places.push_back({c, !IsPosition(c)});
    }
    return p;
}

// What each position takes: "0" a digit, "9" a digit or space, "#" also a sign, "L" a letter, "l"
// also a space, "A" a letter or digit, "a" also a space, "C" anything but a space, "c" anything.
// Any other mask character takes nothing.
bool Accepts(char maskChar, char c) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    switch (maskChar) {
    case '0':
        return digit;
    case '9':
        return digit || c == ' ';
    case '#':
        return digit || c == ' ' || c == '+' || c == '-';
    case 'L':
        return letter;
    case 'l':
        return letter || c == ' ';
    case 'A':
        return letter || digit;
    case 'a':
        return letter || digit || c == ' ';
    case 'C':
        return c != ' ';
    case 'c':
        return true;
    default:
        return false;
    }
}

// Places the characters of `typed` into the mask's places, in the text's order: from the
// left, or from the right for a right-aligned mask, so that "0" in "!999999" is "     0".
std::string Place(const ParsedMask& p, std::string typed) {
    std::vector<MaskPlace> places = p.places;
    if (p.rightAligned) {
        std::reverse(places.begin(), places.end());
        std::reverse(typed.begin(), typed.end());
    }
    std::string out;
    size_t in = 0;
    for (const MaskPlace& place : places) {
        if (place.literal) {
            out += place.mask; // literal kept in the text
            // A typed character equal to the literal is used up with it, so separators the user
            // types do not shift the rest.
            if (in < typed.size() && typed[in] == place.mask)
                ++in;
            continue;
        }
        char placed = ' ';
        // Characters the position does not take are skipped and lost: the first "0" of "00/00" fed
        // "a1" gets "1". When the typed text runs out, the position is left as a space.
        while (in < typed.size()) {
            char c = typed[in++];
            // The mask's blank character counts as a space, so it fills only positions that take a
            // space ("9", "#", "l", "a", "c").
            if (c == p.blank)
                c = ' ';
            if (Accepts(place.mask, c)) {
                placed = c;
                break;
            }
        }
        out += placed;
    }
    if (p.rightAligned)
        std::reverse(out.begin(), out.end());
    return out;
}

// What the user typed that fills positions: characters some position takes, in order, the
// empty places (blanks, the blank character) and the literals left out.
std::string Content(const ParsedMask& p, const std::string& typed) {
    // With "00/00", "12/3_" gives "123": the blank and the "/" that no "0" takes are dropped.
    std::string out;
    for (char c : typed) {
        if (c == ' ' || c == p.blank)
            continue;
        // A character is kept when any position of the mask takes it, wherever that position
        // stands.
        if (std::any_of(p.places.begin(), p.places.end(),
                        [c](const MaskPlace& m) { return !m.literal && Accepts(m.mask, c); }))
            out += c;
    }
    return out;
}

// Literals do not count: "00/00" has four positions.
size_t PositionCount(const ParsedMask& p) {
    return static_cast<size_t>(std::count_if(p.places.begin(), p.places.end(),
                                             [](const MaskPlace& m) { return !m.literal; }));
}
} // namespace

char MaskBlank(const std::string& mask) {
    return ParseMask(mask).blank;
}

// The text is laid over the mask as it stands, each character going to the place it reaches,
// without the trimming that typing gets.
std::string ApplyMask(const std::string& mask, const std::string& typed) {
    return Place(ParseMask(mask), typed);
}

// Typing compacts: what fills positions is taken in order and laid out again, so with "000" the
// keys "12345" give "123".
std::string ApplyTypedMask(const std::string& mask, const std::string& typed) {
    const ParsedMask p = ParseMask(mask);
    std::string content = Content(p, typed);
    // The keys typed once every position was full were not taken.
    content.resize(std::min(content.size(), PositionCount(p)));
    return Place(p, content);
}

// Whether one more key changes the box. With "000": before "12 ", after "12 3" has content "123",
// three positions, so it is taken; after "1234" has four and is refused.
bool MaskTakesKey(const std::string& mask, const std::string& before, const std::string& after) {
    const ParsedMask p = ParseMask(mask);
    const std::string content = Content(p, after);
    if (content.size() > PositionCount(p))
        return false; // every position is full
    for (char c : after)
        if (c != ' ' && c != p.blank &&
            std::none_of(p.places.begin(), p.places.end(), [c](const MaskPlace& m) {
                return m.literal ? m.mask == c : Accepts(m.mask, c);
            }))
            return false; // no position takes it
    // A blank typed fills no position: the key changes nothing.
    return !(after.size() > before.size() && content == Content(p, before));
}

MaskEdit::MaskEdit(Form& f, std::string name, std::string editMask, std::string text)
    : Edit(f, std::move(name), ControlKind::MaskEdit, {}, false), mask_(std::move(editMask)) {
    // The text given at construction is laid over the mask without notifying anyone.
    text_ = ApplyMask(mask_, text);
}

// A text from the program keeps its characters where they land; only the user's typing goes
// through ApplyTypedMask.
void MaskEdit::SetText(std::string t) {
    Edit::SetText(ApplyMask(mask_, t));
}

// The whole typed text is taken at once, compacted and laid out, whereas UserTypeText feeds it key
// by key.
void MaskEdit::UserType(const std::string& typed) {
    Owner().FocusControl(this);
    if (readOnly_)
        return;
    Edit::SetText(ApplyTypedMask(mask_, typed));
}

UserOutcome MaskEdit::UserTypeText(const std::string& text) {
    Owner().FocusControl(this);
    if (readOnly_)
        return UserOutcome::Done;
    if (text.empty()) {
        Edit::SetText(ApplyTypedMask(mask_, "")); // the selection deleted
        return UserOutcome::Done;
    }
    std::string shown = text_;
    bool replaced = false; // the first key taken replaces the selected text
    // Keys are tried one by one against what the box would show: a refused key is dropped and the
    // next is tried against the same text.
    for (char key : text) {
        const std::string after = replaced ? shown + key : std::string(1, key);
        if (!MaskTakesKey(mask_, shown, after))
            continue;
        shown = ApplyTypedMask(mask_, after);
        replaced = true;
    }
    Edit::SetText(shown);
    return UserOutcome::Done;
}

std::optional<std::string> MaskEdit::Property(const std::string& name) const {
    if (name == "mask")
        return mask_;
    return Edit::Property(name);
}

// ---- SpinEdit --------------------------------------------------------------------------

SpinEdit::SpinEdit(Form& f, std::string name) : Control(f, std::move(name), ControlKind::SpinEdit) {
    SetColor(clWindow);
    SetCanFocus(true);
}

// The 64-bit argument lets value_ plus an increment be formed without overflow before the clamp to
// the int range: with no bounds, INT32_MAX plus 1 stays INT32_MAX.
int SpinEdit::Bounded(std::int64_t v) const {
    // Bounds apply only when they differ: equal bounds (0..0 at start) leave any value free.
    if (min_ != max_) {
        // With a minimum above the maximum the maximum wins: with 10 and 5, any value ends as 5.
        v = std::max<std::int64_t>(v, min_);
        v = std::min<std::int64_t>(v, max_);
    }
    v = std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX);
    return static_cast<int>(v);
}

// A value that is equal after bounding changes nothing and fires no OnChange.
void SpinEdit::SetValue(int v) {
    const int b = Bounded(v);
    if (b == value_)
        return;
    value_ = b;
    Changed();
    if (OnChange)
        OnChange();
}

void SpinEdit::SetMinValue(int v) {
    min_ = v;
    Changed();
}
void SpinEdit::SetMaxValue(int v) {
    max_ = v;
    Changed();
}
void SpinEdit::SetIncrement(int v) {
    increment_ = v;
    Changed();
}
// Unlike Bounded, equal bounds apply here: with 0..0 a value of 7 becomes 0. Returns the value
// before the change, or nullopt when nothing changed.
std::optional<int> SpinEdit::BringWithinBounds() {
    // The early return keeps std::clamp away from a minimum above the maximum, which it does not
    // allow.
    if (min_ > max_)
        return std::nullopt;
    const int v = std::clamp(value_, min_, max_);
    if (v == value_)
        return std::nullopt;
    const int before = value_;
    value_ = v;
    Changed();
    if (OnChange)
        OnChange();
    return before;
}

std::string SpinEdit::Text() const {
    return std::to_string(value_);
}

std::optional<std::string> SpinEdit::Property(const std::string& name) const {
    if (name == "value")
        return std::to_string(value_);
    if (name == "min")
        return std::to_string(min_);
    if (name == "max")
        return std::to_string(max_);
    if (name == "increment")
        return std::to_string(increment_);
    return Control::Property(name);
}

void SpinEdit::UserSpinUp() {
    Owner().FocusControl(this);
    // A step past a bound stops at it: 8 plus 5 with a maximum of 10 gives 10.
    SetValue(Bounded(static_cast<std::int64_t>(value_) + increment_));
}
void SpinEdit::UserSpinDown() {
    Owner().FocusControl(this);
    SetValue(Bounded(static_cast<std::int64_t>(value_) - increment_));
}
void SpinEdit::UserSetValue(int v) {
    Owner().FocusControl(this);
    SetValue(v);
}

// Text that TryStrToInt does not read as an int is Refused, with neither the value nor the focus
// changed.
UserOutcome SpinEdit::UserTypeText(const std::string& text) {
    std::int32_t v = 0;
    if (!text::TryStrToInt(text, v))
        return UserOutcome::Refused;
    UserSetValue(v);
    return UserOutcome::Done;
}

// ---- lists -----------------------------------------------------------------------------

ListControl::ListControl(Form& f, std::string name, ControlKind kind)
    : Control(f, std::move(name), kind) {}

// A new list drops the selection to -1; AddItem keeps it.
void ListControl::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    itemIndex_ = -1;
    Changed();
}
void ListControl::AddItem(std::string item) {
    items_.push_back(std::move(item));
    Changed();
}
void ListControl::ClearItems() {
    SetItems({});
}
// An index outside -1..size-1 becomes -1, none selected; observers are told even when the index is
// unchanged.
void ListControl::SetItemIndex(int i) {
    if (i < -1 || i >= static_cast<int>(items_.size()))
        i = -1;
    itemIndex_ = i;
    Changed();
}
int ListControl::IndexOf(const std::string& item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}
std::optional<std::string> ListControl::Property(const std::string& name) const {
    if (name == "itemindex")
        return std::to_string(itemIndex_);
    if (name == "items")
        return Joined(items_);
    return Control::Property(name);
}

ComboBox::ComboBox(Form& f, std::string name, bool dropDownList)
    : ListControl(f, std::move(name), ControlKind::ComboBox), dropDownList_(dropDownList) {
    SetColor(clWindow);
    SetCanFocus(true);
}

// A drop-down list has no free text: it shows the selected item, or "" with none.
std::string ComboBox::Text() const {
    if (dropDownList_)
        return itemIndex_ >= 0 ? items_[static_cast<size_t>(itemIndex_)] : std::string();
    return text_;
}

// Text set by the program fires no OnChange; in a drop-down list a text that is not an item
// selects nothing.
void ComboBox::SetText(std::string t) {
    if (dropDownList_) {
        SetItemIndex(IndexOf(t));
        return;
    }
    // A free text selects the first equal item, or -1 when none matches.
    text_ = std::move(t);
    itemIndex_ = IndexOf(text_);
    Changed();
}

bool ComboBox::UserChoose(int index) {
    return UserChoose([index](const std::vector<std::string>&) { return index; });
}

bool ComboBox::UserChoose(const std::string& item) {
    return UserChoose([&item](const std::vector<std::string>& items) {
        auto it = std::find(items.begin(), items.end(), item);
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    });
}

// pick gets the items as they are after opening and answers an index; one out of range closes the
// list and reports false.
bool ComboBox::UserChoose(const std::function<int(const std::vector<std::string>&)>& pick) {
    // Opening the list may fill it anew: the user picks from what the list shows then.
    UserOpen();
    const int index = pick(items_);
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        UserCloseUp();
        return false;
    }
    return UserPick(index);
}

void ComboBox::UserOpen() {
    Owner().FocusControl(this);
    if (OnDropDown)
        OnDropDown();
}

// Picking the selected item again changes nothing but still closes up; a new one sets index and
// text, notifies, then runs OnChange, and OnCloseUp comes last.
bool ComboBox::UserPick(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        UserCloseUp();
        return false;
    }
    if (index != itemIndex_) {
        itemIndex_ = index;
        text_ = items_[static_cast<size_t>(index)];
        Changed();
        if (OnChange)
            OnChange();
    }
    UserCloseUp();
    return true;
}

void ComboBox::UserCloseUp() {
    if (OnCloseUp)
        OnCloseUp();
}

// A drop-down without a choice: OnDropDown then OnCloseUp, with the selection unchanged.
void ComboBox::UserDropDown() {
    UserOpen();
    UserCloseUp();
}

// A drop-down list takes the focus but no typing. Typed text replaces the text and selects the
// first equal item; OnChange runs on every call, same text or not.
void ComboBox::UserType(const std::string& text) {
    Owner().FocusControl(this);
    if (dropDownList_)
        return;
    text_ = text;
    itemIndex_ = IndexOf(text_);
    Changed();
    if (OnChange)
        OnChange();
}

UserOutcome ComboBox::UserTypeText(const std::string& text) {
    UserType(text);
    return UserOutcome::Done;
}

UserOutcome ComboBox::UserChooseItem(const ItemName& item) {
    // The list may be filled as it opens: the item is looked up then.
    const bool found = item.index ? UserChoose(*item.index) : UserChoose(item.text);
    return found ? UserOutcome::Done : UserOutcome::NoSuchItem;
}

UserOutcome ComboBox::UserDropDownList() {
    UserDropDown();
    return UserOutcome::Done;
}

RadioGroup::RadioGroup(Form& f, std::string name, std::string caption,
                       std::vector<std::string> items, int columns)
    : ListControl(f, std::move(name), ControlKind::RadioGroup), columns_(columns) {
    SetCaption(std::move(caption));
    items_ = std::move(items);
    SetCanFocus(true);
}

std::string RadioGroup::Text() const {
    return itemIndex_ >= 0 ? items_[static_cast<size_t>(itemIndex_)] : std::string();
}

// Choosing the selected button again takes the focus but runs no OnClick.
void RadioGroup::UserChoose(int index) {
    Owner().FocusControl(this);
    if (index == itemIndex_)
        return;
    SetItemIndex(index);
    if (OnClick)
        OnClick();
}

// ChooseAmong checks the item first, so only an existing button reaches UserChoose.
UserOutcome RadioGroup::UserChooseItem(const ItemName& item) {
    return ChooseAmong(item, Items(), [this](int i) { UserChoose(i); });
}

CheckBox::CheckBox(Form& f, std::string name, std::string caption)
    : Control(f, std::move(name), ControlKind::CheckBox) {
    SetCaption(std::move(caption));
    SetCanFocus(true);
}

// OnClick runs on every change of state, made by the program or the user, and not when the state
// stays.
void CheckBox::SetChecked(bool v) {
    if (v == checked_)
        return;
    checked_ = v;
    Changed();
    if (OnClick)
        OnClick();
}

std::optional<std::string> CheckBox::Property(const std::string& name) const {
    if (name == "checked")
        return Bool(checked_);
    return Control::Property(name);
}

void CheckBox::UserSetChecked(bool v) {
    Owner().FocusControl(this);
    SetChecked(v);
}

UserOutcome CheckBox::UserTick(bool checked) {
    UserSetChecked(checked);
    return UserOutcome::Done;
}

// ---- Gauge, Image, StatusBar, Memo, ListView ----------------------------------------------

Gauge::Gauge(Form& f, std::string name) : Control(f, std::move(name), ControlKind::Gauge) {}

// The progress is held within min_..max_: with 0..100, 150 becomes 100.
void Gauge::SetProgress(int v) {
    progress_ = std::clamp(v, min_, max_);
    Changed();
}
// The share of the way from min_ to max_, truncated: 0..200 at 50 gives "25%", 0..3 at 1 gives
// "33%", and an empty or inverted span gives "0%". The 64-bit arithmetic keeps the span and the
// product by 100 from overflowing int.
std::string Gauge::Text() const {
    const long long span = static_cast<long long>(max_) - min_;
    const long long pct = span > 0 ? (static_cast<long long>(progress_) - min_) * 100 / span : 0;
    return std::to_string(pct) + "%";
}
std::optional<std::string> Gauge::Property(const std::string& name) const {
    if (name == "position" || name == "value")
        return std::to_string(progress_);
    if (name == "min")
        return std::to_string(min_);
    if (name == "max")
        return std::to_string(max_);
    return Control::Property(name);
}

Image::Image(Form& f, std::string name) : Control(f, std::move(name), ControlKind::Image) {}

// ResolvePath turns the program's name into a path before the read; if the read throws, the
// picture and its observers are left as they were.
void Image::LoadFromFile(const std::string& fileName) {
    // Read through once, so that a pipe or a device under the picture's name is refused
    // here instead of holding up the window that would draw it.
    ReadRegularFileOrThrow(Owner().App().ResolvePath(fileName), fileName);
    // The picture keeps the name as the program gave it, not the resolved path.
    picture_ = fileName;
    Changed();
}
// The name is stored without the file being touched.
void Image::SetPicture(std::string fileName) {
    picture_ = std::move(fileName);
    Changed();
}

void Image::Clear() {
    picture_.clear();
    Changed();
}
std::optional<std::string> Image::Property(const std::string& name) const {
    if (name == "picture")
        return picture_;
    return Control::Property(name);
}

// A negative count gives no panels.
StatusBar::StatusBar(Form& f, std::string name, int panels)
    : Control(f, std::move(name), ControlKind::StatusBar),
      panels_(static_cast<size_t>(std::max(panels, 0))) {}
// A negative index is ignored; an index past the end grows the bar with empty panels between, so
// setting 3 on a bar of one panel makes four.
void StatusBar::SetPanelText(int i, std::string text) {
    if (i < 0)
        return;
    if (static_cast<size_t>(i) >= panels_.size())
        panels_.resize(static_cast<size_t>(i) + 1);
    panels_[static_cast<size_t>(i)] = std::move(text);
    Changed();
}
// The first panel is the text; the simple text counts only when there are no panels.
std::string StatusBar::Text() const {
    return panels_.empty() ? simpleText_ : panels_.front();
}

std::optional<std::string> StatusBar::Property(const std::string& name) const {
    if (name == "items")
        return Joined(panels_);
    return Control::Property(name);
}
void StatusBar::SetSimpleText(std::string t) {
    simpleText_ = std::move(t);
    Changed();
}

Memo::Memo(Form& f, std::string name) : Control(f, std::move(name), ControlKind::Memo) {
    SetColor(clWindow);
    SetCanFocus(true);
}
// Setting text puts the caret at the start. The same text with the caret already at 0 and nothing
// selected is a no-op; the same text elsewhere resets the caret and notifies, but OnChange runs
// only when the text differs.
void Memo::SetText(std::string t) {
    if (t == text_ && selStart_ == 0 && selLength_ == 0)
        return;
    const bool changed = t != text_;
    text_ = std::move(t);
    selStart_ = 0;
    selLength_ = 0;
    Changed();
    if (changed && OnChange)
        OnChange();
}
// The lines are returned as copies, so they stay valid when text_ changes later.
std::vector<std::string> Memo::Lines() const {
    const auto views = text::SplitLines(text_);
    return {views.begin(), views.end()};
}
// Typing marks the memo modified and puts the caret after the last character, counted in
// MemoLength's units.
void Memo::UserType(const std::string& text) {
    Owner().FocusControl(this);
    if (readOnly_)
        return;
    modified_ = true;
    const bool changed = text != text_;
    text_ = text;
    selStart_ = MemoLength(text_);
    selLength_ = 0;
    Changed();
    if (changed && OnChange)
        OnChange();
}

UserOutcome Memo::UserTypeText(const std::string& text) {
    UserType(text);
    return UserOutcome::Done;
}

// A selection made by the program is told to the observers; the user's own, through UserSelect, is
// not.
void Memo::SetSelection(std::size_t start, std::size_t length) {
    selStart_ = start;
    selLength_ = length;
    Changed();
}

void Memo::UserSelect(std::size_t start, std::size_t length) {
    // The view already shows it: nothing to tell (a view told now could be told a caret
    // that the text it holds does not have yet: the widget moves the caret before it
    // reports the keys that moved it).
    selStart_ = start;
    selLength_ = length;
}

void Memo::SetFont(std::string font) {
    font_ = std::move(font);
    Changed();
}

std::optional<std::string> Memo::Property(const std::string& name) const {
    if (name == "selstart")
        return std::to_string(selStart_);
    if (name == "sellength")
        return std::to_string(selLength_);
    if (name == "font")
        return font_;
    if (name == "readonly")
        return Bool(readOnly_);
    return Control::Property(name);
}

// Counts the positions that selStart_ is measured in: a line break of CR, LF or CR LF is one, a
// code point at or above U+10000 is two (a UTF-16 surrogate pair), any other code point one.
// "a\r\nb" is 3, and "é" is one although it takes two bytes.
std::size_t MemoLength(std::string_view text) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            ++units;
            continue;
        }
        char32_t c = 0;
        if (!text::DecodeUtf8(text, i, c)) {
            ++i; // a byte that is not UTF-8 shows as one replacement character
            ++units;
            continue;
        }
        units += c >= 0x10000 ? 2 : 1;
    }
    return units;
}

// ---- menus -------------------------------------------------------------------------------

MenuItem::MenuItem(Form& f, std::string name, std::string caption, std::string shortCut)
    : Control(f, std::move(name), ControlKind::MenuItem), shortCut_(std::move(shortCut)) {
    SetCaption(std::move(caption));
}

void MenuItem::SetShortCut(std::string s) {
    shortCut_ = std::move(s);
    Changed();
}

// The item becomes a child of this one; when this item already hangs in a menu, the new one and
// its children are adopted at once, so the menu hears of their changes.
void MenuItem::Add(MenuItem& item) {
    item.parent_ = this;
    items_.push_back(&item);
    if (menu_)
        menu_->Adopt(item);
    Changed();
}

// A separator is a null entry: Property shows it as "-", and the menu walks skip it.
void MenuItem::AddSeparator() {
    items_.push_back(nullptr);
    Changed();
}

void MenuItem::Click() {
    if (OnClick)
        OnClick();
}

// Only an item without sub-items runs its click; one with sub-items does nothing here.
void MenuItem::UserClick() {
    if (items_.empty())
        Click();
}

std::optional<std::string> MenuItem::Property(const std::string& name) const {
    if (name == "shortcut")
        return shortCut_;
    if (name == "items") {
        std::vector<std::string> captions;
        for (const MenuItem* item : items_)
            captions.push_back(item ? item->Caption() : "-");
        return Joined(captions);
    }
    return Control::Property(name);
}

MainMenu::MainMenu(Form& f, std::string name)
    : Control(f, std::move(name), ControlKind::MainMenu) {}

// Adopt also reaches the items that were added to the menu before it.
void MainMenu::Add(MenuItem& menu) {
    items_.push_back(&menu);
    Adopt(menu);
    Changed();
}

// Each adopted item reports its changes as changes of the whole menu; the walk goes down through
// the sub-items, skipping separators.
void MainMenu::Adopt(MenuItem& item) {
    item.menu_ = this;
    item.Observe([this] { Changed(); });
    for (MenuItem* child : item.items_)
        if (child)
            Adopt(*child);
}

// Searches depth first in menu order and returns the first match: with File[Open, Save] and
// Edit[Copy] the order is File, Open, Save, Edit, Copy. An empty shortcut matches nothing, so
// items without one are never found.
MenuItem* MainMenu::ShortCutOwner(const std::string& shortCut) const {
    if (shortCut.empty())
        return nullptr;
    // The stack is filled reversed, so the first menu is popped first.
    std::vector<MenuItem*> pending(items_.rbegin(), items_.rend());
    while (!pending.empty()) {
        MenuItem* item = pending.back();
        pending.pop_back();
        if (!item)
            continue;
        if (item->ShortCut() == shortCut)
            return item;
        // Children go on the stack reversed, so they are visited before the next sibling, in their
        // own order.
        pending.insert(pending.end(), item->Items().rbegin(), item->Items().rend());
    }
    return nullptr;
}

// Top-level entries come only from Add, which takes a reference, so none is a separator.
std::optional<std::string> MainMenu::Property(const std::string& name) const {
    if (name == "items") {
        std::vector<std::string> captions;
        for (const MenuItem* item : items_)
            captions.push_back(item->Caption());
        return Joined(captions);
    }
    return Control::Property(name);
}

ListView::ListView(Form& f, std::string name) : Control(f, std::move(name), ControlKind::ListView) {
    SetColor(clWindow);
    SetCanFocus(true);
}
// New rows clear the selection; AddRow keeps it.
void ListView::SetRows(std::vector<std::vector<std::string>> rows) {
    rows_ = std::move(rows);
    selected_ = -1;
    Changed();
}
void ListView::AddRow(std::vector<std::string> row) {
    rows_.push_back(std::move(row));
    Changed();
}
void ListView::ClearRows() {
    SetRows({});
}
// A row out of range selects none (-1).
void ListView::SetSelected(int i) {
    selected_ = (i >= 0 && i < static_cast<int>(rows_.size())) ? i : -1;
    Changed();
}
// The first cell of the selected row; no selection or an empty row gives "".
std::string ListView::Text() const {
    if (selected_ < 0 || rows_[static_cast<size_t>(selected_)].empty())
        return {};
    return rows_[static_cast<size_t>(selected_)][0];
}
// OnChange runs after every selection by the user, the same row included.
void ListView::UserSelect(int row) {
    Owner().FocusControl(this);
    SetSelected(row);
    if (OnChange)
        OnChange();
}

// Rows are named by their first cell, an empty row by "", so a text picks the first row with that
// caption.
UserOutcome ListView::UserChooseItem(const ItemName& item) {
    std::vector<std::string> captions;
    for (const auto& r : rows_)
        captions.push_back(r.empty() ? std::string() : r[0]);
    return ChooseAmong(item, captions, [this](int i) { UserSelect(i); });
}

// ---- PageControl, TabSheet ------------------------------------------------------------------

PageControl::PageControl(Form& f, std::string name)
    : Control(f, std::move(name), ControlKind::PageControl) {}

TabSheet* PageControl::ActivePage() const {
    return active_ >= 0 && active_ < static_cast<int>(pages_.size())
               ? pages_[static_cast<size_t>(active_)]
               : nullptr;
}

// An index out of range or equal to the active one changes nothing and runs no handler.
void PageControl::SetActivePageIndex(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size()) || index == active_)
        return;
    TabSheet* before = ActivePage();
    // active_ changes before the focus check, so Showing already answers for the new page.
    active_ = index;
    // A control left on a page that goes behind loses the focus with it.
    if (Control* focused = Owner().ActiveControl(); focused && !focused->Showing())
        Owner().FocusControl(nullptr);
    // The page left is told before the page shown, then the observers, then OnChange.
    if (before)
        before->PageChanged();
    ActivePage()->PageChanged();
    Changed();
    if (OnChange)
        OnChange();
}

void PageControl::SetActivePage(TabSheet& page) {
    SetActivePageIndex(page.PageIndex());
}

std::string PageControl::Text() const {
    const TabSheet* page = ActivePage();
    return page ? page->Caption() : std::string();
}

std::optional<std::string> PageControl::Property(const std::string& name) const {
    if (name == "itemindex")
        return std::to_string(active_);
    if (name == "items") {
        std::string s;
        for (size_t i = 0; i < pages_.size(); ++i)
            s += (i ? "|" : "") + pages_[i]->Caption();
        return s;
    }
    return Control::Property(name);
}

// An index out of range throws; a disabled page is simply not chosen.
void PageControl::UserChoose(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size()))
        throw Error("Le pagine '" + Name() + "' non hanno la pagina " + std::to_string(index) +
                    ".");
    if (pages_[static_cast<size_t>(index)]->Enabled())
        SetActivePageIndex(index);
}

UserOutcome PageControl::UserChooseItem(const ItemName& item) {
    std::vector<std::string> captions;
    for (const TabSheet* page : pages_)
        captions.push_back(page->Caption());
    return ChooseAmong(item, captions, [this](int i) { UserChoose(i); });
}

// A sheet belongs to the form of its PageControl and takes it as parent, so Showing follows it;
// pages take indexes in the order they are built.
TabSheet::TabSheet(PageControl& pages, std::string name, std::string caption)
    : Control(pages.Owner(), std::move(name), ControlKind::TabSheet), pages_(&pages) {
    SetCaption(std::move(caption));
    SetParent(&pages);
    pages.pages_.push_back(this);
}

// The sheet's place among its control's pages; the constructor added it, so it is always found.
int TabSheet::PageIndex() const {
    const auto& all = pages_->Pages();
    return static_cast<int>(std::find(all.begin(), all.end(), this) - all.begin());
}

// A page behind another does not show, even when it and its control are visible.
bool TabSheet::Showing() const {
    return Active() && Control::Showing();
}

std::optional<std::string> TabSheet::Property(const std::string& name) const {
    // What the user sees: a page behind another is not visible.
    if (name == "visible")
        return Showing() ? "true" : "false";
    return Control::Property(name);
}

// The click goes through the PageControl's choice, so clicking a disabled tab leaves the active
// page as it is.
void TabSheet::UserClick() {
    pages_->UserChoose(PageIndex());
}

} // namespace velcaro::ui
