#pragma once
// Data-aware controls: they follow a data source of the store, show the current record
// (or the records of the cursor) and write back through the cursor.
#include "platform/store/Table.h"
#include "platform/ui/Controls.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velcaro::ui {

// Judges a number typed for a field before it is written (a catalogue's range): throws
// velcaro::Error with the user's message. No value: the box was left empty.
using NumberCheck = std::function<void(const store::Field&, std::optional<double>)>;

// Whether the focus goes to the window's cancel button: what was typed is given up with the
// edit, not written first (a refused text would keep the user from cancelling).
bool GoesToCancel(const Control* target);

// Writes a text typed by the user into a field, whole or not at all: a number is read under
// the regional settings (thousands separators included, as the boxes show them), checked,
// then written; a text that is no number, or a number the check refuses, throws and leaves
// the field as it was. An empty box clears the field, or writes 0 in a required field that
// shows 0 as nothing ("#,#").
void WriteTypedText(store::Field& field, const std::string& typed, const NumberCheck& check);

// Follows one data source for a control; detaches itself when destroyed.
class DataLink {
public:
    DataLink() = default;
    ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;
    void Connect(store::DataSource* ds, store::DataSource::Listener listener);
    store::DataSource* Source() const { return ds_; }
    store::Table* DataSet() const { return ds_ ? ds_->DataSet() : nullptr; }
    bool Active() const;

private:
    store::DataSource* ds_ = nullptr;
    int id_ = 0;
    store::DataSetState shownState_ = store::DataSetState::Inactive;
};

// A field of the current record (dbe…). Shows the field's display text.
class DBEdit : public Control {
public:
    DBEdit(Form& f, std::string name, store::DataSource* ds, std::string dataField,
           bool readOnly = false);
    const std::string& DataField() const { return field_; }
    std::string Text() const override;
    // From the program: the box shows this text until the cursor's record or the field
    // changes again (the field itself is not written).
    void SetText(std::string text);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    std::optional<std::string> Property(const std::string& name) const override;
    // Typing puts the cursor into editing; the box holds what was typed, and the field takes
    // it whole when the box is left, the record is written or another record is moved to
    // (UserCommit), never key by key.
    void UserType(const std::string& text);
    UserOutcome UserTypeText(const std::string& text) override;
    // Writes what was typed (WriteTypedText). Refused, it throws: the box keeps the text as
    // typed for correction and the field its value, until a good value is typed or the edit
    // is cancelled.
    void UserCommit();
    bool HasTyped() const { return typed_.has_value(); }
    void BeforeExit(const Control* target) override;

    NotifyEvent OnChange;
    // The check of a number before it is written (none: any number the field holds).
    NumberCheck CheckNumber;

private:
    DataLink link_;
    std::string field_;
    bool readOnly_;
    std::optional<std::string> shown_;
    std::optional<std::string> typed_;
};

// A memo bound to a field.
class DBMemo : public Control {
public:
    DBMemo(Form& f, std::string name, store::DataSource* ds, std::string dataField);
    std::string Text() const override;
    // The field takes the text with its line breaks as the program writes them, a single
    // "\r" each, however the keyboard or the toolkit gave them ("\r\n", "\n").
    void UserType(const std::string& text);
    UserOutcome UserTypeText(const std::string& text) override;

private:
    DataLink link_;
    std::string field_;
};

struct GridColumn {
    GridColumn(std::string fieldName, std::string columnTitle = {}, int pixels = 64,
               std::vector<std::string> picks = {})
        : field(std::move(fieldName)), title(std::move(columnTitle)), width(pixels),
          pickList(std::move(picks)) {}
    std::string field;
    std::string title;
    int width = 64;                    // pixels
    std::vector<std::string> pickList; // offered by the cell's editor when the grid edits
};

// The records of a cursor as rows (dbg…). The current record is the selected row; the
// selected column is where typing goes when the grid is not read-only.
class DBGrid : public Control {
public:
    DBGrid(Form& f, std::string name, store::DataSource* ds, std::vector<GridColumn> columns);
    const std::vector<GridColumn>& Columns() const { return columns_; }
    store::DataSource* Source() const { return link_.Source(); }
    // Display texts of every row (calculated fields computed per row), in cursor order.
    std::vector<std::vector<std::string>> Rows() const;
    // The rows a view shows, read as it shows them: how many, and the texts of some.
    int RowCount() const;
    std::vector<std::vector<std::string>> RowsAt(int first, int count) const;
    int CurrentRow() const;            // 0-based, -1 when empty or closed
    std::string Text() const override; // the current row's cells joined with "|"
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int column);
    // Whether a cell of the column takes typing (an editing grid, a stored field that is not
    // the record number).
    bool ColumnEditable(int column) const;
    std::optional<std::string> Property(const std::string& name) const override;
    // Clicks the N-th row (1-based): one move of the cursor.
    void UserClickRow(int row);
    // Clicks the cell of a column on the current row.
    void UserSelectColumn(int column);
    // Types into the selected cell: the cursor goes into editing and the cell holds the
    // text; the field takes it whole when the cell is left (another column, the grid left,
    // the record written or moved: UserCommit), as a data edit does. A read-only grid, or a
    // cell that takes no typing, ignores it.
    void UserType(const std::string& text);
    UserOutcome UserTypeText(const std::string& text) override;
    UserOutcome UserChooseItem(const ItemName& item) override; // a column, by its title
    // Writes the typed cell; refused, it throws and the cell keeps what was typed.
    void UserCommit();
    // The typed cell is given up (Esc in its editor): it shows its field again.
    void UserUndoTyping();
    // The column of the cell typed in and not yet written, with its text.
    std::optional<std::pair<int, std::string>> Typed() const;
    void BeforeExit(const Control* target) override;

    // The check of a number before it is written (none: any number the field holds).
    NumberCheck CheckNumber;

private:
    void ShowTyped(std::vector<std::string>& row) const;
    DataLink link_;
    std::vector<GridColumn> columns_;
    bool readOnly_ = false;
    int selectedIndex_ = 0;
    std::optional<std::pair<int, std::string>> typed_;
};

enum class NavButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
const char* NavButtonName(NavButton b);

class DBNavigator : public Control {
public:
    DBNavigator(Form& f, std::string name, store::DataSource* ds);
    store::DataSource* Source() const { return link_.Source(); }
    bool ButtonVisible(NavButton b) const;
    void SetVisibleButtons(std::vector<NavButton> buttons);
    bool ButtonEnabled(NavButton b) const; // follows the cursor's state and position
    std::vector<std::string> Hints() const { return hints_; }
    void SetHints(std::vector<std::string> hints);
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool v) { confirmDelete_ = v; }
    void UserPress(NavButton b);

    std::function<void(NavButton&)> BeforeAction;
    std::function<void(NavButton)> OnClick;

private:
    DataLink link_;
    std::vector<NavButton> visible_;
    std::vector<std::string> hints_;
    bool confirmDelete_ = true;
};

// A lookup list over a cursor (dblcb…): its items are ListField of the cursor's records;
// choosing one moves the cursor to the record whose KeyField matches.
class DBLookupComboBox : public Control {
public:
    DBLookupComboBox(Form& f, std::string name, store::DataSource* listSource, std::string keyField,
                     std::string listField, std::vector<std::string> shownFields = {});
    const std::string& KeyField() const { return keyField_; }
    const std::string& ListField() const { return listField_; }
    const std::vector<std::string>& ShownFields() const { return shownFields_; }
    store::DataSource* ListSource() const { return link_.Source(); }
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int px) { dropDownWidth_ = px; }
    // The key values of the list, in cursor order.
    std::vector<std::string> Items() const;
    // Rows of the open list (every shown field), for the view.
    std::vector<std::vector<std::string>> ListRows() const;
    // The key, then the shown fields, of every record, in one pass over the cursor.
    std::vector<std::vector<std::string>> KeyedRows() const;
    // The same for the rows a view shows: `count` records from position `first`. A long
    // list is read this way, a block at a time, never whole.
    std::vector<std::vector<std::string>> KeyedRowsAt(int first, int count) const;
    // How many records the list offers (the cursor's range).
    int RowCount() const;
    // The same, counting no further than `limit`.
    int RowCountAtMost(int limit) const;
    // The position of the first record whose key is `key`, -1 when none.
    int IndexOfKey(const std::string& key) const;
    const std::string& KeyValue() const { return keyValue_; }
    void SetKeyValue(std::string v); // from the program; no events
    // The list field of the record whose key is chosen, as the closed box shows it (the key
    // itself when the list field is the key); empty when no record in the list has that key.
    std::string Text() const override;
    std::optional<std::string> Property(const std::string& name) const override;
    // Opens the list, moves the cursor to the chosen record (a locate: scroll events even
    // when it is already there), the box takes the choice (OnClick when the key changed),
    // the list closes (OnCloseUp).
    void UserChoose(int index);
    void UserChoose(const std::string& keyValue);
    void UserDropDown();
    // The steps of UserChoose one by one, as a real list takes them.
    void UserOpen();
    void UserPick(int index);
    void UserCloseUp();
    UserOutcome UserChooseItem(const ItemName& item) override;
    UserOutcome UserDropDownList() override;

    NotifyEvent OnDropDown;
    NotifyEvent OnCloseUp;

private:
    DataLink link_;
    std::string keyField_;
    std::string listField_;
    std::vector<std::string> shownFields_;
    std::string keyValue_;
    int dropDownWidth_ = 0;
};

// A drop-down list bound to a field (dbcb…): its items are fixed (a family list), its
// text is the field of the current record. With free text the user may also type a value
// that is not among the items; without it the value can only be picked.
class DBComboBox : public ListControl {
public:
    DBComboBox(Form& f, std::string name, store::DataSource* ds, std::string dataField,
               bool freeText = false);
    const std::string& DataField() const { return field_; }
    bool FreeText() const { return freeText_; }
    std::string Text() const override;
    // "readonly": true for a pick-only list.
    std::optional<std::string> Property(const std::string& name) const override;
    void UserChoose(int index);
    // Typing into a free-text list: the cursor goes into editing and the field takes the
    // text. Throws for a pick-only list.
    void UserType(const std::string& text);
    UserOutcome UserTypeText(const std::string& text) override; // free-text lists only
    UserOutcome UserChooseItem(const ItemName& item) override;

    NotifyEvent OnChange;

private:
    DataLink link_;
    std::string field_;
    bool freeText_;
};

class DBRadioGroup : public ListControl {
public:
    DBRadioGroup(Form& f, std::string name, std::string caption, store::DataSource* ds,
                 std::string dataField, std::vector<std::string> items,
                 std::vector<std::string> values, int columns = 1);
    int Columns() const { return columns_; }
    std::string Text() const override;
    void UserChoose(int index);
    UserOutcome UserChooseItem(const ItemName& item) override;

private:
    void Follow();
    DataLink link_;
    std::string field_;
    std::vector<std::string> values_;
    int columns_;
};

} // namespace velcaro::ui
