/*
 * Tests the table cursor over a store file. Each fixture test starts from the five containers of
 * kCatalogue appended to Contenitori.DB, with the cursor on the first record in primary order. The
 * tests cover ranges under case-sensitive and case-insensitive indexes, the Bof and Eof flags, and
 * bookmarks. They also cover deletes and appends made through other cursors on the same database,
 * and edit, post and cancel. Further tests read grid rows without moving the cursor, and check
 * failed posts, read-only databases and posts inside a caller's transaction. The two plain tests
 * at the end build their own files to check index order after emptying and append order with no
 * index.
 */
#include "StoreTestSupport.h"

#include "platform/Error.h"

namespace velcaro::store::testing {
namespace {

// Codes and families mix upper and lower case so that an index's case rule shows in the results.
// For example, k3's family "Cassa di Legno" equals "cassa di legno" only under an index that
// ignores case. The first two sizes are the ones GridRows multiplies into Area (g1: 600 × 400 =
// 240000).
const Container kCatalogue[] = {
    {"K1", "CASSA di LEGNO", "Cassa 1200", 1200, 800, 975, 20},
    {"g1", "GABBIA", "Gabbia piccola", 600, 400, 300, 5},
    {"K2", "CASSA di LEGNO", "Cassa 800", 800, 600, 500, 15},
    {"k3", "Cassa di Legno", "Cassa mista", 1000, 1000, 1000, 18},
    {"G2", "GABBIA", "Gabbia grande", 1200, 1000, 800, 9},
};

// Fixture that builds the cursor t on the base fixture's db. Other tests open extra Table objects
// on the same db to act as other cursors.
class CursorTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Created only after StoreTest::SetUp, which provides db.
        t = std::make_unique<Table>(db, "Contenitori.DB", ContainersDef());
        t->Open();
        for (const auto& c : kCatalogue)
            AppendContainer(*t, c);
        // Returns to K1, the first record in primary order. Tests such as
        // EofAndBofFollowTheClassicLoop expect Bof to be true from the start.
        t->First();
    }
    // Reads a field of the current record as text, Descrizione unless another is named.
    std::string Current(const char* field = "Descrizione") {
        return t->FieldByName(field).AsString();
    }
    std::unique_ptr<Table> t;
};

// A range whose low and high keys are equal keeps exactly the records whose index key equals that
// value, compared by the index's case rule. Each row's fault text says what a failed expectation
// would mean.
TEST_F(CursorTest, KeyRangeFollowsTheCaseRuleOfTheIndex) {
    struct Row {
        const char* fault;
        const char* index;
        const char* key;
        // Equal keys come in ID order. IDs follow append order, so K1 (1), K2 (3), k3 (4).
        std::vector<std::string> codes; // in index order: equal keys by ID
    } rows[] = {
        {"case-insensitive index compares with case",
         "iFamiglia",
         "cassa di legno",
         {"K1", "K2", "k3"}},
        {"case-sensitive index ignores case", "iFamigliaEsatta", "cassa di legno", {}},
        {"case-sensitive index loses exact matches",
         "iFamigliaEsatta",
         "CASSA di LEGNO",
         {"K1", "K2"}},
        {"range on primary index", "", "2", {"g1"}},
    };
    for (const auto& r : rows) {
        t->SetIndexName(r.index);
        // An empty index name selects the primary index. Its key is the numeric ID, so the key is
        // the integer 2, the second appended record g1, not the row's text.
        const Value key = *r.index ? Value{std::string(r.key)} : Value{std::int64_t{2}};
        t->SetRange({key}, {key});
        EXPECT_EQ(Column(*t, "Codice"), r.codes) << r.fault;
        EXPECT_EQ(t->RecordCount(), static_cast<int>(r.codes.size())) << r.fault;
        // Each row must leave the table whole for the next one, which the count of 5 checks.
        t->CancelRange();
        EXPECT_EQ(t->RecordCount(), 5) << r.fault << ": range not cancelled";
    }
}

// Even from the last record, setting a range moves to its first record and reports Bof.
TEST_F(CursorTest, SetRangeLeavesTheCursorOnTheFirstRecordOfTheRange) {
    t->SetIndexName("iFamiglia");
    t->Last();
    t->SetRange({std::string("gabbia")}, {std::string("gabbia")});
    EXPECT_EQ(Current("Codice"), "g1");
    EXPECT_TRUE(t->Bof());
    EXPECT_FALSE(t->Eof());
}

// SetRangeOnIndex sets the index and the range in one call. When the range is refused, the index
// switch has already happened, and the cursor can still be read in the new order.
TEST_F(CursorTest, ARangeSetWithItsIndexIsTheSameAsTheTwoStepsAndARefusedOneLeavesTheIndex) {
    t->Last();
    t->SetRangeOnIndex("iFamiglia", {std::string("cassa di legno")},
                       {std::string("cassa di legno")});
    EXPECT_EQ(t->IndexName(), "iFamiglia");
    EXPECT_EQ(Column(*t, "Codice"), (std::vector<std::string>{"K1", "K2", "k3"}));
    t->CancelRange();
    // Family order compares without case, so "cassa di legno" sorts before "gabbia". Inside a
    // family, records come by ID.
    EXPECT_EQ(Column(*t, "Codice"), (std::vector<std::string>{"K1", "K2", "k3", "g1", "G2"}))
        << "all the records, in family order";
    // Two key values on a one-field index: refused, and the cursor is usable in the new order.
    t->SetIndexName("");
    EXPECT_THROW(t->SetRangeOnIndex("iCodice", {std::string("a"), std::string("b")},
                                    {std::string("a"), std::string("b")}),
                 Error);
    EXPECT_EQ(t->IndexName(), "iCodice");
    // iCodice ignores case: g1 < G2 < K1 < K2 < k3.
    EXPECT_EQ(Column(*t, "Codice"), (std::vector<std::string>{"g1", "G2", "K1", "K2", "k3"}));
}

// Each Table object keeps its own index, range and position. This one names the table
// "Contenitori.db" in a different case and still reaches the same records.
TEST_F(CursorTest, TwoCursorsOnOneTableAreIndependent) {
    Table other(db, "Contenitori.db", ContainersDef());
    other.SetIndexName("iCodice");
    other.Open();
    // On iCodice, which ignores case, "G1".."g2" covers g1 and G2.
    other.SetRange({std::string("G1")}, {std::string("g2")});
    ASSERT_EQ(Column(other, "Codice"), (std::vector<std::string>{"g1", "G2"}));
    other.First();

    t->Last(); // primary order: G2
    EXPECT_EQ(Current("Codice"), "G2");
    EXPECT_EQ(other.FieldByName("Codice").AsString(), "g1") << "moved with the other cursor";
    EXPECT_EQ(t->RecordCount(), 5) << "range shared between cursors";
    EXPECT_EQ(t->IndexName(), "");

    // G15 falls inside other's range. Other's count stays at 2 until it refreshes.
    AppendContainer(*t, {"G15", "GABBIA", "Gabbia media", 900, 700, 600, 7});
    EXPECT_EQ(other.RecordCount(), 2) << "sees a new record before refreshing";
    other.Refresh();
    EXPECT_EQ(other.FieldByName("Codice").AsString(), "g1") << "refresh lost the position";
    // After Refresh, other keeps g1 as its current record. G15 sorts between g1 and G2 because
    // "g15" < "g2" as text.
    EXPECT_EQ(Column(other, "Codice"), (std::vector<std::string>{"g1", "G15", "G2"}));
}

// RecNo is the 1-based place in the current order. K2 is 4th of g1 G2 K1 K2 k3. A1, appended by
// another cursor, sorts first, so after Refresh K2 is 5th of 6.
TEST_F(CursorTest, RefreshKeepsTheCurrentRecordWhenOthersArriveBeforeIt) {
    t->SetIndexName("iCodice"); // g1 G2 K1 K2 k3
    ASSERT_TRUE(t->Locate("Codice", std::string("K2")));
    ASSERT_EQ(t->RecNo(), 4);
    Table other(db, "Contenitori.DB", ContainersDef());
    other.Open();
    AppendContainer(other, {"A1", "GABBIA", "Prima", 1, 1, 1, 1});
    t->Refresh();
    EXPECT_EQ(Current("Codice"), "K2");
    EXPECT_EQ(t->RecNo(), 5);
    EXPECT_EQ(t->RecordCount(), 6);
}

// A bookmark leads back to its record only while the record exists. Returning to a deleted record
// throws an Italian error and leaves the cursor where it was. Bookmark 0 is ignored.
TEST_F(CursorTest, BookmarksReturnToTheRecordUntilItIsDeleted) {
    t->Next();
    const Bookmark mark = t->GetBookmark();
    EXPECT_TRUE(t->BookmarkValid(mark));
    t->Last();
    t->GotoBookmark(mark);
    EXPECT_EQ(Current("Codice"), "g1");
    t->FreeBookmark(mark);

    Table other(db, "Contenitori.DB", ContainersDef());
    other.Open();
    ASSERT_TRUE(other.Locate("Codice", std::string("g1")));
    other.Delete();
    t->Last();
    EXPECT_FALSE(t->BookmarkValid(mark));
    try {
        t->GotoBookmark(mark);
        ADD_FAILURE() << "returned to a deleted record";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Record non trovato nella tabella 'Contenitori.DB'.");
    }
    EXPECT_EQ(Current("Codice"), "G2") << "a failed return moved the cursor";
    t->GotoBookmark(0); // no bookmark: nothing to do
    EXPECT_EQ(Current("Codice"), "G2");
}

// After its own delete, a cursor stands on the next record. The other cursor t skips the deleted
// record while iterating and counts 4, with no Refresh.
TEST_F(CursorTest, RecordDeletedByAnotherCursorDropsOutWhenReached) {
    Table other(db, "Contenitori.DB", ContainersDef());
    other.Open();
    other.Next(); // g1
    other.Delete();
    EXPECT_EQ(other.FieldByName("Codice").AsString(), "K2") << "not on the next record";
    EXPECT_EQ(Column(*t, "Codice"), (std::vector<std::string>{"K1", "K2", "k3", "G2"}));
    EXPECT_EQ(t->RecordCount(), 4);
}

// Prior at the first record keeps Bof and stays on K1. Last sets Eof at once, while Next landing
// on the last record does not; only a further Next does.
TEST_F(CursorTest, EofAndBofFollowTheClassicLoop) {
    EXPECT_TRUE(t->Bof());
    EXPECT_FALSE(t->Eof());
    t->Prior();
    EXPECT_TRUE(t->Bof());
    EXPECT_EQ(Current("Codice"), "K1");
    t->Next();
    EXPECT_FALSE(t->Bof());
    t->Last();
    EXPECT_TRUE(t->Eof()) << "Last must set Eof";
    t->Prior();
    EXPECT_FALSE(t->Eof());
    t->Next();
    EXPECT_FALSE(t->Eof()) << "arriving on the last record is not the end";
    t->Next();
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(Current("Codice"), "G2") << "Next at the end left the last record";
    // MoveBy returns the rows actually moved. From G2, the 5th record, -10 is clipped to -4,
    // reaching K1. +2 then reaches K2 (K1, g1, K2).
    EXPECT_EQ(t->MoveBy(-10), -4);
    EXPECT_TRUE(t->Bof());
    EXPECT_EQ(t->MoveBy(2), 2);
    EXPECT_EQ(Current("Codice"), "K2");

    t->SetIndexName("iFamiglia");
    // A range matching nothing is empty: Bof and Eof together, RecNo 0 and bookmark 0.
    t->SetRange({std::string("nessuna")}, {std::string("nessuna")});
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_TRUE(t->Bof() && t->Eof());
    EXPECT_EQ(t->RecNo(), 0);
    EXPECT_EQ(t->GetBookmark(), 0);
}

// Locate compares text with case and compares numbers as numbers. A miss leaves the cursor where
// it was. An empty Value is expected to match a field with no value. FindKey follows the index's
// case rule, so "K3" finds k3 on iCodice.
TEST_F(CursorTest, LocateIsExactAndFindKeyFollowsTheIndex) {
    EXPECT_TRUE(t->Locate("Descrizione", std::string("Gabbia grande")));
    EXPECT_EQ(Current("Codice"), "G2");
    EXPECT_FALSE(t->Locate("Descrizione", std::string("gabbia grande"))) << "text ignored case";
    EXPECT_EQ(Current("Codice"), "G2") << "a failed locate moved the cursor";
    EXPECT_TRUE(t->Locate("Larghezza", std::int64_t{1000})) << "number compared as text";
    EXPECT_EQ(Current("Codice"), "k3");
    EXPECT_TRUE(t->Locate("Larghezza Utile", Value{})) << "empty value not found";

    t->SetIndexName("iCodice");
    EXPECT_TRUE(t->FindKey({std::string("K3")}));
    EXPECT_EQ(Current("Codice"), "k3");
    EXPECT_FALSE(t->FindKey({std::string("Z9")}));
    EXPECT_EQ(Current("Codice"), "k3");
    t->SetIndexName("");
    // An unknown index name throws and keeps the current record.
    EXPECT_THROW(t->SetIndexName("iNessuno"), Error);
    EXPECT_EQ(Current("Codice"), "k3") << "switching index lost the record";
}

// Delete moves to the following record. Deleting the last one moves to the new last. Deleting from
// an empty table throws an Italian error naming the table.
TEST_F(CursorTest, DeleteMovesToTheNextRecordOrTheLast) {
    t->Next(); // g1
    t->Delete();
    EXPECT_EQ(Current("Codice"), "K2");
    t->Last();
    t->Delete();
    EXPECT_EQ(Current("Codice"), "k3");
    EXPECT_EQ(t->RecordCount(), 3);
    t->EmptyTable();
    EXPECT_TRUE(t->IsEmpty());
    try {
        t->Delete();
        ADD_FAILURE() << "deleted from an empty table";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Impossibile eliminare: la tabella 'Contenitori.DB' è vuota.");
    }
}

// After a delete the cursor says whether anything lies beyond it: the last record of a range
// gone, the cursor on the new last one is at the end (a navigator's Next and Last go off);
// a record deleted in the middle leaves both ends open.
TEST_F(CursorTest, DeletingTheLastRecordOfARangeLeavesTheCursorAtItsEnd) {
    // One delete scenario, rebuilt from the full catalogue each time. eof is the expected Eof flag
    // after the delete.
    struct Case {
        const char* fault;
        bool range;          // the family "cassa di legno": K1, K2, k3; else the table by ID
        bool last;           // delete the last record, else the first
        const char* current; // where the cursor stands after the delete
        bool eof;
    } cases[] = {
        {"last of a range deleted: Next and Last stayed on", true, true, "K2", true},
        {"last of the table deleted", false, true, "k3", true},
        {"first of a range deleted: the end is still ahead", true, false, "K2", false},
    };
    // Each case starts over because the previous case deleted a record.
    for (const Case& c : cases) {
        // Clears the previous case's range before emptying and refilling.
        t->CancelRange();
        t->EmptyTable();
        for (const auto& k : kCatalogue)
            AppendContainer(*t, k);
        // In the family range K1, K2, k3, deleting k3 leaves K2 with Eof set, and deleting K1
        // leaves K2 with Eof clear. By ID, deleting G2 leaves k3 at the end.
        t->SetIndexName(c.range ? "iFamiglia" : "");
        if (c.range)
            t->SetRange({std::string("cassa di legno")}, {std::string("cassa di legno")});
        if (c.last)
            t->Last();
        else
            t->First();
        t->Delete();
        EXPECT_EQ(Current("Codice"), c.current) << c.fault;
        EXPECT_EQ(t->Eof(), c.eof) << c.fault;
        if (c.eof) {
            // At Eof, Next must not move.
            t->Next(); // nothing further: stays where it is
            EXPECT_EQ(Current("Codice"), c.current) << c.fault;
        }
    }
}

// Cancelling an edit restores the stored values. Cancelling an append returns to the record that
// was current before, g1, and adds nothing.
TEST_F(CursorTest, CancelRestoresTheRecordAndTheTable) {
    t->Next();
    t->Edit();
    t->FieldByName("Descrizione").SetAsString("Cambiata");
    t->Cancel();
    EXPECT_EQ(Current(), "Gabbia piccola");
    t->Append();
    t->FieldByName("Codice").SetAsString("NEW");
    t->Cancel();
    EXPECT_EQ(Current("Codice"), "g1") << "cancelled insert did not return";
    EXPECT_EQ(t->RecordCount(), 5);
}

// Moving while in Edit posts the change: the state is back to Browse and Tara 21 is stored.
TEST_F(CursorTest, MovingPostsAModifiedRecord) {
    t->Edit();
    t->FieldByName("Tara").SetAsFloat(21);
    t->Next();
    EXPECT_EQ(t->State(), DataSetState::Browse);
    t->First();
    EXPECT_DOUBLE_EQ(t->FieldByName("Tara").AsFloat(), 21.0);
}

// After a post that changes an index key, the cursor follows the record to its new place. Z1 sorts
// after k3, so RecNo moves from 2 to 5. A post that changes no key keeps the place.
TEST_F(CursorTest, PostStaysOnTheRecordWhereverItsKeyPutsIt) {
    t->SetIndexName("iCodice"); // g1 G2 K1 K2 k3
    ASSERT_TRUE(t->Locate("Codice", std::string("G2")));
    t->Edit();
    t->FieldByName("Codice").SetAsString("Z1");
    t->Post();
    EXPECT_EQ(Current("Codice"), "Z1");
    EXPECT_EQ(t->RecNo(), 5) << "the record kept its old place in the order";
    t->Edit();
    t->FieldByName("Tara").SetAsFloat(99); // not a key: the place stays
    t->Post();
    EXPECT_EQ(t->RecNo(), 5);
    EXPECT_EQ(Column(*t, "Codice"), (std::vector<std::string>{"g1", "K1", "K2", "k3", "Z1"}));
}

// RowsDisplayText reads every row of the range without firing AfterScroll and without touching the
// edit buffer. The edited record's row shows the unposted text. Area is calculated per row: 600 ×
// 400 = 240000 and 1200 × 1000 = 1200000.
TEST_F(CursorTest, GridRowsAreReadWithoutMovingTheCursor) {
    Field& area = t->AddCalculatedField("Area", FieldType::Float);
    t->OnCalcFields = [&](Table& x) {
        area.SetAsFloat(x.FieldByName("Larghezza").AsFloat() *
                        x.FieldByName("Lunghezza").AsFloat());
    };
    int scrolls = 0;
    t->AfterScroll = [&](Table&) { ++scrolls; };
    t->SetIndexName("iFamiglia");
    t->SetRange({std::string("gabbia")}, {std::string("gabbia")});
    // In the gabbia range the order is g1 then G2.
    t->Next(); // G2
    t->Edit();
    t->FieldByName("Descrizione").SetAsString("Scritta ora");
    scrolls = 0;
    const auto rows = t->RowsDisplayText({"Descrizione", "Area"});
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Gabbia piccola", "240000"},
                                                           {"Scritta ora", "1200000"}}));
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(t->State(), DataSetState::Edit);
    EXPECT_EQ(Current(), "Scritta ora") << "the grid overwrote the record being edited";
    EXPECT_EQ(area.AsString(), "1200000");
    // The second argument caps the number of rows returned.
    EXPECT_EQ(t->RowsDisplayText({"Codice"}, 1).size(), 1u);
}

// RowsDisplayTextAt takes a 0-based first row and a count. The count is clipped at the end, and
// any start outside the rows gives nothing. PositionOfValue returns the 0-based place within the
// current order and range, or -1, without moving the cursor.
TEST_F(CursorTest, RowsAreReadByPositionAndValuesFoundByPositionWithinTheRange) {
    t->SetIndexName("iFamiglia");
    const auto all = Column(*t, "Codice");
    ASSERT_GE(all.size(), 4u);
    struct Window {
        int first, count;
        std::vector<std::string> codes;
    };
    const Window windows[] = {
        {0, 2, {all[0], all[1]}},
        {static_cast<int>(all.size()) - 1, 5, {all.back()}}, // clipped at the end
        {static_cast<int>(all.size()), 3, {}},               // past the end
        {-1, 3, {}},
        {1, 0, {}},
    };
    for (const auto& w : windows) {
        std::vector<std::string> got;
        for (const auto& row : t->RowsDisplayTextAt({"Codice"}, w.first, w.count))
            got.push_back(row.at(0));
        EXPECT_EQ(got, w.codes) << "from " << w.first << ", " << w.count;
    }
    const int recNo = t->RecNo();
    EXPECT_EQ(t->PositionOfValue("Codice", std::string(all[2])), 2);
    EXPECT_EQ(t->PositionOfValue("Codice", std::string("nessuno")), -1);
    EXPECT_EQ(t->RecNo(), recNo) << "finding a position moved the cursor";

    t->SetRange({std::string("gabbia")}, {std::string("gabbia")});
    // Within the gabbia range g1 is at 0, so G2 is at 1.
    EXPECT_EQ(t->PositionOfValue("Codice", std::string("G2")), 1);
    EXPECT_EQ(t->PositionOfValue("Codice", std::string("K1")), -1)
        << "a record outside the range has no position in it";
}

// A post that lacks the required Codice throws a message naming the field. The record stays in
// Insert with the typed values, so the user can complete it. The next post succeeds, and the
// auto-increment ID is read back.
TEST_F(CursorTest, RequiredFieldIsNamedAndNothingIsWritten) {
    Table sep(db, "Separatori.DB", SeparatorsDef());
    sep.Open();
    sep.Append();
    sep.FieldByName("Materiale").SetAsString("CARTONE");
    sep.FieldByName("Spessore").SetAsFloat(2);
    try {
        sep.Post();
        FAIL() << "posted without Codice";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Field 'Codice' must have a value");
    }
    EXPECT_EQ(sep.State(), DataSetState::Insert) << "the user cannot fix the record";
    EXPECT_EQ(sep.FieldByName("Materiale").AsString(), "CARTONE") << "the typing was lost";
    sep.FieldByName("Codice").SetAsString("S1");
    sep.Post();
    EXPECT_EQ(sep.RecordCount(), 1);
    EXPECT_EQ(sep.FieldByName("ID").AsInteger(), 1) << "auto-increment not read back";
}

// The trigger refuses any update with Tara above 100. The error joins the Italian prefix to the
// trigger's text. The cursor stays in Edit with the buffer intact and no transaction open, and
// another reader still sees the stored record.
TEST_F(CursorTest, FailedPostLeavesTableAndEditBufferAsTheyWere) {
    db->Exec("CREATE TRIGGER no_heavy BEFORE UPDATE ON Contenitori WHEN NEW.Tara > 100 "
             "BEGIN SELECT RAISE(ABORT, 'tara eccessiva'); END");
    t->Edit();
    t->FieldByName("Descrizione").SetAsString("Cassa pesante");
    t->FieldByName("Tara").SetAsFloat(150);
    try {
        t->Post();
        FAIL() << "the trigger did not refuse the post";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Impossibile salvare nella tabella 'Contenitori.DB': tara eccessiva.");
    }
    EXPECT_EQ(t->State(), DataSetState::Edit);
    EXPECT_EQ(Current(), "Cassa pesante");
    EXPECT_FALSE(db->InTransaction()) << "transaction left open";
    Table reader(db, "Contenitori.DB", ContainersDef());
    reader.Open();
    EXPECT_EQ(reader.FieldByName("Descrizione").AsString(), "Cassa 1200");

    // With Tara under the limit, the same pending edit posts.
    t->FieldByName("Tara").SetAsFloat(25); // fixed by the user: the retry goes through
    t->Post();
    reader.Refresh();
    EXPECT_EQ(reader.FieldByName("Descrizione").AsString(), "Cassa pesante");
}

// On a read-only database, every change operation throws the same Italian text and leaves the
// state in Browse. The writable cursor t is unaffected.
TEST_F(CursorTest, ReadOnlyDatabaseBrowsesButRefusesChanges) {
    auto readOnly = Database::OpenReadOnly(path);
    Table r(readOnly, "Contenitori.DB", ContainersDef());
    r.Open();
    EXPECT_EQ(r.RecordCount(), 5);
    const char* text = "Impossibile modificare: il database 'Velcaro' è in sola lettura.";
    // Pointers to member functions, called on r in turn.
    for (auto op : {&Table::Edit, &Table::Append, &Table::Delete, &Table::EmptyTable}) {
        try {
            (r.*op)();
            ADD_FAILURE() << "changed a read-only database";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), text);
        }
        EXPECT_EQ(r.State(), DataSetState::Browse);
    }
    t->Refresh();
    EXPECT_EQ(t->RecordCount(), 5);
}

// Posts made inside the caller's Begin leave the transaction open. Rollback discards both the
// append of T1 and the edit, and Commit keeps T2.
TEST_F(CursorTest, PostsJoinATransactionOpenedByTheCaller) {
    db->Begin();
    AppendContainer(*t, {"T1", "GABBIA", "In transazione", 1, 1, 1, 1});
    t->Edit();
    t->FieldByName("Tara").SetAsFloat(2);
    t->Post();
    EXPECT_TRUE(db->InTransaction()) << "a post ended the caller's transaction";
    db->Rollback();
    t->Refresh();
    EXPECT_EQ(t->RecordCount(), 5);

    db->Begin();
    AppendContainer(*t, {"T2", "GABBIA", "Confermato", 1, 1, 1, 1});
    db->Commit();
    Table reader(db, "Contenitori.DB", ContainersDef());
    reader.Open();
    EXPECT_TRUE(reader.Locate("Codice", std::string("T2")));
}

// iQuantita orders by quantity from high to low, with ties by ID ascending: 12 (4), 9 (2), 9 (5),
// 5 (1), 5 (3), 1 (6). The table is closed around EmptyTable and reopened before the appends.
TEST(ResultsTable, EmptyingThenSixAppendsGiveTheIndexOrder) {
    const std::string dir = FreshDir();
    auto db = CreateStoreFile(dir + "/Velcaro.db");
    Table calcoli(db, "Calcoli.DB", ResultsDef());
    calcoli.SetIndexName("iQuantita");
    calcoli.Open();
    AppendResult(calcoli, 1, 3); // left from the previous calculation
    calcoli.Close();
    calcoli.EmptyTable();
    calcoli.Open();
    EXPECT_EQ(calcoli.RecordCount(), 0);
    const int quantities[] = {5, 9, 5, 12, 9, 1};
    for (int id = 1; id <= 6; ++id)
        AppendResult(calcoli, id, quantities[id - 1]);
    EXPECT_EQ(Column(calcoli, "ID"), (std::vector<std::string>{"4", "2", "5", "1", "3", "6"}));
    EXPECT_EQ(Column(calcoli, "Quantita"),
              (std::vector<std::string>{"12", "9", "9", "5", "5", "1"}));
}

// A table with no index returns records in append order, duplicates included, and refuses a range.
TEST(LayersTable, WithoutIndexRecordsComeInTheOrderOfAppending) {
    const std::string dir = FreshDir();
    auto db = CreateStoreFile(dir + "/Velcaro.db");
    Table strati(db, "AppoggioStrati.db", LayersDef());
    strati.Open();
    for (int n : {4, 2, 7, 2}) {
        strati.Append();
        strati.FieldByName("NumeroStrati").SetAsInteger(n);
        strati.Post();
    }
    EXPECT_EQ(Column(strati, "NumeroStrati"), (std::vector<std::string>{"4", "2", "7", "2"}));
    EXPECT_THROW(strati.SetRange({std::int64_t{2}}, {std::int64_t{2}}), Error);
}

} // namespace
} // namespace velcaro::store::testing
