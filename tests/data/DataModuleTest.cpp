/*
 * Checks the data module TdmModuloDati against a fresh program folder made by TestProgramDir. The
 * tests cover opening and closing its cursors in a fixed order, stopping at the first table that
 * fails, and reporting a missing or unreadable database file. They also cover computed volume
 * fields shown under Italian regional settings, text stored in number fields, ranges and index
 * order, and lookup of cursors by name. Each test builds its own folder and module, and
 * OpenCursors must run before any cursor is read.
 */
#include "TestProgramDir.h"
#include "data/uModuloDati.h"
#include "platform/Error.h"
#include "platform/store/Database.h"
#include "platform/text/Regional.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace velcaro::data {
namespace {

using testing::TestProgramDir;

// CursorsInOpeningOrder gives the same sequence that OpenCursors and CloseCursors walk, so one
// loop can check every cursor after each call.
TEST(DataModule, OpensTheNineCursorsInOrderWithTheirIndexes) {
    TestProgramDir p;
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    for (store::Table* t : dm.CursorsInOpeningOrder())
        EXPECT_TRUE(t->Active()) << t->TableName();
    // The index names tie three cursors to their sort keys, which later tests rely on for ranges
    // and browsing order.
    EXPECT_EQ(dm.tbContenitoriAppoggio.IndexName(), "iFamiglia");
    EXPECT_EQ(dm.tbSeparatori.IndexName(), "iSpessore");
    EXPECT_EQ(dm.tbCalcoli.IndexName(), "iQuantita");
    // With no range set, the support cursor on Contenitori sees the same rows as the main one.
    EXPECT_EQ(dm.tbContenitori.RecordCount(), dm.tbContenitoriAppoggio.RecordCount());
    dm.CloseCursors();
    for (store::Table* t : dm.CursorsInOpeningOrder())
        EXPECT_FALSE(t->Active());
}

TEST(DataModule, AMissingTableLeavesTheLaterCursorsClosed) {
    TestProgramDir p;
    // Dropping Calcoli makes the sixth cursor in the opening order fail. The connection returned
    // by Open is used for this one statement and is not kept.
    store::Database::Open(p.DbPath())->Exec("DROP TABLE Calcoli");
    TdmModuloDati dm(p.Dir());
    try {
        dm.OpenCursors();
        FAIL() << "opening must fail";
    } catch (const Error& e) {
        // The error text must name the table that failed, so the user can tell which one is
        // missing.
        EXPECT_NE(std::string(e.what()).find("Calcoli"), std::string::npos) << e.what();
    }
    // Opening order: tbContenitori, tbContenitoriAppoggio, tbAutomezzi, tbSeparatori,
    // tbSeparatoriAppoggio, then tbCalcoli fails.
    EXPECT_TRUE(dm.tbSeparatoriAppoggio.Active());
    // Opening stops at the first failure, so every cursor after tbCalcoli stays closed.
    EXPECT_FALSE(dm.tbCalcoli.Active());
    EXPECT_FALSE(dm.tbAppoggioStrati.Active());
    EXPECT_FALSE(dm.tbPallet.Active());
    EXPECT_FALSE(dm.tbPalletAppoggio.Active());
    // A closed cursor throws on navigation instead of behaving as an empty table.
    EXPECT_THROW(dm.tbPallet.First(), Error);
}

TEST(DataModule, MissingOrCorruptDatabaseFileGivesAClearError) {
    TestProgramDir p;
    // With no file at all, OpenCursors must throw and leave even the first cursor closed. The
    // inner block ends that module before the file is rewritten.
    std::filesystem::remove(p.DbPath());
    {
        TdmModuloDati dm(p.Dir());
        EXPECT_THROW(dm.OpenCursors(), Error);
        EXPECT_FALSE(dm.tbContenitori.Active());
    }
    // Replaces the file with 4096 copies of one byte, which is not a database. The error must then
    // carry the program's name.
    std::ofstream(p.DbPath(), std::ios::binary) << std::string(4096, '\x5a');
    TdmModuloDati dm(p.Dir());
    try {
        dm.OpenCursors();
        FAIL() << "a corrupt file must not open";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Velcaro"), std::string::npos) << e.what();
    }
}

TEST(DataModule, ContainerVolumesAreComputedAndShownInTheRegionalFormat) {
    TestProgramDir p(false);
    store::Database::Open(p.DbPath())
        ->Exec(
            "INSERT INTO Contenitori (Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, "
            "\"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", \"Portata Massima\", "
            "Tara) VALUES ('CASSA di LEGNO', 'Cassa', 800, 1200, 975, 760, 1160, 560, 400, 12.5)");
    // Regional settings apply until the end of the test, which is what makes the comma the decimal
    // separator in the expected texts.
    text::ScopedRegional it(text::RegionalSettings::Italian());
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    dm.tbContenitori.First();
    // The outer volume is 1200 × 800 × 975 mm = 936 000 000 mm³, which is 0.936 m³.
    EXPECT_NEAR(dm.tbContenitoriVolumeEsterno->AsFloat(), 0.936, 1e-12);
    EXPECT_EQ(dm.tbContenitoriVolumeEsterno->DisplayText(), "0,936");
    // 1160 × 760 × 560 mm = 0,493696 m³, shown with at most three decimals.
    EXPECT_NEAR(dm.tbContenitoriVolumeInterno->AsFloat(), 0.493696, 1e-12);
    EXPECT_EQ(dm.tbContenitoriVolumeInterno->DisplayText(), "0,494");
    // Tara holds 12.5. Read as an integer it becomes the even neighbour 12, where rounding half up
    // would give 13.
    EXPECT_EQ(dm.tbContenitoriTara->AsInteger(), 12); // half to even
    EXPECT_EQ(dm.tbContenitoriLarghezza->DisplayText(), "800");
    EXPECT_EQ(dm.tbContenitoriPesoMovimentabile->DisplayText(), ""); // empty shows nothing
    // The support cursor carries no display formats.
    dm.tbContenitoriAppoggio.First();
    // The same Tara, unformatted, shows all its decimals with the regional comma.
    EXPECT_EQ(dm.tbContenitoriAppoggioTara->DisplayText(), "12,5");
}

TEST(DataModule, VehicleVolume) {
    TestProgramDir p;
    text::ScopedRegional it(text::RegionalSettings::Italian());
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    // ASSERT stops the test if the sample catalogue lacks this vehicle, because the checks below
    // read the current record.
    ASSERT_TRUE(dm.tbAutomezzi.Locate("Descrizione", std::string("Container 20 piedi")));
    // 5898 × 2352 × 2393 mm
    EXPECT_NEAR(dm.tbAutomezziVolume->AsFloat(), 5.898 * 2.352 * 2.393, 1e-9);
    // 5.898 × 2.352 × 2.393 = 33.19593 m³, which is shown rounded to three decimals.
    EXPECT_EQ(dm.tbAutomezziVolume->DisplayText(), "33,196");
}

// Each case writes the word 'tredici' into a number field of one sample record, in a fresh folder.
// The cursor must still hold every record, including the bad one. Every cursor on that table must
// report the same message through OnBadValue. The field must show the stored text, and reading it
// as a number must throw BadValueError with that message without reporting it again.
TEST(DataModule, ATextInANumberFieldOfAnyCatalogueIsNamedAndTheOtherRecordsStay) {
    const struct {
        const char* table;
        // A pointer to member picks which cursor of the module is checked; it is applied with
        // dm.*c.cursor.
        store::Table TdmModuloDati::*cursor;
        const char* field;
        const char* codice;
        // The number of rows in the sample table, with the damaged record counted.
        int records;
    } cases[] = {
        {"Contenitori", &TdmModuloDati::tbContenitori, "Altezza Utile", "CL1210", 28},
        {"Pallet", &TdmModuloDati::tbPallet, "Larghezza", "ISO1012", 10},
        {"Separatori", &TdmModuloDati::tbSeparatori, "Spessore", "ODEB5", 9},
        {"Automezzi", &TdmModuloDati::tbAutomezzi, "Lunghezza", "FUR43", 7},
    };
    text::ScopedRegional it(text::RegionalSettings::Italian());
    for (const auto& c : cases) {
        // A new folder for each case keeps one case's damaged row out of the next.
        TestProgramDir p;
        store::Database::Open(p.DbPath())
            ->Exec(std::string("UPDATE ") + c.table + " SET \"" + c.field +
                   "\" = 'tredici' WHERE Codice = '" + c.codice + "'");
        TdmModuloDati dm(p.Dir());
        std::vector<std::string> told;
        for (store::Table* t : dm.CursorsInOpeningOrder())
            t->OnBadValue = [&](const std::string& m) { told.push_back(m); };
        dm.OpenCursors();
        store::Table& t = dm.*c.cursor;
        const auto rows = t.RowsDisplayText({"Codice", c.field});
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(c.records)) << c.table;
        const std::string text = "Valore non valido nella tabella '" + t.TableName() +
                                 "', record '" + c.codice + "', campo '" + c.field +
                                 "': 'tredici'.";
        // Each cursor on the table tells it once (the program shows one box per text).
        ASSERT_FALSE(told.empty()) << c.table;
        for (const std::string& m : told)
            EXPECT_EQ(m, text) << c.table;
        // The count is kept so that the numeric read below can be shown to add no message.
        const std::size_t toldOnOpening = told.size();
        ASSERT_TRUE(t.Locate("Codice", std::string(c.codice))) << c.table;
        EXPECT_EQ(t.FieldByName(c.field).DisplayText(), "tredici") << "shown as stored";
        try {
            (void)t.FieldByName(c.field).AsFloat();
            ADD_FAILURE() << c.table << ": the bad value was read as a number";
        } catch (const store::BadValueError& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
        EXPECT_EQ(told.size(), toldOnOpening) << c.table << ": told again";
    }
}

TEST(DataModule, FamilyRangeIgnoresCaseAndCalcoliBrowsesBestFirst) {
    TestProgramDir p;
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    // The range works on the Famiglia index of the support cursor. Lower-case bounds still match
    // the stored mixed-case family, and the sample catalogue has 5 containers in it.
    dm.tbContenitoriAppoggio.SetRange({std::string("cassa di legno")},
                                      {std::string("cassa di legno")});
    EXPECT_EQ(dm.tbContenitoriAppoggio.RecordCount(), 5);
    EXPECT_EQ(dm.tbContenitoriAppoggioFamiglia->AsString(), "CASSA di LEGNO");

    // Emptying first makes the six appended rows the only ones browsed. Their quantities are 12,
    // 40, 12, 40, 7 and 40 for IDs 1 to 6.
    dm.tbCalcoli.EmptyTable();
    const int quantities[6] = {12, 40, 12, 40, 7, 40};
    for (int id = 1; id <= 6; ++id) {
        dm.tbCalcoli.Append();
        dm.tbCalcoliID->SetAsInteger(id);
        dm.tbCalcoliQuantita->SetAsInteger(quantities[id - 1]);
        dm.tbCalcoliSaturo->SetAsString("No");
        dm.tbCalcoli.Post();
    }
    ASSERT_EQ(dm.tbCalcoli.RecordCount(), 6);
    std::vector<int> ids;
    for (dm.tbCalcoli.First(); !dm.tbCalcoli.Eof(); dm.tbCalcoli.Next())
        ids.push_back(dm.tbCalcoliID->AsInteger());
    // The iQuantita index browses the largest quantity first: the 40s (IDs 2, 4, 6), then the 12s
    // (1, 3), then the 7 (5). Equal quantities come out in ID order.
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 6, 1, 3, 5}));
}

TEST(DataModule, CursorLookupByName) {
    TestProgramDir p;
    TdmModuloDati dm(p.Dir());
    // The lookup by name works before OpenCursors and gives nullptr for a name the module does not
    // have.
    EXPECT_EQ(dm.FindCursor("tbCalcoli"), &dm.tbCalcoli);
    EXPECT_EQ(dm.FindCursor("tbNessuno"), nullptr);
    EXPECT_EQ(dm.FindDataSource("dsSeparatoriAppoggio"), &dm.dsSeparatoriAppoggio);
}

} // namespace
} // namespace velcaro::data
