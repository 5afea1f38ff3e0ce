/*
 * Data-aware form controls (edit box, memo, grid, navigator, lookup list, combo box, radio group)
 * that show and change the current record of a store::Table reached through a DataSource. Each
 * control holds a DataLink, which registers a listener with the source and removes it when
 * reconnected or destroyed; the listener's callbacks mostly call Changed() so the control
 * repaints, and field values are read afresh in Text() or Rows() rather than kept. DBEdit and
 * DBGrid hold typed text in typed_ until a commit callback, leaving the control, or a column
 * change writes it through WriteTypedText. The User* methods act as a user would: focus the
 * control, move a browsing table into Edit, then write the field.
 */
#include "platform/ui/DataControls.h"

#include "platform/Error.h"
#include "platform/text/Conversions.h"
#include "platform/text/FormatFloat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <algorithm>
#include <cmath>

namespace velcaro::ui {

using store::DataSetState;

// ---- DataLink ----------------------------------------------------------------------------

DataLink::~DataLink() {
    // An id_ of 0 means nothing was registered, since Connect stores 0 for a null source.
    if (ds_ && id_)
        ds_->RemoveListener(id_);
}

void DataLink::Connect(store::DataSource* ds, store::DataSource::Listener listener) {
    // A second Connect first drops the earlier registration, so only the newest listener stays on
    // the source.
    if (ds_ && id_)
        ds_->RemoveListener(id_);
    ds_ = ds;
    // The filter below starts from the source's present state, so a first notice that leaves the
    // state unchanged repaints nothing.
    shownState_ = ds_ ? ds_->State() : DataSetState::Inactive;
    // The key state of a range or a key search is over before anything could be shown of it:
    // a control repaints only when the state it shows changes (browsing, editing, closed).
    if (auto stateChanged = std::move(listener.stateChanged)) {
        // The wrapper captures this, which is why the destructor removes the listener before the
        // link goes away.
        listener.stateChanged = [this, stateChanged] {
            const DataSetState now = ds_ ? ds_->State() : DataSetState::Inactive;
            // Example: Browse, then SetKey, then Browse reports nothing, because SetKey is skipped
            // and shownState_ is still Browse; Browse then Edit calls stateChanged once.
            if (now == DataSetState::SetKey || now == shownState_)
                return;
            shownState_ = now;
            stateChanged();
        };
    }
    // With a null source id_ stays 0, so neither the destructor nor a later Connect removes
    // anything.
    id_ = ds_ ? ds_->AddListener(std::move(listener)) : 0;
}

bool DataLink::Active() const {
    // Every control tests this before dereferencing DataSet(), so a missing or closed table reads
    // as empty.
    return DataSet() && DataSet()->Active();
}

namespace {
// State changes and data changes both call changed, whichever field changed, and no commit
// callback is set.
store::DataSource::Listener Repaint(Control* c, std::function<void()> changed) {
    (void)c;
    return {changed, [changed](store::Field*) { changed(); }, {}};
}

// Used where the field must exist and no null check follows, unlike FindField, whose results
// callers test.
store::Field& RequireField(store::Table& t, const std::string& name) {
    return t.FieldByName(name);
}

void StartEditing(store::Table& t) {
    // Only Browse moves into Edit; a table already in Edit or Insert keeps its state.
    if (t.State() == DataSetState::Browse)
        t.Edit();
}

bool Editing(const store::Table& t) {
    // Insert counts too, so typed text can be committed into a new record.
    return t.State() == DataSetState::Edit || t.State() == DataSetState::Insert;
}

// What a control typed into follows: the record shown, its state, and the moment the
// record is written, when what was typed goes into the field.
store::DataSource::Listener TypingListener(std::function<void()> changed,
                                           std::function<void()> forget,
                                           std::function<void()> commit) {
    return {[changed, forget] {
                forget(); // a cancelled edit, a closed cursor: the field's value shows again
                changed();
            },
            [changed, forget](store::Field* field) {
                if (!field)
                    forget(); // another record
                changed();
            },
            std::move(commit)};
}
} // namespace

bool GoesToCancel(const Control* target) {
    // Leaving a control for such a button skips the commit, so cancelling does not first write
    // what was typed.
    return target && target->Kind() == ControlKind::Button &&
           static_cast<const Button*>(target)->Cancel();
}

// Non-numeric fields take the text unchanged. Numeric fields parse it; for an Integer field "1.5"
// fails because floor(1.5) is 1, and "3000000000" fails for being above 2147483647, each with
// ConversionError.
void WriteTypedText(store::Field& field, const std::string& typed, const NumberCheck& check) {
    const store::FieldType type = field.DataType();
    if (type != store::FieldType::Float && type != store::FieldType::Integer) {
        field.SetAsString(typed);
        return;
    }
    std::optional<double> value;
    // Blank text clears the field, unless the field is required and its display format prints zero
    // as nothing; then blank is read back as zero.
    if (!text::Trim(typed).empty()) {
        double v = 0;
        if (type == store::FieldType::Integer) {
            // A whole number within 32 bits, grouped or not.
            if (!text::TryTypedToFloat(typed, v) || std::floor(v) != v || v < -2147483648.0 ||
                v > 2147483647.0)
                throw ConversionError("'" + typed + "' is not a valid integer value");
        } else {
            v = text::TypedToFloat(typed);
        }
        value = v;
    } else if (field.Required() && text::FormatFloat(field.DisplayFormat(), 0.0).empty()) {
        value = 0.0; // what the box shows for zero, typed back
    }
    // The check sees the parsed value, or an empty optional for a clear, before anything is
    // written, so a check that throws leaves the field as it was.
    if (check)
        check(field, value);
    // The int32 cast stays in range because integer text was range-checked above and the blank
    // case gives 0.
    if (!value)
        field.Clear();
    else if (type == store::FieldType::Integer)
        field.SetAsInteger(static_cast<std::int32_t>(*value));
    else
        field.SetAsFloat(*value);
}

// ---- DBEdit ------------------------------------------------------------------------------

DBEdit::DBEdit(Form& f, std::string name, store::DataSource* ds, std::string dataField,
               bool readOnly)
    : Control(f, std::move(name), ControlKind::DBEdit), field_(std::move(dataField)),
      readOnly_(readOnly) {
    SetColor(clWindow);
    SetCanFocus(true);
    // Any data or state notice drops shown_ and fires OnChange; a state change or a move to
    // another record also drops typed_, and the source's commit callback writes the typed text.
    link_.Connect(ds, TypingListener(
                          [this] {
                              shown_.reset();
                              Changed();
                              if (OnChange)
                                  OnChange();
                          },
                          [this] { typed_.reset(); }, [this] { UserCommit(); }));
}

void DBEdit::SetText(std::string text) {
    // shown_ overrides the field's display text until the next notice from the source; typed_
    // still comes first in Text().
    shown_ = std::move(text);
    Changed();
    if (OnChange)
        OnChange();
}

// Order of precedence: typed text, then text set by SetText, then the field's display text;
// inactive or missing field gives "".
std::string DBEdit::Text() const {
    if (typed_)
        return *typed_;
    if (shown_)
        return *shown_;
    if (!link_.Active())
        return {};
    store::Table* t = link_.DataSet();
    store::Field* fld = t->FindField(field_);
    return fld ? fld->DisplayText() : std::string();
}

void DBEdit::SetReadOnly(bool v) {
    readOnly_ = v;
    Changed();
}

std::optional<std::string> DBEdit::Property(const std::string& name) const {
    if (name == "readonly")
        return readOnly_ ? "true" : "false";
    return Control::Property(name);
}

// Focus moves even when the box is read-only or the table inactive, though nothing is typed then.
void DBEdit::UserType(const std::string& text) {
    Owner().FocusControl(this);
    if (readOnly_ || !link_.Active())
        return;
    store::Table& t = *link_.DataSet();
    // The field is looked up before the table enters Edit, so a bad field name fails before any
    // state change.
    RequireField(t, field_);
    StartEditing(t);
    // Dropping shown_ makes the box show the field's display text once the typed text is written.
    shown_.reset();
    // New text replaces any earlier typed text rather than adding to it.
    typed_ = text;
    Changed();
    if (OnChange)
        OnChange();
}

UserOutcome DBEdit::UserTypeText(const std::string& text) {
    UserType(text);
    return UserOutcome::Done;
}

void DBEdit::BeforeExit(const Control* target) {
    // Leaving for any control but a cancel button writes the typed text.
    if (!GoesToCancel(target))
        UserCommit();
}

void DBEdit::UserCommit() {
    if (!typed_)
        return;
    // Text that cannot be written is thrown away and the box shows the field again.
    if (readOnly_ || !link_.Active() || !Editing(*link_.DataSet())) {
        typed_.reset();
        Changed();
        return;
    }
    // Copied because writing the field can notify this control and reset or replace typed_; typed_
    // is cleared only if it still holds this text. If WriteTypedText throws, typed_ stays and the
    // box keeps showing it.
    const std::string typed = *typed_;
    WriteTypedText(RequireField(*link_.DataSet(), field_), typed, CheckNumber);
    // Written: the box shows the field's display text.
    if (typed_ == typed)
        typed_.reset();
    Changed();
}

// ---- DBMemo ------------------------------------------------------------------------------

DBMemo::DBMemo(Form& f, std::string name, store::DataSource* ds, std::string dataField)
    : Control(f, std::move(name), ControlKind::DBMemo), field_(std::move(dataField)) {
    SetColor(clWindow);
    SetCanFocus(true);
    // The memo keeps no typed text: each UserType writes straight into the field, so only repaints
    // are needed.
    link_.Connect(ds, Repaint(this, [this] { Changed(); }));
}

std::string DBMemo::Text() const {
    if (!link_.Active())
        return {};
    store::Field* fld = link_.DataSet()->FindField(field_);
    // AsString, not DisplayText, so the raw stored text with its '\r' line breaks is shown.
    return fld ? fld->AsString() : std::string();
}

void DBMemo::UserType(const std::string& text) {
    Owner().FocusControl(this);
    if (!link_.Active())
        return;
    std::string lines;
    lines.reserve(text.size());
    // Line breaks become '\r': "\r\n" and "\n" each turn into one '\r'; for example "a\r\nb\nc"
    // becomes "a\rb\rc". A lone '\r' stays.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        lines += text[i] == '\n' ? '\r' : text[i];
    }
    store::Table& t = *link_.DataSet();
    StartEditing(t);
    RequireField(t, field_).SetAsString(lines);
}

UserOutcome DBMemo::UserTypeText(const std::string& text) {
    UserType(text);
    return UserOutcome::Done;
}

// ---- DBGrid ------------------------------------------------------------------------------

DBGrid::DBGrid(Form& f, std::string name, store::DataSource* ds, std::vector<GridColumn> columns)
    : Control(f, std::move(name), ControlKind::DBGrid), columns_(std::move(columns)) {
    SetColor(clWindow);
    SetCanFocus(true);
    // Repaints on every notice; a state change or record move drops the typed cell, and the commit
    // callback writes it.
    link_.Connect(ds, TypingListener([this] { Changed(); }, [this] { typed_.reset(); },
                                     [this] { UserCommit(); }));
}

std::optional<std::pair<int, std::string>> DBGrid::Typed() const {
    return typed_;
}

// The current record's row shows what was typed in its cell until the field takes it.
void DBGrid::ShowTyped(std::vector<std::string>& row) const {
    // The column index is range-checked against the row, so a stale index leaves the row as read.
    if (typed_ && typed_->first >= 0 && static_cast<std::size_t>(typed_->first) < row.size())
        row[static_cast<std::size_t>(typed_->first)] = typed_->second;
}

std::vector<std::vector<std::string>> DBGrid::Rows() const {
    if (!link_.Active())
        return {};
    std::vector<std::string> fields;
    for (const GridColumn& c : columns_)
        fields.push_back(c.field);
    auto rows = link_.DataSet()->RowsDisplayText(fields);
    // The current row is found as RecNo() - 1, an index into the rows returned; empty or inactive
    // gives -1 and no overlay.
    if (const int current = CurrentRow(); current >= 0 && current < static_cast<int>(rows.size()))
        ShowTyped(rows[static_cast<std::size_t>(current)]);
    return rows;
}

int DBGrid::RowCount() const {
    if (!link_.Active())
        return 0;
    return link_.DataSet()->RecordCount();
}

std::vector<std::vector<std::string>> DBGrid::RowsAt(int first, int count) const {
    if (!link_.Active() || count <= 0 || first < 0)
        return {};
    std::vector<std::string> fields;
    for (const GridColumn& c : columns_)
        fields.push_back(c.field);
    auto rows = link_.DataSet()->RowsDisplayTextAt(fields, first, count);
    // Example: first 20, count 10, current 23 overlays rows[3]; a current row of 19 or 30 lies
    // outside the page and nothing is overlaid.
    if (const int current = CurrentRow();
        current >= first && current - first < static_cast<int>(rows.size()))
        ShowTyped(rows[static_cast<std::size_t>(current - first)]);
    return rows;
}

void DBGrid::SetReadOnly(bool v) {
    readOnly_ = v;
    Changed();
}

void DBGrid::SetSelectedIndex(int column) {
    // Out-of-range or unchanged columns are ignored with no repaint; UserSelectColumn throws for
    // out of range instead.
    if (column < 0 || column >= static_cast<int>(columns_.size()) || column == selectedIndex_)
        return;
    selectedIndex_ = column;
    Changed();
}

bool DBGrid::ColumnEditable(int column) const {
    if (readOnly_ || column < 0 || column >= static_cast<int>(columns_.size()) || !link_.Active())
        return false;
    const store::Field* fld =
        link_.DataSet()->FindField(columns_[static_cast<size_t>(column)].field);
    // Calculated and AutoInc fields take no typing; a column whose field is missing is not
    // editable either.
    return fld && !fld->Calculated() && fld->DataType() != store::FieldType::AutoInc;
}

std::optional<std::string> DBGrid::Property(const std::string& name) const {
    if (name == "readonly")
        return readOnly_ ? "true" : "false";
    if (name == "itemindex")
        return std::to_string(selectedIndex_);
    if (name == "items") {
        // Titles joined by '|', an empty title falling back to the field name: a column titled
        // "Name" and an untitled field "qty" give "Name|qty".
        std::string s;
        for (size_t i = 0; i < columns_.size(); ++i)
            s += (i ? "|" : "") +
                 (columns_[i].title.empty() ? columns_[i].field : columns_[i].title);
        return s;
    }
    return Control::Property(name);
}

void DBGrid::UserSelectColumn(int column) {
    Owner().FocusControl(this);
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        throw Error("La griglia '" + Name() + "' non ha la colonna " + std::to_string(column) +
                    ".");
    // The commit writes into the column stored with the typed text; reselecting the same column
    // keeps the text pending.
    if (column != selectedIndex_)
        UserCommit(); // the cell left takes what was typed in it
    SetSelectedIndex(column);
}

void DBGrid::UserType(const std::string& text) {
    Owner().FocusControl(this);
    // A read-only grid, an inactive table or a calculated or AutoInc column takes no text, though
    // focus still moves.
    if (!ColumnEditable(selectedIndex_))
        return;
    store::Table& t = *link_.DataSet();
    RequireField(t, columns_[static_cast<size_t>(selectedIndex_)].field);
    StartEditing(t);
    // The column is stored with the text, so a later column change still commits into the column
    // where it was typed.
    typed_ = std::make_pair(selectedIndex_, text);
    Changed();
}

void DBGrid::BeforeExit(const Control* target) {
    if (!GoesToCancel(target))
        UserCommit();
}

void DBGrid::UserCommit() {
    if (!typed_)
        return;
    const auto typed = *typed_;
    // Rechecked at commit, since the read-only flag or the table's state may differ from when the
    // text was typed.
    if (!ColumnEditable(typed.first) || !Editing(*link_.DataSet())) {
        typed_.reset();
        Changed();
        return;
    }
    WriteTypedText(RequireField(*link_.DataSet(), columns_[static_cast<size_t>(typed.first)].field),
                   typed.second, CheckNumber);
    if (typed_ == typed)
        typed_.reset();
    Changed();
}

void DBGrid::UserUndoTyping() {
    // Discards the typed text without writing it; the table stays in whatever state typing put it
    // in.
    if (typed_) {
        typed_.reset();
        Changed();
    }
}

UserOutcome DBGrid::UserTypeText(const std::string& text) {
    UserType(text);
    return UserOutcome::Done;
}

UserOutcome DBGrid::UserChooseItem(const ItemName& item) {
    // A grid's item is a column: its cell on the current row is clicked.
    std::vector<std::string> titles;
    // Same title fallback as the "items" property, so names match what that property lists.
    for (const GridColumn& col : columns_)
        titles.push_back(col.title.empty() ? col.field : col.title);
    return ChooseAmong(item, titles, [this](int i) { UserSelectColumn(i); });
}

int DBGrid::CurrentRow() const {
    // Zero-based: RecNo 1 is row 0.
    if (!link_.Active() || link_.DataSet()->IsEmpty())
        return -1;
    return link_.DataSet()->RecNo() - 1;
}

std::string DBGrid::Text() const {
    if (!link_.Active() || link_.DataSet()->IsEmpty())
        return {};
    std::string s;
    // Cells of the current record joined by '|', the typed cell overlaid; a missing field leaves
    // its cell empty but keeps the separator.
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (i)
            s += '|';
        store::Field* fld = link_.DataSet()->FindField(columns_[i].field);
        if (typed_ && typed_->first == static_cast<int>(i))
            s += typed_->second;
        else if (fld)
            s += fld->DisplayText();
    }
    return s;
}

void DBGrid::UserClickRow(int row) {
    Owner().FocusControl(this);
    if (!link_.Active())
        return;
    store::Table& t = *link_.DataSet();
    // Rows are 1-based like RecNo.
    if (row < 1 || row > t.RecordCount())
        throw Error("La griglia non mostra la riga " + std::to_string(row) + ".");
    // Moves relatively: at RecNo 5, clicking row 2 calls MoveBy(-3); clicking the current row does
    // not move.
    const int distance = row - t.RecNo();
    if (distance != 0)
        t.MoveBy(distance);
}

// ---- DBNavigator -------------------------------------------------------------------------

const char* NavButtonName(NavButton b) {
    switch (b) {
    case NavButton::First:
        return "first";
    case NavButton::Prior:
        return "prior";
    case NavButton::Next:
        return "next";
    case NavButton::Last:
        return "last";
    case NavButton::Insert:
        return "insert";
    case NavButton::Delete:
        return "delete";
    case NavButton::Edit:
        return "edit";
    case NavButton::Post:
        return "post";
    case NavButton::Cancel:
        return "cancel";
    case NavButton::Refresh:
        return "refresh";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

// All ten buttons start visible, with ten hints listed in the same button order.
DBNavigator::DBNavigator(Form& f, std::string name, store::DataSource* ds)
    : Control(f, std::move(name), ControlKind::DBNavigator),
      visible_{NavButton::First,  NavButton::Prior,  NavButton::Next, NavButton::Last,
               NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
               NavButton::Cancel, NavButton::Refresh},
      hints_{"Primo record",      "Record precedente", "Record successivo", "Ultimo record",
             "Inserisci record",  "Elimina record",    "Modifica record",   "Registra modifiche",
             "Annulla modifiche", "Aggiorna dati"} {
    link_.Connect(ds, Repaint(this, [this] { Changed(); }));
}

bool DBNavigator::ButtonVisible(NavButton b) const {
    // Linear search; the order of visible_ does not matter here.
    return std::find(visible_.begin(), visible_.end(), b) != visible_.end();
}

void DBNavigator::SetVisibleButtons(std::vector<NavButton> buttons) {
    visible_ = std::move(buttons);
    Changed();
}

void DBNavigator::SetHints(std::vector<std::string> hints) {
    hints_ = std::move(hints);
    Changed();
}

bool DBNavigator::ButtonEnabled(NavButton b) const {
    // A disabled control, a hidden button or an inactive table disables every button.
    if (!Enabled() || !ButtonVisible(b) || !link_.Active())
        return false;
    const store::Table& t = *link_.DataSet();
    const bool editing = t.State() == DataSetState::Edit || t.State() == DataSetState::Insert;
    switch (b) {
    case NavButton::First:
    case NavButton::Prior:
        return !t.Bof() && !t.IsEmpty();
    case NavButton::Next:
    case NavButton::Last:
        return !t.Eof() && !t.IsEmpty();
    case NavButton::Insert:
        return true;
    case NavButton::Delete:
        // Delete stays enabled on an empty table while editing, for example while inserting the
        // first record.
        return !t.IsEmpty() || editing;
    case NavButton::Edit:
        return !editing && !t.IsEmpty();
    case NavButton::Post:
    case NavButton::Cancel:
        return editing;
    case NavButton::Refresh:
        return true;
    }
    return false;
}

void DBNavigator::UserPress(NavButton b) {
    // Only visibility and an active table are checked here, not ButtonEnabled.
    if (!ButtonVisible(b))
        throw Error(std::string("Il navigatore non ha il pulsante '") + NavButtonName(b) + "'.");
    if (!link_.Active())
        throw Error("Operazione non possibile: la tabella è chiusa.");
    // BeforeAction runs before the table is touched; if it throws, neither the action nor OnClick
    // happens.
    if (BeforeAction)
        BeforeAction(b);
    store::Table& t = *link_.DataSet();
    switch (b) {
    case NavButton::First:
        t.First();
        break;
    case NavButton::Prior:
        t.Prior();
        break;
    case NavButton::Next:
        t.Next();
        break;
    case NavButton::Last:
        t.Last();
        break;
    case NavButton::Insert:
        t.Insert();
        break;
    case NavButton::Delete:
        // With confirmDelete_ off the record is deleted at once; otherwise only OK deletes, and
        // OnClick fires either way.
        if (!confirmDelete_ ||
            Owner().App().MessageDlg(DialogKind::Confirmation, "Eliminare il record?",
                                     {DialogButton::OK, DialogButton::Cancel}) == DialogButton::OK)
            t.Delete();
        break;
    case NavButton::Edit:
        t.Edit();
        break;
    case NavButton::Post:
        t.Post();
        break;
    case NavButton::Cancel:
        t.Cancel();
        break;
    case NavButton::Refresh:
        t.Refresh();
        break;
    }
    if (OnClick)
        OnClick(b);
}

// ---- DBLookupComboBox -----------------------------------------------------------------------

DBLookupComboBox::DBLookupComboBox(Form& f, std::string name, store::DataSource* listSource,
                                   std::string keyField, std::string listField,
                                   std::vector<std::string> shownFields)
    : Control(f, std::move(name), ControlKind::DBLookupComboBox), keyField_(std::move(keyField)),
      listField_(std::move(listField)), shownFields_(std::move(shownFields)) {
    // With no shown fields, the list field alone is shown.
    if (shownFields_.empty())
        shownFields_ = {listField_};
    SetColor(clWindow);
    SetCanFocus(true);
    // The link follows the list source, not the record whose key is chosen; keyValue_ is kept
    // here.
    link_.Connect(listSource, Repaint(this, [this] { Changed(); }));
}

std::vector<std::string> DBLookupComboBox::Items() const {
    std::vector<std::string> items;
    if (!link_.Active())
        return items;
    // Each item is the key field's display text of one row, in row order.
    for (auto& row : link_.DataSet()->RowsDisplayText({keyField_}))
        items.push_back(row.empty() ? std::string() : row[0]);
    return items;
}

std::vector<std::vector<std::string>> DBLookupComboBox::ListRows() const {
    if (!link_.Active())
        return {};
    return link_.DataSet()->RowsDisplayText(shownFields_);
}

std::vector<std::vector<std::string>> DBLookupComboBox::KeyedRows() const {
    if (!link_.Active())
        return {};
    // Key first, then shown fields: key "id" with shown {"name", "city"} gives rows of [id, name,
    // city].
    std::vector<std::string> fields{keyField_};
    fields.insert(fields.end(), shownFields_.begin(), shownFields_.end());
    return link_.DataSet()->RowsDisplayText(fields);
}

std::vector<std::vector<std::string>> DBLookupComboBox::KeyedRowsAt(int first, int count) const {
    if (!link_.Active())
        return {};
    std::vector<std::string> fields{keyField_};
    fields.insert(fields.end(), shownFields_.begin(), shownFields_.end());
    return link_.DataSet()->RowsDisplayTextAt(fields, first, count);
}

int DBLookupComboBox::RowCount() const {
    return link_.Active() ? link_.DataSet()->RecordCount() : 0;
}

int DBLookupComboBox::RowCountAtMost(int limit) const {
    return link_.Active() ? link_.DataSet()->RecordCountAtMost(limit) : 0;
}

int DBLookupComboBox::IndexOfKey(const std::string& key) const {
    // An empty key is never found.
    if (!link_.Active() || key.empty())
        return -1;
    try {
        // Fast path: the store locates the key, then the row's display text must equal the key
        // exactly.
        const int found = link_.DataSet()->PositionOfValue(keyField_, store::Value{key});
        // The stored value must show as the key itself (a figure stored as 12.0 is listed as
        // its display text, which is what the box compares).
        if (found >= 0) {
            const auto row = link_.DataSet()->RowsDisplayTextAt({keyField_}, found, 1);
            if (!row.empty() && !row[0].empty() && row[0][0] == key)
                return found;
        }
    } catch (const ConversionError&) {
        // A key that is no value of the field is in no record.
    }
    // Rare: the display text differs from the stored value; look through the list.
    const auto items = Items();
    const auto it = std::find(items.begin(), items.end(), key);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

std::string DBLookupComboBox::Text() const {
    // When the list field is the key field, or no key is set, the key text itself is shown;
    // otherwise the list field of the key's row, or "" if the key is not listed.
    if (listField_ == keyField_ || keyValue_.empty())
        return keyValue_;
    const int at = IndexOfKey(keyValue_);
    if (at < 0)
        return {};
    const auto row = link_.DataSet()->RowsDisplayTextAt({listField_}, at, 1);
    return row.empty() || row[0].empty() ? std::string() : row[0][0];
}

void DBLookupComboBox::SetKeyValue(std::string v) {
    keyValue_ = std::move(v);
    Changed();
}

std::optional<std::string> DBLookupComboBox::Property(const std::string& name) const {
    if (name == "items") {
        std::string s;
        const auto items = Items();
        for (size_t i = 0; i < items.size(); ++i)
            s += (i ? "|" : "") + items[i];
        return s;
    }
    if (name == "itemindex") {
        const auto items = Items();
        // First row whose key text equals keyValue_, else -1.
        auto it = std::find(items.begin(), items.end(), keyValue_);
        return std::to_string(it == items.end() ? -1 : static_cast<int>(it - items.begin()));
    }
    return Control::Property(name);
}

void DBLookupComboBox::UserChoose(int index) {
    // Out-of-range index throws; otherwise the list opens (OnDropDown), the row is picked, and the
    // list closes.
    if (index < 0 || index >= RowCount())
        throw Error("La lista '" + Name() + "' non ha l'elemento " + std::to_string(index) + ".");
    UserOpen();
    UserPick(index);
}

void DBLookupComboBox::UserOpen() {
    Owner().FocusControl(this);
    if (OnDropDown)
        OnDropDown();
}

void DBLookupComboBox::UserPick(int index) {
    // A negative index picks nothing, but the list still closes.
    const auto picked =
        index >= 0 ? KeyedRowsAt(index, 1) : std::vector<std::vector<std::string>>{};
    if (!picked.empty() && !picked[0].empty()) {
        // Picking an entry moves the cursor to the record picked, even when another record
        // has the same key text (two containers with one description); the box takes the
        // choice, then the list closes.
        const std::string chosen = picked[0][0];
        // The cursor moves even when the key is unchanged; OnClick fires only when the key text
        // changes.
        link_.DataSet()->LocatePosition(index);
        if (chosen != keyValue_) {
            keyValue_ = chosen;
            Changed();
            if (OnClick)
                OnClick();
        }
    }
    UserCloseUp();
}

void DBLookupComboBox::UserCloseUp() {
    if (OnCloseUp)
        OnCloseUp();
}

UserOutcome DBLookupComboBox::UserChooseItem(const ItemName& item) {
    // Its records are read here, as the list opens: a store error is the program's own. A
    // place needs no texts read.
    if (item.index) {
        // A place out of range returns NoSuchItem instead of throwing; named items are looked up
        // among the key texts.
        if (*item.index < 0 || *item.index >= RowCount())
            return UserOutcome::NoSuchItem;
        UserChoose(*item.index);
        return UserOutcome::Done;
    }
    return ChooseAmong(item, Items(), [this](int i) { UserChoose(i); });
}

UserOutcome DBLookupComboBox::UserDropDownList() {
    UserDropDown();
    return UserOutcome::Done;
}

void DBLookupComboBox::UserChoose(const std::string& keyValue) {
    // Throws when no row shows this key.
    const int index = IndexOfKey(keyValue);
    if (index < 0)
        throw Error("La lista '" + Name() + "' non contiene \"" + keyValue + "\".");
    UserChoose(index);
}

void DBLookupComboBox::UserDropDown() {
    // Opens and closes without picking, so keyValue_ and the cursor stay as they were.
    UserOpen();
    UserCloseUp();
}

// ---- DBComboBox, DBRadioGroup ---------------------------------------------------------------

DBComboBox::DBComboBox(Form& f, std::string name, store::DataSource* ds, std::string dataField,
                       bool freeText)
    : ListControl(f, std::move(name), ControlKind::DBComboBox), field_(std::move(dataField)),
      freeText_(freeText) {
    SetColor(clWindow);
    SetCanFocus(true);
    link_.Connect(ds, Repaint(this, [this] { Changed(); }));
}

std::string DBComboBox::Text() const {
    if (!link_.Active())
        return {};
    store::Field* fld = link_.DataSet()->FindField(field_);
    // AsString, not DisplayText, so the box shows the stored text.
    return fld ? fld->AsString() : std::string();
}

std::optional<std::string> DBComboBox::Property(const std::string& name) const {
    // A list that takes no free text reports itself read-only.
    if (name == "readonly")
        return freeText_ ? "false" : "true";
    return ListControl::Property(name);
}

void DBComboBox::UserType(const std::string& text) {
    Owner().FocusControl(this);
    // Callers going through UserTypeText get Refused instead of this throw.
    if (!freeText_)
        throw Error("La lista '" + Name() + "' accetta solo una scelta fra le sue voci.");
    if (!link_.Active())
        return;
    store::Table& t = *link_.DataSet();
    StartEditing(t);
    RequireField(t, field_).SetAsString(text);
    if (OnChange)
        OnChange();
}

UserOutcome DBComboBox::UserTypeText(const std::string& text) {
    if (!freeText_)
        return UserOutcome::Refused;
    UserType(text);
    return UserOutcome::Done;
}

UserOutcome DBComboBox::UserChooseItem(const ItemName& item) {
    return ChooseAmong(item, Items(), [this](int i) { UserChoose(i); });
}

void DBComboBox::UserChoose(int index) {
    Owner().FocusControl(this);
    // Unlike the lookup list, an out-of-range index is silently ignored here, with focus already
    // moved.
    if (index < 0 || index >= static_cast<int>(items_.size()) || !link_.Active())
        return;
    store::Table& t = *link_.DataSet();
    StartEditing(t);
    RequireField(t, field_).SetAsString(items_[static_cast<size_t>(index)]);
    if (OnChange)
        OnChange();
}

DBRadioGroup::DBRadioGroup(Form& f, std::string name, std::string caption, store::DataSource* ds,
                           std::string dataField, std::vector<std::string> items,
                           std::vector<std::string> values, int columns)
    : ListControl(f, std::move(name), ControlKind::DBRadioGroup), field_(std::move(dataField)),
      values_(std::move(values)), columns_(columns) {
    SetCaption(std::move(caption));
    items_ = std::move(items);
    // Without separate values, each item's caption is what gets stored.
    if (values_.empty())
        values_ = items_;
    SetCanFocus(true);
    link_.Connect(ds, Repaint(this, [this] { Follow(); }));
    // Reads the current record at once instead of waiting for the first notice.
    Follow(); // a cursor already open shows its record at once
}

void DBRadioGroup::Follow() {
    // Index of the field's text among values_: values {"M", "F"} with field "F" give 1; no match,
    // missing field or inactive table give -1.
    int index = -1;
    if (link_.Active()) {
        if (store::Field* fld = link_.DataSet()->FindField(field_)) {
            auto it = std::find(values_.begin(), values_.end(), fld->AsString());
            if (it != values_.end())
                index = static_cast<int>(it - values_.begin());
        }
    }
    itemIndex_ = index;
    Changed();
}

std::string DBRadioGroup::Text() const {
    // Shows the item caption, not the stored value.
    return itemIndex_ >= 0 ? items_[static_cast<size_t>(itemIndex_)] : std::string();
}

void DBRadioGroup::UserChoose(int index) {
    Owner().FocusControl(this);
    // itemIndex_ is not set here; only Follow sets it.
    if (index < 0 || index >= static_cast<int>(values_.size()) || !link_.Active())
        return;
    store::Table& t = *link_.DataSet();
    StartEditing(t);
    RequireField(t, field_).SetAsString(values_[static_cast<size_t>(index)]);
    if (OnClick)
        OnClick();
}

UserOutcome DBRadioGroup::UserChooseItem(const ItemName& item) {
    return ChooseAmong(item, Items(), [this](int i) { UserChoose(i); });
}

} // namespace velcaro::ui
