// Two copies of the program edit one container at the same time; the second save must neither
// undo the first copy's change nor be lost without a word. Copy B is a second process.
#include "TestProgramDir.h"
#include "data/uModuloDati.h"
#include "platform/Error.h"
#include "platform/store/Database.h"
#include "platform/store/Statement.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velcaro::data {
namespace {

using testing::TestProgramDir;

// Container LU1 starts with Descrizione 'Cassa 1200' and Costo 260, the values the expected file
// contents and messages below are built from.
const char* const kInsert =
    "INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, "
    "\"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", \"Portata Massima\", Tara, "
    "Costo, NeedPallet) VALUES ('LU1', 'CASSA di LEGNO', 'Cassa 1200', 800, 1200, 600, 760, 1160, "
    "560, 400, 25, 260, 1)";

// Copy B, another process: changes one field of the container and saves it.
int OtherCopySaves(const std::string& dir, const char* field, const char* value) {
    // The child gets its own module and connection, as a second copy of the program would. It
    // leaves through _exit, so the parent's copied test state and exit handlers do not run in it.
    // The status is 0 for saved, 1 for LU1 not found, 2 for an exception, and 100 in the parent
    // when the child did not exit normally.
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 1;
        try {
            TdmModuloDati dm(dir);
            dm.OpenCursors();
            if (dm.tbContenitori.Locate("Codice", store::Value{std::string("LU1")})) {
                dm.tbContenitori.Edit();
                dm.tbContenitori.FieldByName(field).SetAsString(value);
                dm.tbContenitori.Post();
                status = 0;
            }
            dm.CloseCursors();
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// The container as the file holds it: Descrizione;Costo.
std::string InTheFile(const std::string& dbPath) {
    auto db = store::Database::Open(dbPath);
    store::Statement q(db->Handle(),
                       "SELECT Descrizione, Costo FROM Contenitori WHERE Codice = 'LU1'");
    // "(none)" stands for a statement that did not prepare or a row that is gone.
    if (!q || sqlite3_step(q.get()) != SQLITE_ROW)
        return "(none)";
    // Costo comes back as SQLite's text for a stored real number, so 999 reads as 999.0.
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0))) + ";" +
           reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1));
}

class LostUpdate : public ::testing::Test {
protected:
    // Each test starts with LU1 inserted directly into the file and copy A's cursor positioned on
    // it.
    void SetUp() override {
        store::Database::Open(p.DbPath())->Exec(kInsert);
        a.OpenCursors();
        ASSERT_TRUE(a.tbContenitori.Locate("Codice", store::Value{std::string("LU1")}));
    }
    void TearDown() override { a.CloseCursors(); }

    TestProgramDir p;
    // Members are built in declaration order, so p's folder exists before the module is
    // constructed from it.
    TdmModuloDati a{p.Dir()};
};

// A is in the middle of editing Descrizione when B saves a new Costo. A's save must then change
// only Descrizione, so both edits end up in the file.
TEST_F(LostUpdate, ASaveWritesOnlyTheFieldsEditedSoTheOtherCopysCostStays) {
    a.tbContenitori.Edit();
    a.tbContenitori.FieldByName("Descrizione").SetAsString("Cassa 1200 rinforzata");
    ASSERT_EQ(OtherCopySaves(p.Dir(), "Costo", "999"), 0);
    a.tbContenitori.Post();
    EXPECT_EQ(InTheFile(p.DbPath()), "Cassa 1200 rinforzata;999.0");
    // And A shows the record as it now is.
    EXPECT_EQ(a.tbContenitori.FieldByName("Costo").AsString(), "999");
}

// Both copies change Costo. A's first Post must throw a message naming the other copy's value 999,
// the value A read (260) and the value A typed (300). The file keeps 999, and A stays in Edit with
// its 300.
TEST_F(LostUpdate, TheSameFieldChangedByBothIsRefusedNamingTheOtherValueAndTheTypingStays) {
    a.tbContenitori.Edit();
    a.tbContenitori.FieldByName("Costo").SetAsString("300");
    ASSERT_EQ(OtherCopySaves(p.Dir(), "Costo", "999"), 0);
    std::string message;
    try {
        a.tbContenitori.Post();
    } catch (const Error& e) {
        message = e.what();
    }
    EXPECT_EQ(message,
              "Impossibile salvare: il record 'LU1' della tabella 'Contenitori.db' è stato "
              "modificato da un altro utente dopo la lettura.\r"
              "Campo 'Costo': ora '999' (letto '260', inserito '300').\r"
              "I valori inseriti sono rimasti: salvare di nuovo per scriverli al posto di quelli "
              "dell'altro utente, o annullare per rinunciare.");
    EXPECT_EQ(InTheFile(p.DbPath()), "Cassa 1200;999.0");
    EXPECT_EQ(a.tbContenitori.State(), store::DataSetState::Edit);
    EXPECT_EQ(a.tbContenitori.FieldByName("Costo").AsString(), "300");

    // Saving again, knowing, writes the typing over the other's value.
    a.tbContenitori.Post();
    // The second Post is accepted and writes A's value over B's.
    EXPECT_EQ(InTheFile(p.DbPath()), "Cassa 1200;300.0");
}

TEST_F(LostUpdate, CancellingAfterTheRefusalShowsTheOtherCopysValue) {
    a.tbContenitori.Edit();
    a.tbContenitori.FieldByName("Costo").SetAsString("300");
    ASSERT_EQ(OtherCopySaves(p.Dir(), "Costo", "999"), 0);
    EXPECT_THROW(a.tbContenitori.Post(), Error);
    // Cancel drops the typed 300 and Refresh reloads the record, so A now reads the other copy's
    // 999.
    a.tbContenitori.Cancel();
    a.tbContenitori.Refresh();
    EXPECT_EQ(a.tbContenitori.FieldByName("Costo").AsString(), "999");
    EXPECT_EQ(InTheFile(p.DbPath()), "Cassa 1200;999.0");
}

// B saves the same value A typed, so A's save meets no conflict and the file holds 999 once.
TEST_F(LostUpdate, TheOtherCopyTypingTheSameValueIsNoConflict) {
    a.tbContenitori.Edit();
    a.tbContenitori.FieldByName("Costo").SetAsString("999");
    ASSERT_EQ(OtherCopySaves(p.Dir(), "Costo", "999"), 0);
    a.tbContenitori.Post();
    EXPECT_EQ(InTheFile(p.DbPath()), "Cassa 1200;999.0");
}

} // namespace
} // namespace velcaro::data
