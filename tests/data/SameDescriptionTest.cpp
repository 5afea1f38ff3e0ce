// A description is how the main and stowage windows' lists show a record: a new one equal to
// another's in the same family is refused, naming the other record; pairs already in the file
// still save.
#include "TestProgramDir.h"
#include "data/uModuloDati.h"
#include "platform/Error.h"
#include "platform/store/Database.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velcaro::data {
namespace {

using testing::TestProgramDir;

// One case for the table below. fault labels a failing case, cursor chooses which table of the
// data module receives the new record, and message is the exact text Post must throw.
struct Catalogue {
    const char* fault;
    // A pointer to member, applied with .* to each freshly built module, so one loop can serve
    // every catalogue.
    store::Table TdmModuloDati::*cursor;
    const char* other;                       // the record already there (SQL)
    std::map<std::string, std::string> mine; // the new record's fields
    const char* message;                     // "" when it is accepted
};

// The container G1 already in the file, in family 'CASSA di LEGNO' with description 'Cassa
// doppia'. The container cases then add P1 against it.
const char* const kBox =
    "INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, "
    "\"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", \"Portata Massima\", Tara, "
    "NeedPallet) VALUES ('G1', 'CASSA di LEGNO', 'Cassa doppia', 800, 840, 600, 740, 800, 560, "
    "400, 25, 1)";
// New record P1 differs from G1 only in its code and sizes, so left as it is it collides with G1's
// description and family.
const std::map<std::string, std::string> kBoxFields = {{"Codice", "P1"},
                                                       {"Famiglia", "CASSA di LEGNO"},
                                                       {"Descrizione", "Cassa doppia"},
                                                       {"Larghezza", "420"},
                                                       {"Lunghezza", "440"},
                                                       {"Altezza", "300"},
                                                       {"Larghezza Utile", "380"},
                                                       {"Lunghezza Utile", "400"},
                                                       {"Altezza Utile", "260"},
                                                       {"Portata Massima", "100"},
                                                       {"Tara", "8"}};

// Takes the map by value, so the shared kBoxFields is never altered; each case gets its own copy
// with one field set or replaced.
std::map<std::string, std::string> With(std::map<std::string, std::string> fields,
                                        const std::string& name, const std::string& value) {
    fields[name] = value;
    return fields;
}

// The cases fix the rule: an equal description in the same family is refused, and the family is
// matched without regard to case. The message repeats the new record's spelling of the family.
// Another family or another description is accepted. Vehicles have no family, so any equal
// description is refused and the message names no family.
TEST(SameDescription, ANewRecordTakingAnotherRecordsDescriptionIsRefused) {
    const Catalogue rows[] = {
        {"container_same_family", &TdmModuloDati::tbContenitori, kBox, kBoxFields,
         "La descrizione \"Cassa doppia\" è già del record 'G1' della famiglia 'CASSA di LEGNO': "
         "le liste non li distinguerebbero. Scegliere un'altra descrizione."},
        {"container_family_in_other_case", &TdmModuloDati::tbContenitori, kBox,
         With(kBoxFields, "Famiglia", "cassa DI legno"),
         "La descrizione \"Cassa doppia\" è già del record 'G1' della famiglia 'cassa DI legno': "
         "le liste non li distinguerebbero. Scegliere un'altra descrizione."},
        {"container_other_family_is_fine", &TdmModuloDati::tbContenitori, kBox,
         With(kBoxFields, "Famiglia", "SCATOLA di CARTONE"), ""},
        {"container_other_description_is_fine", &TdmModuloDati::tbContenitori, kBox,
         With(kBoxFields, "Descrizione", "Cassa piccola"), ""},
        {"separator_same_material",
         &TdmModuloDati::tbSeparatori,
         "INSERT INTO Separatori (Codice, Descrizione, Materiale, Spessore, Grammatura) VALUES "
         "('S3', 'Foglio doppio', 'ONDA DOPPIA', 3, 400)",
         {{"Codice", "S9"},
          {"Descrizione", "Foglio doppio"},
          {"Materiale", "ONDA DOPPIA"},
          {"Spessore", "9"},
          {"Grammatura", "900"}},
         "La descrizione \"Foglio doppio\" è già del record 'S3' della famiglia 'ONDA DOPPIA': "
         "le liste non li distinguerebbero. Scegliere un'altra descrizione."},
        {"pallet_same_family",
         &TdmModuloDati::tbPallet,
         "INSERT INTO Pallet (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, "
         "\"Portata Massima\", Tara) VALUES ('PL1', 'LEGNO', 'Pallet doppio', 800, 1200, 150, "
         "1000, 20)",
         {{"Codice", "PL2"},
          {"Famiglia", "LEGNO"},
          {"Descrizione", "Pallet doppio"},
          {"Larghezza", "1000"},
          {"Lunghezza", "1200"},
          {"Altezza", "150"},
          {"Portata Massima", "1000"},
          {"Tara", "22"}},
         "La descrizione \"Pallet doppio\" è già del record 'PL1' della famiglia 'LEGNO': "
         "le liste non li distinguerebbero. Scegliere un'altra descrizione."},
        {"vehicles_have_one_list",
         &TdmModuloDati::tbAutomezzi,
         "INSERT INTO Automezzi (Codice, Descrizione, Lunghezza, Larghezza, Altezza) VALUES "
         "('V1', 'Bilico doppio', 13600, 2450, 2700)",
         {{"Codice", "V2"},
          {"Descrizione", "Bilico doppio"},
          {"Lunghezza", "7200"},
          {"Larghezza", "2450"},
          {"Altezza", "2500"}},
         "La descrizione \"Bilico doppio\" è già del record 'V1': le liste non li "
         "distinguerebbero. Scegliere un'altra descrizione."},
    };
    for (const auto& r : rows) {
        // A fresh program directory per case, so a record saved by an earlier case cannot meet a
        // later one.
        TestProgramDir p;
        // The existing record goes straight into the database before the data module opens, so the
        // cursors find it already in the file.
        store::Database::Open(p.DbPath())->Exec(r.other);
        TdmModuloDati dm(p.Dir());
        dm.OpenCursors();
        store::Table& t = dm.*r.cursor;
        // Counted before the append, to tell afterwards whether the post reached the file.
        const int before = t.RecordCount();
        t.Append();
        for (const auto& [name, value] : r.mine)
            t.FieldByName(name).SetAsString(value);
        // Stays empty when Post succeeds, which matches the "" expected for accepted cases.
        std::string message;
        try {
            t.Post();
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, r.message) << r.fault;
        // Cancel and Refresh leave the cursor showing only what the file holds. A refused post
        // then counts before+0 and an accepted one before+1.
        t.Cancel();
        t.Refresh();
        EXPECT_EQ(t.RecordCount(), before + (message.empty() ? 1 : 0)) << r.fault;
        dm.CloseCursors();
    }
}

// Two containers sharing description and family are written behind the check's back. One of them
// can still be edited and saved, but the check keeps a third record from joining them.
TEST(SameDescription, APairAlreadyInTheFileStillSavesAndCannotGrow) {
    TestProgramDir p;
    auto db = store::Database::Open(p.DbPath());
    db->Exec(kBox);
    db->Exec("INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
             "Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", \"Portata "
             "Massima\", Tara, NeedPallet) VALUES ('P1', 'CASSA di LEGNO', 'Cassa doppia', 420, "
             "440, 300, 380, 400, 260, 100, 8, 1)");
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    store::Table& t = dm.tbContenitori;
    // Locate positions the cursor on P1. The assertion stops the test if P1 is missing, since
    // editing would otherwise touch another record.
    ASSERT_TRUE(t.Locate("Codice", store::Value{std::string("P1")}));
    // Another field of one of the pair: saved as always.
    t.Edit();
    t.FieldByName("Tara").SetAsString("9");
    EXPECT_NO_THROW(t.Post());
    // The pair's description given to a third record: refused, naming the first of them.
    ASSERT_TRUE(t.Locate("Codice", store::Value{std::string("CL0806")}));
    t.Edit();
    t.FieldByName("Descrizione").SetAsString("Cassa doppia");
    // The family is set as well, so the third record lands in the pair's family whatever family it
    // had before.
    t.FieldByName("Famiglia").SetAsString("CASSA di LEGNO");
    try {
        t.Post();
        // Reached only if Post did not throw.
        FAIL() << "a third record took the description";
    } catch (const Error& e) {
        // Both G1 and P1 hold the description, and the message names G1.
        EXPECT_EQ(std::string(e.what()),
                  "La descrizione \"Cassa doppia\" è già del record 'G1' della famiglia 'CASSA di "
                  "LEGNO': le liste non li distinguerebbero. Scegliere un'altra descrizione.");
    }
    // Drops the refused edit before the cursors close.
    t.Cancel();
    dm.CloseCursors();
}

} // namespace
} // namespace velcaro::data
