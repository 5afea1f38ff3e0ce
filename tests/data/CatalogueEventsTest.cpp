// The data module's events on the four catalogue data sources: the table-state
// text, the confirmation before every write, and the values refused because a later
// calculation could not use them.
#include "TestProgramDir.h"
#include "data/CatalogueChecks.h"
#include "data/uModuloDati.h"
#include "platform/Error.h"
#include "platform/store/Database.h"
#include "platform/text/Regional.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace velcaro::data {
namespace {

using testing::TestProgramDir;

// A catalogue window as the data module sees it: what it was told, what it answers.
struct FakeWindow : CatalogueWindowLink {
    // Every table-state text in the order the data module sent them; Shown gives the last.
    std::vector<std::string> texts;
    std::vector<std::string> questions;
    std::vector<bool> answers; // in order; Yes when none is left
    int focusedCodice = 0;
    void ShowTableState(const std::string& text) override { texts.push_back(text); }
    // Each question is recorded before the next queued answer is taken, so a test that queues none
    // confirms every write.
    bool ConfirmChange(const std::string& question) override {
        questions.push_back(question);
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    // Counts the calls, so a test can check that Codice was focused once and only after a No.
    void FocusCodice() override { ++focusedCodice; }
    std::string Shown() const { return texts.empty() ? std::string() : texts.back(); }
};

struct Catalogue : ::testing::Test {
    TestProgramDir p;
    // Members are destroyed in reverse order, so declaring the window before dm is what keeps it
    // alive while dm closes.
    FakeWindow window; // outlives the data module, which tells it of the closing cursors
    TdmModuloDati dm{p.Dir()};
    text::ScopedRegional it{text::RegionalSettings::Italian()};
    // The window is attached only to the Contenitori source, so the other catalogue tables in
    // these tests run without one.
    void SetUp() override {
        dm.OpenCursors();
        dm.AttachCatalogueWindow(dm.dsContenitori, &window);
        dm.tbContenitori.First();
    }
    std::string StoredDescrizione(const std::string& codice) {
        auto db = store::Database::Open(p.DbPath());
        std::string out = "<none>";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db->Handle(), "SELECT Descrizione FROM Contenitori WHERE Codice = ?", -1,
                           &st, nullptr);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not rely on codice
        // outliving the statement.
        sqlite3_bind_text(st, 1, codice.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }
};

TEST(TableState, TextByStateWithTwoBlanksAfterTheColon) {
    EXPECT_EQ(TableStateText(store::DataSetState::Browse), "STATO della TABELLA:  LETTURA");
    EXPECT_EQ(TableStateText(store::DataSetState::Edit), "STATO della TABELLA:  MODIFICA");
    EXPECT_EQ(TableStateText(store::DataSetState::Insert), "STATO della TABELLA:  NUOVO RECORD");
    EXPECT_EQ(TableStateText(store::DataSetState::SetKey), "STATO della TABELLA:  FILTRA RECORD");
    // An inactive table shows the same text as reading.
    EXPECT_EQ(TableStateText(store::DataSetState::Inactive), "STATO della TABELLA:  LETTURA");
}

TEST_F(Catalogue, StateTextFollowsEditInsertAndCancel) {
    dm.tbContenitori.Edit();
    EXPECT_EQ(window.Shown(), "STATO della TABELLA:  MODIFICA");
    dm.tbContenitori.Cancel();
    EXPECT_EQ(window.Shown(), "STATO della TABELLA:  LETTURA");
    dm.tbContenitori.Insert();
    EXPECT_EQ(window.Shown(), "STATO della TABELLA:  NUOVO RECORD");
    dm.tbContenitori.Cancel();
    EXPECT_EQ(window.Shown(), "STATO della TABELLA:  LETTURA");
}

// Setting a range goes through the filter state and back to reading, and both texts must arrive in
// that order; with the family given in lower case, five records of the test data fall in the
// range.
TEST_F(Catalogue, AFamilyRangePassesThroughTheFilterStateBackToReading) {
    window.texts.clear();
    dm.tbContenitori.SetIndexName("iFamiglia");
    dm.tbContenitori.SetRange({std::string("cassa di legno")}, {std::string("cassa di legno")});
    EXPECT_EQ(window.texts, (std::vector<std::string>{"STATO della TABELLA:  FILTRA RECORD",
                                                      "STATO della TABELLA:  LETTURA"}));
    EXPECT_EQ(dm.tbContenitori.RecordCount(), 5);
}

// With no window attached the edit is posted without any question, and the value typed is written.
TEST(CatalogueWithoutWindow, NoTextAndNoQuestionUntilTheWindowIsThere) {
    TestProgramDir p;
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    dm.tbAutomezzi.First();
    dm.tbAutomezzi.Edit();
    dm.tbAutomezziDescrizione->SetAsString("Senza finestra");
    EXPECT_NO_THROW(dm.tbAutomezzi.Post());
    EXPECT_EQ(dm.tbAutomezziDescrizione->AsString(), "Senza finestra");
    // A window attached and detached again leaves the source as it was.
    static FakeWindow w;
    dm.AttachCatalogueWindow(dm.dsAutomezzi, &w);
    dm.AttachCatalogueWindow(dm.dsAutomezzi, nullptr);
    dm.tbAutomezzi.Edit();
    EXPECT_TRUE(w.texts.empty());
    // dsCalcoli is not one of the catalogue sources, so attaching a window to it throws.
    EXPECT_THROW(dm.AttachCatalogueWindow(dm.dsCalcoli, &w), Error);
}

TEST_F(Catalogue, YesWritesTheEditedRecord) {
    const std::string codice = dm.tbContenitoriCodice->AsString();
    // Writes are counted per table, so the count is taken before the edit and compared after.
    const int writes = dm.CatalogueWrites(dm.tbContenitori);
    dm.tbContenitori.Edit();
    dm.tbContenitoriDescrizione->SetAsString("Rinominato");
    dm.tbContenitori.Post();
    EXPECT_EQ(dm.CatalogueWrites(dm.tbContenitori), writes + 1);
    // A write to Contenitori must not count for Pallet.
    EXPECT_EQ(dm.CatalogueWrites(dm.tbPallet), 0);
    EXPECT_EQ(window.questions, std::vector<std::string>{"Confermi la modifica?"});
    EXPECT_EQ(StoredDescrizione(codice), "Rinominato");
    EXPECT_EQ(window.focusedCodice, 0);
    EXPECT_EQ(window.Shown(), "STATO della TABELLA:  LETTURA");
}

TEST_F(Catalogue, NoDropsTheEditRestoresTheValuesAndFocusesCodice) {
    const std::string codice = dm.tbContenitoriCodice->AsString();
    const std::string before = dm.tbContenitoriDescrizione->AsString();
    // One queued No answers the only question Post asks.
    window.answers = {false};
    dm.tbContenitori.Edit();
    dm.tbContenitoriDescrizione->SetAsString("Mai scritto");
    EXPECT_NO_THROW(dm.tbContenitori.Post());
    // No write at all is counted: the refused edit does not reach the database.
    EXPECT_EQ(dm.CatalogueWrites(dm.tbContenitori), 0) << "nothing was written";
    EXPECT_EQ(dm.tbContenitori.State(), store::DataSetState::Browse);
    EXPECT_EQ(dm.tbContenitoriDescrizione->AsString(), before);
    EXPECT_EQ(StoredDescrizione(codice), before);
    // After a No the window is asked to focus Codice once.
    EXPECT_EQ(window.focusedCodice, 1);
    EXPECT_EQ(window.Shown(), "STATO della TABELLA:  LETTURA");
}

TEST_F(Catalogue, NoDropsANewRecord) {
    const int before = dm.tbContenitori.RecordCount();
    window.answers = {false};
    dm.tbContenitori.Insert();
    dm.tbContenitoriCodice->SetAsString("NUOVO");
    dm.tbContenitori.Post();
    EXPECT_EQ(dm.tbContenitori.RecordCount(), before);
    EXPECT_EQ(StoredDescrizione("NUOVO"), "<none>");
    EXPECT_EQ(window.focusedCodice, 1);
}

// Moving away from a changed record asks the same question; a No drops the edit, but the move
// itself still happens.
TEST_F(Catalogue, MovingToAnotherRecordAsksAndNoStillMoves) {
    const std::string first = dm.tbContenitoriCodice->AsString();
    const std::string before = dm.tbContenitoriDescrizione->AsString();
    window.answers = {false};
    dm.tbContenitori.Edit();
    dm.tbContenitoriDescrizione->SetAsString("Lasciato");
    dm.tbContenitori.Next();
    EXPECT_EQ(window.questions.size(), 1u);
    EXPECT_NE(dm.tbContenitoriCodice->AsString(), first) << "the move itself goes on";
    EXPECT_EQ(StoredDescrizione(first), before);
}

// An edit that changed no value is left without any question, and the table returns to reading.
TEST_F(Catalogue, MovingOverAnEditThatChangedNothingAsksNothing) {
    dm.tbContenitori.Edit();
    dm.tbContenitori.Next();
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(dm.tbContenitori.State(), store::DataSetState::Browse);
}

// cursor is a pointer to a member, so one table of cases covers all four catalogue tables; field
// is the name looked up on that table.
struct RefusedValue {
    const char* fault;
    store::Table TdmModuloDati::*cursor;
    const char* field;
    const char* value;
    const char* message;
};

class RefusedValues : public ::testing::TestWithParam<RefusedValue> {};

TEST_P(RefusedValues, AreNamedAndTheRecordStaysInEdit) {
    const RefusedValue& r = GetParam();
    TestProgramDir p;
    text::ScopedRegional it(text::RegionalSettings::Italian());
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    // Each case builds its own module on a fresh program folder, so a refused value in one case
    // cannot affect the next.
    store::Table& t = dm.*r.cursor;
    t.First();
    const std::string stored = t.FieldByName(r.field).AsString();
    t.Edit();
    // Values are typed as text in the Italian form, with a comma as decimal mark, as in "1250,5".
    t.FieldByName(r.field).SetAsString(r.value);
    try {
        t.Post();
        ADD_FAILURE() << r.fault << ": the value was written";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), r.message) << r.fault;
    }
    // A refused write leaves the record in Edit with the typed value, and only Cancel brings back
    // the stored one.
    EXPECT_EQ(t.State(), store::DataSetState::Edit) << r.fault;
    EXPECT_EQ(t.FieldByName(r.field).AsString(), r.value) << r.fault << ": what was typed is kept";
    t.Cancel();
    EXPECT_EQ(t.FieldByName(r.field).AsString(), stored) << r.fault;
}

// The larger-than-outer case compares the useful length with the record's Lunghezza, 1200 on the
// first record here, and the message shows both values in Italian form. An empty Altezza is
// refused as zero.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, RefusedValues,
    ::testing::Values(
        RefusedValue{"zero_outer_side_leaves_nothing_to_divide", &TdmModuloDati::tbContenitori,
                     "Larghezza", "0", "Il valore di 'Larghezza' deve essere maggiore di zero."},
        RefusedValue{"negative_useful_height", &TdmModuloDati::tbContenitori, "Altezza Utile", "-5",
                     "Il valore di 'Altezza Utile' deve essere maggiore di zero."},
        RefusedValue{"useful_size_larger_than_outer", &TdmModuloDati::tbContenitori,
                     "Lunghezza Utile", "1250,5",
                     "Il valore di 'Lunghezza Utile' (1250,5) non può superare quello di "
                     "'Lunghezza' (1200)."},
        RefusedValue{"negative_tare", &TdmModuloDati::tbContenitori, "Tara", "-1",
                     "Il valore di 'Tara' non può essere negativo."},
        RefusedValue{"negative_payload", &TdmModuloDati::tbContenitori, "Portata Massima", "-10",
                     "Il valore di 'Portata Massima' non può essere negativo."},
        RefusedValue{"negative_cost", &TdmModuloDati::tbContenitori, "Costo", "-0,5",
                     "Il valore di 'Costo' non può essere negativo."},
        RefusedValue{"zero_pallet_side", &TdmModuloDati::tbPallet, "Lunghezza", "0",
                     "Il valore di 'Lunghezza' deve essere maggiore di zero."},
        RefusedValue{"negative_pallet_tare", &TdmModuloDati::tbPallet, "Tara", "-2",
                     "Il valore di 'Tara' non può essere negativo."},
        RefusedValue{"negative_separator_thickness", &TdmModuloDati::tbSeparatori, "Spessore", "-3",
                     "Il valore di 'Spessore' non può essere negativo."},
        RefusedValue{"negative_grammage", &TdmModuloDati::tbSeparatori, "Grammatura", "-400",
                     "Il valore di 'Grammatura' non può essere negativo."},
        RefusedValue{"zero_vehicle_length", &TdmModuloDati::tbAutomezzi, "Lunghezza", "0",
                     "Il valore di 'Lunghezza' deve essere maggiore di zero."},
        RefusedValue{"empty_vehicle_height_counts_as_zero", &TdmModuloDati::tbAutomezzi, "Altezza",
                     "", "Il valore di 'Altezza' deve essere maggiore di zero."}),
    [](const auto& info) { return std::string(info.param.fault); });

// The store's own message for an empty required field comes through unchanged, and the new record
// stays in Insert.
TEST(CatalogueValues, AnEmptyRequiredFieldKeepsTheStoresMessage) {
    TestProgramDir p;
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    dm.tbPallet.Insert();
    dm.tbPalletFamiglia->SetAsString("LEGNO");
    try {
        dm.tbPallet.Post();
        FAIL() << "an empty required field was written";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Field 'Larghezza' must have a value");
    }
    EXPECT_EQ(dm.tbPallet.State(), store::DataSetState::Insert);
}

// "Calcola" refuses a separator without thickness ("Manca lo SPESSORE del Tramezzo"): the
// catalogue does not take one; a useful size equal to the outer one is a size like any other.
TEST(CatalogueValues, ZeroThicknessRefusedUsefulEqualToOuterAccepted) {
    TestProgramDir p;
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    dm.tbSeparatori.First();
    dm.tbSeparatori.Edit();
    // Zero thickness is refused as not greater than zero, while a negative one, in the table
    // above, is refused as negative.
    dm.tbSeparatoriSpessore->SetAsFloat(0);
    try {
        dm.tbSeparatori.Post();
        ADD_FAILURE() << "a separator without thickness was written";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Il valore di 'Spessore' deve essere maggiore di zero.");
    }
    dm.tbSeparatori.Cancel();
    dm.tbContenitori.First();
    dm.tbContenitori.Edit();
    // The useful width is set equal to the outer width, which must be written without error.
    dm.tbContenitoriLarghezzaUtile->SetAsFloat(dm.tbContenitoriLarghezza->AsFloat());
    EXPECT_NO_THROW(dm.tbContenitori.Post());
}

// A write the database refuses shows its reason in Italian and keeps what was typed.
TEST_F(Catalogue, AWriteRefusedByALockedDatabaseKeepsTheEdit) {
    // BEGIN IMMEDIATE takes the write lock on a second connection, so the module's write is
    // refused while it is held.
    auto other = store::Database::Open(p.DbPath());
    other->Exec("BEGIN IMMEDIATE");
    dm.tbContenitori.Edit();
    dm.tbContenitoriDescrizione->SetAsString("In attesa");
    try {
        dm.tbContenitori.Post();
        FAIL() << "the locked database took the write";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Impossibile salvare: il database 'Velcaro' è bloccato da un altro programma. "
                  "Riprovare più tardi.");
    }
    EXPECT_EQ(dm.tbContenitori.State(), store::DataSetState::Edit);
    EXPECT_EQ(dm.tbContenitoriDescrizione->AsString(), "In attesa");
    // The window still shows the edit state, since the record never left it.
    EXPECT_EQ(window.Shown(), "STATO della TABELLA:  MODIFICA");
    other->Exec("ROLLBACK");
    dm.tbContenitori.Post(); // the lock gone, the same edit goes through
    EXPECT_EQ(dm.tbContenitoriDescrizione->AsString(), "In attesa");
}

TEST_F(Catalogue, AWriteRefusedByAFullDiskKeepsTheNewRecord) {
    // No room for one more page: the file may not grow.
    auto& db = *dm.tbContenitori.GetDatabase();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.Handle(), "PRAGMA page_count", -1, &st, nullptr);
    sqlite3_step(st);
    const int pages = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    // The file cannot grow past its present page count, so once the free space in its last pages
    // is used the next write is refused as a full disk.
    db.Exec("PRAGMA max_page_count = " + std::to_string(pages));
    // A whole new container, as the window's fields would give it; each its own description,
    // since a family never takes one twice.
    int made = 0;
    auto insertContainer = [this, &made] {
        dm.tbContenitori.Insert();
        dm.tbContenitoriCodice->SetAsString("PIENO");
        dm.tbContenitoriFamiglia->SetAsString("CASSA di LEGNO");
        const std::string number = std::to_string(++made);
        // Each description is 40 characters, x's followed by the running number, so every record
        // differs from the others in its family.
        dm.tbContenitoriDescrizione->SetAsString(std::string(40 - number.size(), 'x') + number);
        for (auto* f :
             {dm.tbContenitoriLarghezza, dm.tbContenitoriLunghezza, dm.tbContenitoriAltezza,
              dm.tbContenitoriLarghezzaUtile, dm.tbContenitoriLunghezzaUtile,
              dm.tbContenitoriAltezzaUtile, dm.tbContenitoriPortataMassima, dm.tbContenitoriTara})
            f->SetAsFloat(100);
    };
    insertContainer();
    bool refused = false;
    // Several records may fit in the last page; the disk fills up within a few.
    for (int i = 0; i < 200 && !refused; ++i) {
        try {
            dm.tbContenitori.Post();
            insertContainer();
        } catch (const Error& e) {
            refused = true;
            EXPECT_EQ(std::string(e.what()),
                      "Impossibile salvare: il disco del database 'Velcaro' è pieno.");
        }
    }
    ASSERT_TRUE(refused);
    // The refused record stays in Insert with its code kept, and the window still shows the
    // new-record state.
    EXPECT_EQ(dm.tbContenitori.State(), store::DataSetState::Insert);
    EXPECT_EQ(dm.tbContenitoriCodice->AsString(), "PIENO");
    EXPECT_EQ(window.Shown(), "STATO della TABELLA:  NUOVO RECORD");
}

} // namespace
} // namespace velcaro::data
