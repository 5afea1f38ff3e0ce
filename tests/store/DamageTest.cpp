// A database another program holds, a page of the file overwritten, a number field holding
// text: each reaches the user as one clear Italian text, never SQLite's English.
#include "StoreTestSupport.h"

#include "platform/Error.h"

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <random>

namespace velcaro::store::testing {
namespace {

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(nessun errore)";
}

// Another program (a second copy of this one) in the middle of a write.
class OtherWriter {
public:
    explicit OtherWriter(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherWriter() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

private:
    sqlite3* db_ = nullptr;
};

TEST_F(StoreTest, EveryLockedWriteGivesTheOneItalianText) {
    Table t(db, "Contenitori.DB", ContainersDef());
    t.Open();
    AppendContainer(t, {"C1", "CASSA", "Cassa", 800, 1200, 600, 25});
    const std::string locked =
        "il database 'Velcaro' è bloccato da un altro programma. Riprovare più tardi.";
    const struct {
        const char* name;
        std::function<void()> write;
        std::string text;
    } cases[] = {
        // The calculation's transaction around its appends ("Calcola").
        {"calculation_transaction", [&] { db->Begin(); }, "Impossibile salvare: " + locked},
        {"post", [&] { t.Post(); }, "Impossibile salvare: " + locked},
    };
    t.Edit();
    t.FieldByName("Tara").SetAsFloat(30);
    OtherWriter other(path); // each write waits the busy timeout, then gives up
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.write), c.text) << c.name;
}

// Overwrites bytes of the page where a table's records start, as a failing disk or a copy
// cut short would.
void DamageTablePage(const std::string& path, const std::string& table, std::size_t count) {
    long rootPage = 0, pageSize = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                           "sqlite_master WHERE name = ?1",
                           -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            rootPage = sqlite3_column_int(stmt, 0);
            pageSize = sqlite3_column_int(stmt, 1);
        }
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    }
    ASSERT_GT(rootPage, 1);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((rootPage - 1) * pageSize);
    std::mt19937 random(600);
    for (std::size_t i = 0; i < count; ++i)
        file.put(static_cast<char>(random()));
    ASSERT_TRUE(file.good());
}

TEST_F(StoreTest, DamagedTablePageIsFoundAtOnceAndNamedWhenRead) {
    {
        Table t(db, "Contenitori.DB", ContainersDef());
        t.Open();
        for (int i = 0; i < 200; ++i)
            AppendContainer(t, {"C" + std::to_string(i), "CASSA",
                                "Cassa di prova numero " + std::to_string(i), 800, 1200, 600, 25});
    }
    EXPECT_EQ(db->QuickCheck(), "") << "a sound file";
    db.reset();
    DamageTablePage(path, "Contenitori", 600);

    auto damaged = Database::Open(path);
    const std::string check = damaged->QuickCheck();
    EXPECT_NE(
        check.find("Il file del database 'Velcaro' è danneggiato nella tabella 'Contenitori'"),
        std::string::npos)
        << check;
    // Reading the records: the damage is an error naming the table, never a short list.
    Table t(damaged, "Contenitori.DB", ContainersDef());
    const std::string read = ErrorOf([&] {
        t.Open();
        t.RowsDisplayText({"Codice", "Descrizione"});
    });
    EXPECT_NE(read.find("Impossibile leggere la tabella 'Contenitori.DB': il file del database "
                        "'Velcaro' è danneggiato"),
              std::string::npos)
        << read;
    // The other tables still work.
    Table results(damaged, "Calcoli.DB", ResultsDef());
    results.Open();
    AppendResult(results, 1, 480);
    EXPECT_EQ(results.RecordCount(), 1);
}

} // namespace
} // namespace velcaro::store::testing
