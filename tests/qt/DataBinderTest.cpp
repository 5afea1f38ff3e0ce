/*
 * Checks data-aware controls bound to Qt widgets over a store::Table. Cursor makes a fresh
 * database with a Pallet table of three records and leaves the table on the first. DataForm puts
 * one data control of each kind on a DataSource over that table, and the fixture binds it to a
 * widget tree with the same names. The tests check that widgets follow the cursor, that user input
 * reaches the fields or moves the cursor, and when edits are written. Separate tests cover grids
 * and lookup lists reading only the rows on show, and free-text family lists.
 */
#include "QtTestSupport.h"

#include "platform/Error.h"
#include "platform/qt/Binder.h"
#include "platform/qt/CursorRowsModel.h"
#include "platform/store/Database.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velcaro::qt {
namespace {

// ID is AutoInc and the only field of the primary index. The tests rely on records coming back in
// the order they were added: EUR, IND, PL1, then any rows inserted later.
store::TableDef PalletDef() {
    store::TableDef t;
    t.name = "Pallet";
    t.fields = {{"ID", store::FieldType::AutoInc, 0, false},
                {"Codice", store::FieldType::String, 8, true},
                {"Descrizione", store::FieldType::String, 30, false},
                {"Famiglia", store::FieldType::String, 20, false},
                {"Portata", store::FieldType::Integer, 0, false},
                {"NeedPallet", store::FieldType::String, 2, false},
                {"NOTE", store::FieldType::Memo, 0, false}};
    t.primary = store::IndexDef{"", {{"ID", false}}, false, true};
    return t;
}

struct Cursor {
    explicit Cursor(const std::string& dir) {
        const std::string path = dir + "/prova.db";
        {
            auto created = store::Database::Create(path);
            for (const auto& sql : store::CreateTableSql(PalletDef()))
                created->Exec(sql);
        }
        db = store::Database::Open(path);
        table = std::make_unique<store::Table>(db, "Pallet.DB", PalletDef());
        table->Open();
        const struct {
            const char* codice;
            const char* descrizione;
            const char* famiglia;
            int portata;
        } rows[] = {{"EUR", "Europallet", "LEGNO", 1500},
                    {"IND", "Industriale", "LEGNO", 1200},
                    {"PL1", "Plastica leggero", "PLASTICA", 800}};
        // Each record is appended, filled and posted. NOTE stays empty, and NeedPallet is "S" on
        // all three.
        for (const auto& r : rows) {
            table->Append();
            table->FieldByName("Codice").SetAsString(r.codice);
            table->FieldByName("Descrizione").SetAsString(r.descrizione);
            table->FieldByName("Famiglia").SetAsString(r.famiglia);
            table->FieldByName("Portata").SetAsInteger(r.portata);
            table->FieldByName("NeedPallet").SetAsString("S");
            table->Post();
        }
        // The tests start on record 1, EUR with Portata 1500.
        // HalfTypedNumberIsReportedWhenTheBoxIsLeft expects that value to survive.
        table->First();
    }
    // Shared, so that tests can run SQL on the same database and open further tables over it.
    std::shared_ptr<store::Database> db;
    std::unique_ptr<store::Table> table;
};

class DataForm : public ui::Form {
public:
    // dblcbPallet is keyed by Codice and shows Descrizione: the tests read KeyValue "PL1" and the
    // text "Plastica leggero". dbrgNeedPallet maps "Sì" and "No" to the field values "S" and "N".
    DataForm(ui::Application& app, store::DataSource* ds)
        : Form(app, "fTabellaPallet", "Tabella Pallet"),
          dbePortata(*this, "dbePortata", ds, "Portata"),
          dbgPallet(*this, "dbgPallet", ds,
                    {{"Codice", "Codice", 50}, {"Descrizione", "Descrizione", 120}}),
          dbnPallet(*this, "dbnPallet", ds),
          dblcbPallet(*this, "dblcbPallet", ds, "Codice", "Descrizione", {"Codice", "Descrizione"}),
          dbcbFamiglia(*this, "dbcbFamiglia", ds, "Famiglia"),
          dbrgNeedPallet(*this, "dbrgNeedPallet", "Stivaggio su Pallet", ds, "NeedPallet",
                         {"Sì", "No"}, {"S", "N"}),
          dbmNote(*this, "dbmNote", ds, "NOTE") {
        // The two families used by the three records, so each record's value is an item of the
        // list.
        dbcbFamiglia.SetItems({"LEGNO", "PLASTICA"});
    }
    ui::DBEdit dbePortata;
    ui::DBGrid dbgPallet;
    ui::DBNavigator dbnPallet;
    ui::DBLookupComboBox dblcbPallet;
    ui::DBComboBox dbcbFamiglia;
    ui::DBRadioGroup dbrgNeedPallet;
    ui::DBMemo dbmNote;
};

class DataBinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.SetApplication(&app);
        auto* layout = new QVBoxLayout(window.get());
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
        };
        add(new QLineEdit, "dbePortata");
        add(new QTableView, "dbgPallet");
        // The navigator gets a bare widget; its buttons are found later by the names "dbnPallet_"
        // plus the action.
        add(new QWidget, "dbnPallet");
        add(new QComboBox, "dblcbPallet");
        add(new QComboBox, "dbcbFamiglia");
        add(new QGroupBox, "dbrgNeedPallet");
        add(new QPlainTextEdit, "dbmNote");
        binder = Bind(form, window.get());
    }
    store::Table& T() { return *cursor.table; }
    template <class W> W* Widget(const ui::Control& c) {
        return qobject_cast<W*>(binder->WidgetOf(c));
    }
    void ShowActive() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QToolButton* NavButton(const char* name) {
        // Returns null for a button that is not shown, as "insert" is once the visible buttons are
        // limited.
        return window->findChild<QToolButton*>(QString::fromLatin1("dbnPallet_") + name);
    }

    // The cursor and its source outlive the application, whose forms link to them.
    testing::RecordingHost host;
    std::string dir = testing::FreshDir();
    Cursor cursor{dir};
    store::DataSource ds{cursor.table.get()};
    ui::Application app{host, dir};
    DataForm& form = app.Create<DataForm>(&ds);
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<Binder> binder;
};

TEST_F(DataBinderTest, GridShowsTheRowsAndTheCurrentRecord) {
    auto* grid = Widget<QTableView>(form.dbgPallet);
    ASSERT_NE(grid, nullptr);
    QAbstractItemModel* m = grid->model();
    // The grid counts no records until its window is shown. Once shown, it has 3 rows and the 2
    // columns of the DBGrid definition, the second 120 wide.
    EXPECT_EQ(m->rowCount(), 0) << "a window not shown yet counted its grid's records";
    window->show();
    ASSERT_EQ(m->rowCount(), 3);
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrizione"));
    EXPECT_EQ(m->index(2, 1).data().toString(), QStringLiteral("Plastica leggero"));
    EXPECT_EQ(grid->columnWidth(1), 120);
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Moving the cursor by code must move the grid's current and selected row with it: Last goes
    // to row 2.
    T().Last();
    EXPECT_EQ(grid->currentIndex().row(), 2) << "the grid did not follow the cursor";
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, {}));
}

TEST_F(DataBinderTest, ClickingAGridRowMovesTheCursor) {
    int scrolls = 0;
    T().AfterScroll = [&scrolls](store::Table&) { ++scrolls; };
    window->show();
    auto* grid = Widget<QTableView>(form.dbgPallet);
    // Rows count from 0 and RecNo from 1, so row 1 is record 2. Exactly one AfterScroll must come
    // from this one move, and dbePortata must show the new record's value.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(T().RecNo(), 2);
    EXPECT_EQ(scrolls, 1) << "a click is one move of the cursor";
    EXPECT_EQ(Widget<QLineEdit>(form.dbePortata)->text().toStdString(),
              T().FieldByName("Portata").DisplayText());
}

TEST_F(DataBinderTest, NavigatorButtonsFollowTheCursor) {
    // The five buttons take the hints in order. At the first record "first" is disabled and "next"
    // enabled; after "last" the two swap.
    form.dbnPallet.SetVisibleButtons({ui::NavButton::First, ui::NavButton::Prior,
                                      ui::NavButton::Next, ui::NavButton::Last,
                                      ui::NavButton::Refresh});
    form.dbnPallet.SetHints({"Vai al primo", "Vai al precedente", "Vai al successivo",
                             "Vai all'ultimo", "Aggiorna Q.tà/Contenitore"});
    EXPECT_EQ(binder->PartsOf(form.dbnPallet).size(), 5u);
    ASSERT_NE(NavButton("next"), nullptr);
    EXPECT_EQ(NavButton("insert"), nullptr);
    EXPECT_FALSE(NavButton("first")->isEnabled()) << "at the first record";
    EXPECT_TRUE(NavButton("next")->isEnabled());
    EXPECT_EQ(NavButton("refresh")->toolTip(), QString::fromUtf8("Aggiorna Q.tà/Contenitore"));

    QTest::mouseClick(NavButton("last"), Qt::LeftButton);
    EXPECT_EQ(T().RecNo(), 3);
    EXPECT_TRUE(NavButton("first")->isEnabled());
    EXPECT_FALSE(NavButton("next")->isEnabled());
}

TEST_F(DataBinderTest, NavigatorWithAllButtonsUsesTheDefaultHints) {
    // With no buttons chosen, the navigator shows all 10 with their default hints. "post" stays
    // disabled while the table is browsing.
    EXPECT_EQ(binder->PartsOf(form.dbnPallet).size(), 10u);
    EXPECT_EQ(NavButton("post")->toolTip(), QStringLiteral("Registra modifiche"));
    EXPECT_FALSE(NavButton("post")->isEnabled()) << "nothing is being edited";
}

TEST_F(DataBinderTest, DataEditWritesTheFieldWholeWhenThePostComes) {
    ShowActive();
    auto* edit = Widget<QLineEdit>(form.dbePortata);
    EXPECT_EQ(edit->text().toStdString(), T().FieldByName("Portata").DisplayText());
    const std::int32_t before = T().FieldByName("Portata").AsInteger();
    edit->setFocus(Qt::MouseFocusReason);
    // Selecting all first makes "99" replace "1500". Typing puts the table into Edit but writes
    // nothing, and only the post stores 99 and returns to Browse.
    edit->selectAll();
    QTest::keyClicks(edit, "99");
    EXPECT_EQ(T().FieldByName("Portata").AsInteger(), before) << "written key by key";
    EXPECT_EQ(T().State(), store::DataSetState::Edit);
    EXPECT_TRUE(NavButton("post")->isEnabled()) << "typing did not start editing";
    EXPECT_EQ(edit->text(), QStringLiteral("99"));
    QTest::mouseClick(NavButton("post"), Qt::LeftButton);
    EXPECT_EQ(T().State(), store::DataSetState::Browse);
    EXPECT_EQ(T().FieldByName("Portata").AsInteger(), 99);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(DataBinderTest, HalfTypedNumberIsReportedWhenTheBoxIsLeft) {
    ShowActive();
    auto* edit = Widget<QLineEdit>(form.dbePortata);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    // "-" alone is no number. It raises no box while being typed. Leaving the box raises one
    // Critical box, and the field keeps 1500.
    QTest::keyClicks(edit, "-");
    EXPECT_TRUE(host.boxes.empty()) << "an error box for every key of a number being typed";
    EXPECT_EQ(edit->text(), QStringLiteral("-"));
    Widget<QComboBox>(form.dbcbFamiglia)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(T().FieldByName("Portata").AsInteger(), 1500);
}

TEST_F(DataBinderTest, PostTakesWhatIsTypedInTheFocusedBox) {
    ShowActive();
    auto* edit = Widget<QLineEdit>(form.dbePortata);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    // The post is clicked without leaving the box, so the post itself must take the pending "77".
    QTest::keyClicks(edit, "77");
    QTest::mouseClick(NavButton("post"), Qt::LeftButton);
    EXPECT_EQ(T().FieldByName("Portata").AsInteger(), 77);
    EXPECT_EQ(T().State(), store::DataSetState::Browse);
}

TEST_F(DataBinderTest, ListsAndRadiosFollowTheRecord) {
    // The closed box shows Descrizione while column 0 of its model holds Codice. The open list is
    // a tree view with column 0 hidden and the two listed columns shown.
    auto* lookup = Widget<QComboBox>(form.dblcbPallet);
    EXPECT_EQ(lookup->count(), 3);
    EXPECT_EQ(lookup->itemText(1), QStringLiteral("Industriale"))
        << "closed text is the list field";
    EXPECT_EQ(lookup->model()->index(1, 0).data().toString(), QStringLiteral("IND"));
    auto* list = qobject_cast<QTreeView*>(lookup->view());
    ASSERT_NE(list, nullptr) << "the open list shows no columns";
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_FALSE(list->isColumnHidden(1)) << "Codice not shown";
    EXPECT_FALSE(list->isColumnHidden(2)) << "Descrizione not shown";
    // Picking item 2 moves the cursor to record 3, PL1. Setting a key that matches no record
    // empties the text, and "PL1" is set back for the steps below.
    emit lookup->activated(2);
    EXPECT_EQ(T().RecNo(), 3);
    EXPECT_EQ(form.dblcbPallet.KeyValue(), "PL1");
    EXPECT_EQ(lookup->currentText(), QStringLiteral("Plastica leggero"));
    EXPECT_EQ(form.dblcbPallet.Text(), "Plastica leggero")
        << "the model's text is the closed box's";
    form.dblcbPallet.SetKeyValue("XX");
    EXPECT_EQ(form.dblcbPallet.Text(), "") << "a key not in the list shows nothing";
    form.dblcbPallet.SetKeyValue("PL1");

    auto* family = Widget<QComboBox>(form.dbcbFamiglia);
    EXPECT_EQ(family->currentText(), QStringLiteral("PLASTICA"));
    // The family box follows the record: PLASTICA on PL1, LEGNO after First.
    T().First();
    EXPECT_EQ(family->currentText(), QStringLiteral("LEGNO"));

    const auto radios = binder->PartsOf(form.dbrgNeedPallet);
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_TRUE(radios[0]->isChecked());
    // The click at x 5, mid-height, lands on the radio's indicator. The second item writes "N".
    QTest::mouseClick(radios[1], Qt::LeftButton, {}, QPoint(5, radios[1]->height() / 2));
    EXPECT_EQ(T().FieldByName("NeedPallet").AsString(), "N");
    EXPECT_TRUE(radios[1]->isChecked());
    EXPECT_FALSE(radios[0]->isChecked());

    // Unlike the data edit, the memo's typing reaches the field with no post.
    QTest::keyClicks(Widget<QPlainTextEdit>(form.dbmNote), "ok");
    EXPECT_EQ(T().FieldByName("NOTE").AsString(), "ok");
}

TEST_F(DataBinderTest, ClosedCursorShowsNothing) {
    // Once the table is closed, the grid and the lookup list are empty and "next" is disabled.
    // Clicking it does nothing, not even an error box.
    T().Close();
    EXPECT_EQ(Widget<QTableView>(form.dbgPallet)->model()->rowCount(), 0);
    EXPECT_EQ(Widget<QComboBox>(form.dblcbPallet)->count(), 0);
    EXPECT_FALSE(NavButton("next")->isEnabled());
    QTest::mouseClick(NavButton("next"), Qt::LeftButton); // disabled: no error box either
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(DataBinderTest, AnEditingGridTakesTypingIntoTheSelectedCell) {
    ShowActive();
    auto* grid = Widget<QTableView>(form.dbgPallet);
    // Read-only: a key opens no editor and changes nothing.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 1));
    form.dbgPallet.SetReadOnly(true);
    QTest::keyClick(grid, Qt::Key_X);
    EXPECT_EQ(T().State(), store::DataSetState::Browse);
    EXPECT_EQ(QApplication::focusWidget(), grid) << "an editor opened on a read-only grid";

    form.dbgPallet.SetReadOnly(false);
    grid->setCurrentIndex(grid->model()->index(1, 1));
    EXPECT_EQ(form.dbgPallet.SelectedIndex(), 1) << "the clicked column is the selected one";
    // Key_Q without Shift types "q", so after "uadro" the editor holds "quadro". The table enters
    // Edit at once, but the field is written only when Return closes the cell, and the 20 ms wait
    // lets the grid redraw.
    QTest::keyClick(grid, Qt::Key_Q);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the key opened no editor";
    const std::string before = T().FieldByName("Descrizione").AsString();
    QTest::keyClicks(editor, "uadro");
    EXPECT_EQ(T().State(), store::DataSetState::Edit) << "typing starts an edit, as in a data edit";
    EXPECT_EQ(T().FieldByName("Descrizione").AsString(), before) << "written key by key";
    EXPECT_EQ(T().FieldByName("Codice").AsString(), "IND") << "typed into another record";
    QTest::keyClick(editor, Qt::Key_Return); // the cell is left: the field takes its text
    QTest::qWait(20);                        // the editor closes, then the grid is drawn again
    EXPECT_EQ(T().FieldByName("Descrizione").AsString(), "quadro");
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("quadro"))
        << "the grid shows the record being edited as typed";
    // The record number takes no typing.
    EXPECT_FALSE(form.dbgPallet.ColumnEditable(-1));
    ui::DBGrid numbers(form, "dbgNumeri", &ds, {{"ID", "ID"}});
    numbers.SetReadOnly(false);
    EXPECT_FALSE(numbers.ColumnEditable(0));
}

// A catalogue of any size: the grid asks the cursor for the rows on screen, not for all.
TEST(GridOnDemand, AGridOverManyRecordsReadsOnlyTheRowsItShows) {
    // 20000 rows are added by SQL to the 3 records, giving 20003. Codice runs P1..P20000 from row
    // 3, so row 20002 holds P20000.
    testing::RecordingHost host;
    const std::string dir = testing::FreshDir();
    Cursor cursor{dir};
    cursor.db->Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO Pallet (Codice, Descrizione) SELECT 'P' || i, 'Pallet ' || i FROM n");
    store::Table big(cursor.db, "Pallet.DB", PalletDef());
    int read = 0;
    // The calculated field is added before Open, and each OnCalcFields call counts as a row read.
    // Fewer than 500 reads must fill one screen, and fewer than 500 must page to the last row.
    big.AddCalculatedField("Letto", store::FieldType::Integer);
    big.OnCalcFields = [&read](store::Table&) { ++read; };
    big.Open();
    store::DataSource source(&big);
    ui::Application app(host, dir);
    auto& form = app.Create<ui::Form>("fGrande", "Grande");
    ui::DBGrid grid(form, "dbgGrande", &source,
                    {{"Codice", "Codice"}, {"Descrizione", "Descrizione"}});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QTableView;
    view->setObjectName(QStringLiteral("dbgGrande"));
    layout->addWidget(view);
    // The window's size limits how many rows are on screen.
    window.resize(300, 400);
    auto binder = Bind(form, &window);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(view->model()->rowCount(), 20003);
    EXPECT_LT(read, 500) << "rows read to show one screen";
    read = 0;
    big.Last();
    QApplication::processEvents();
    EXPECT_EQ(view->currentIndex().row(), 20002);
    EXPECT_EQ(view->model()->index(20002, 0).data().toString(), QStringLiteral("P20000"));
    EXPECT_LT(read, 500) << "rows read to page to the last record";
}

// A family list that also takes typed text: what is typed is the field's value; a pick-only
// list takes no typing.
TEST(FamilyListBinding, AFreeTextListTakesTypingIntoItsField) {
    testing::RecordingHost host;
    const std::string dir = testing::FreshDir();
    Cursor cursor{dir};
    store::DataSource source(cursor.table.get());
    ui::Application app(host, dir);
    host.SetApplication(&app);
    auto& form = app.Create<ui::Form>("fFamiglie", "Famiglie");
    // The extra true makes a free-text list. Its combo box is editable and its "readonly" property
    // is "false"; the pick-only list has neither.
    ui::DBComboBox free(form, "dbcbLibera", &source, "Famiglia", true);
    ui::DBComboBox picked(form, "dbcbScelta", &source, "Famiglia");
    free.SetItems({"LEGNO", "PLASTICA"});
    picked.SetItems({"LEGNO", "PLASTICA"});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    for (const char* name : {"dbcbLibera", "dbcbScelta"}) {
        auto* box = new QComboBox;
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
    }
    auto binder = Bind(form, &window);
    auto* freeBox = qobject_cast<QComboBox*>(binder->WidgetOf(free));
    auto* pickedBox = qobject_cast<QComboBox*>(binder->WidgetOf(picked));
    ASSERT_TRUE(freeBox->isEditable());
    EXPECT_FALSE(pickedBox->isEditable());
    EXPECT_EQ(free.Property("readonly"), "false");
    EXPECT_EQ(picked.Property("readonly"), "true");
    window.show();
    QApplication::processEvents();
    freeBox->lineEdit()->selectAll();
    // The typed text puts the table into Edit and goes into the field as typed. The pick-only box
    // shares the field but shows no item for "GABBIA", and UserType on it throws Error.
    QTest::keyClicks(freeBox->lineEdit(), "GABBIA");
    EXPECT_EQ(cursor.table->State(), store::DataSetState::Edit);
    EXPECT_EQ(cursor.table->FieldByName("Famiglia").AsString(), "GABBIA");
    EXPECT_EQ(freeBox->currentText(), QStringLiteral("GABBIA")) << "the typed text stays as typed";
    EXPECT_EQ(pickedBox->currentIndex(), -1) << "a value not in the list is no item of it";
    EXPECT_THROW(picked.UserType("ALLUMINIO"), Error);
}

} // namespace
} // namespace velcaro::qt

namespace velcaro::qt {
namespace {

TEST_F(DataBinderTest, ALongLookupListReadsOnlyTheRowsItShows) {
    // 5000 rows join the three records. Row 3 is Z1, "Pallet 1", so row 4000 holds "Pallet 3998"
    // and row 4500 holds Z4498. Refresh runs through app.Dispatch, as an event handler would.
    cursor.db->Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO Pallet (Codice, Descrizione, Famiglia, Portata, NeedPallet) "
        "SELECT 'Z' || i, 'Pallet ' || i, 'LEGNO', 1000, 'S' FROM n");
    app.Dispatch([&] { T().Refresh(); });
    auto* lookup = Widget<QComboBox>(form.dblcbPallet);
    auto* rows = qobject_cast<CursorRowsModel*>(lookup->model());
    ASSERT_NE(rows, nullptr);
    // Closed, the box counts only its first 1000 rows. A key press counts the list to its end,
    // 5003, and the BlocksRead bounds check that only the blocks needed are read.
    EXPECT_EQ(lookup->count(), 1000) << "the closed box counts only its first rows";
    EXPECT_LE(rows->BlocksRead(), 1) << "only the block of the chosen record is read";
    // A key moves through the whole list: it is counted to its end first.
    lookup->setFocus();
    QTest::keyClick(lookup, Qt::Key_Up);
    EXPECT_EQ(lookup->count(), 5003) << "the count comes from the cursor";
    EXPECT_EQ(lookup->itemText(4000), QStringLiteral("Pallet 3998"));
    EXPECT_LE(rows->BlocksRead(), 2);

    // Picking far down the list moves the cursor there without reading the rest.
    emit lookup->activated(4500);
    EXPECT_EQ(form.dblcbPallet.KeyValue(), "Z4498");
    EXPECT_EQ(T().FieldByName("Codice").AsString(), "Z4498");
    EXPECT_EQ(lookup->currentText(), QStringLiteral("Pallet 4498"));
    EXPECT_LE(rows->BlocksRead(), 3);

    // Open, it is a page of rows that scrolls, not a list as tall as the screen.
    lookup->showPopup();
    QWidget* popup = lookup->view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_LE(popup->height(), 25 * lookup->view()->sizeHintForRow(0));
    lookup->hidePopup();

    // Another range: counted afresh as far as the first rows; the open list counts them all.
    app.Dispatch([&] { T().SetRange({std::int64_t{2}}, {std::int64_t{4002}}); });
    EXPECT_EQ(lookup->count(), 1000);
    QTest::mouseClick(lookup, Qt::LeftButton);
    EXPECT_EQ(lookup->count(), 4001);
    lookup->hidePopup();
}

TEST_F(DataBinderTest, AHandlerShowsItsOutcomeWhenItEndsOrBeforeABox) {
    auto* edit = Widget<QLineEdit>(form.dbePortata);
    const QString before = edit->text();
    QString shownInside, shownUnderTheBox;
    // The hook answers the box in place of a user and records what the edit shows at that moment.
    host.dialogHook = [&](QMessageBox&) {
        shownUnderTheBox = edit->text();
        return ui::DialogButton::OK;
    };
    // Inside the handler, the 50 writes are not shown. Opening a box shows the state reached so
    // far (50), and the handler's end shows the final 77.
    app.Dispatch([&] {
        T().Edit();
        for (int i = 1; i <= 50; ++i)
            T().FieldByName("Portata").SetAsInteger(i);
        shownInside = edit->text();
        app.MessageDlg(ui::DialogKind::Information, "fatto", {ui::DialogButton::OK});
        T().FieldByName("Portata").SetAsInteger(77);
    });
    EXPECT_EQ(shownInside, before) << "the writes are held while the handler runs";
    EXPECT_EQ(shownUnderTheBox, QStringLiteral("50")) << "a box opens over the current state";
    EXPECT_EQ(edit->text(), QStringLiteral("77")) << "the handler's end shows its outcome";

    // Outside any handler a change shows at once.
    T().FieldByName("Portata").SetAsInteger(5);
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
}

} // namespace
} // namespace velcaro::qt
