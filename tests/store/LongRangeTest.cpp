// A range longer than the part of the keyset a cursor reads at once: moving, reading rows by
// place, finding, deleting and posting must give the same places and records as over a short
// range, wherever the windows read so far happen to end.
#include "StoreTestSupport.h"

#include <cstdio>

namespace velcaro::store::testing {
namespace {

constexpr int kRecords = 3000; // odd ones in family CASSA: 1 500, several windows of keys

std::string Code(int i) {
    char s[16];
    std::snprintf(s, sizeof s, "C%05d", i);
    return s;
}

class LongRangeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        db->Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(kRecords) +
                 ") INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, "
                 "Lunghezza, Altezza) SELECT printf('C%05d', i), CASE i % 2 WHEN 1 THEN "
                 "'CASSA' ELSE 'GABBIA' END, 'Contenitore ' || i, 800, 1200, 600 FROM n");
        t = std::make_unique<Table>(db, "Contenitori.DB", ContainersDef());
        t->SetIndexName("iFamiglia");
        t->Open();
        t->SetRange({std::string("cassa")}, {std::string("cassa")});
    }
    // The record at 1-based place `recNo` of the CASSA range: the odd numbers in order.
    static std::string InRange(int recNo) { return Code(2 * recNo - 1); }
    std::string Current() { return t->FieldByName("Codice").AsString(); }
    std::unique_ptr<Table> t;
};

TEST_F(LongRangeTest, MovingGivesEveryRecordAtItsPlace) {
    EXPECT_EQ(t->RecordCountAtMost(10), 10);
    EXPECT_EQ(t->RecordCountAtMost(100000), kRecords / 2);
    EXPECT_EQ(t->RecordCount(), kRecords / 2);

    int seen = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        ++seen;
        ASSERT_EQ(Current(), InRange(seen));
        ASSERT_EQ(t->RecNo(), seen);
    }
    EXPECT_EQ(seen, kRecords / 2);

    struct Step {
        int by, recNo;
    } steps[] = {{1499, 1500}, {-1, 1499}, {-700, 799}, {650, 1449}, {5000, 1500}, {-1499, 1},
                 {-3, 1},      {257, 258}, {-1, 257},   {-1, 256},   {1, 257}};
    t->First();
    for (const Step& s : steps) {
        t->MoveBy(s.by);
        EXPECT_EQ(t->RecNo(), s.recNo) << "moved by " << s.by;
        EXPECT_EQ(Current(), InRange(s.recNo)) << "moved by " << s.by;
    }
    t->Last();
    EXPECT_EQ(Current(), InRange(1500));
}

TEST_F(LongRangeTest, RowsAndPlacesAreFoundFarFromWhereTheCursorIs) {
    struct Read {
        int first, count;
        std::vector<std::string> codes;
    } reads[] = {
        {254, 4, {InRange(255), InRange(256), InRange(257), InRange(258)}},
        {1498, 5, {InRange(1499), InRange(1500)}},
        {1500, 3, {}},
    };
    for (const Read& r : reads) {
        std::vector<std::string> codes;
        for (const auto& row : t->RowsDisplayTextAt({"Codice"}, r.first, r.count))
            codes.push_back(row.at(0));
        EXPECT_EQ(codes, r.codes) << "from " << r.first;
    }
    EXPECT_EQ(t->RecNo(), 1) << "reading rows moved the cursor";

    EXPECT_EQ(t->PositionOfValue("Codice", Value{InRange(1200)}), 1199);
    EXPECT_EQ(t->PositionOfValue("Codice", Value{Code(2)}), -1) << "outside the range";

    ASSERT_TRUE(t->Locate("Codice", Value{InRange(900)}));
    EXPECT_EQ(t->RecNo(), 900);
    const Bookmark far = t->GetBookmark();
    t->First();
    t->GotoBookmark(far);
    EXPECT_EQ(t->RecNo(), 900);
    t->Refresh();
    EXPECT_EQ(Current(), InRange(900)) << "refresh left the record";
    EXPECT_EQ(t->RecNo(), 900);
    EXPECT_EQ(static_cast<int>(t->RowsDisplayText({"Codice"}).size()), kRecords / 2);
}

TEST_F(LongRangeTest, DeletesAndPostsKeepThePlacesRight) {
    t->MoveBy(599);
    ASSERT_EQ(Current(), InRange(600));
    t->Delete();
    EXPECT_EQ(Current(), InRange(601)) << "delete goes on to the next record";
    EXPECT_EQ(t->RecNo(), 600);
    EXPECT_EQ(t->RecordCount(), kRecords / 2 - 1);

    // Gone through another cursor, meanwhile: it drops out when reached.
    Table other(db, "Contenitori.DB", ContainersDef());
    other.Open();
    ASSERT_TRUE(other.Locate("Codice", Value{InRange(1000)}));
    other.Delete();
    t->MoveBy(399);
    EXPECT_EQ(Current(), InRange(1001));

    // A new key moves the record to the end of the order; the cursor goes with it.
    t->SetIndexName("iCodice");
    t->CancelRange();
    t->First();
    t->MoveBy(300);
    const std::string moved = Current();
    t->Edit();
    t->FieldByName("Codice").SetAsString("Z0001");
    t->Post();
    EXPECT_EQ(Current(), "Z0001");
    EXPECT_EQ(t->RecNo(), t->RecordCount());
    EXPECT_EQ(t->RecordCount(), kRecords - 2);
    t->Prior();
    EXPECT_EQ(Current(), Code(kRecords));
    EXPECT_EQ(t->PositionOfValue("Codice", Value{moved}), -1);
}

} // namespace
} // namespace velcaro::store::testing
