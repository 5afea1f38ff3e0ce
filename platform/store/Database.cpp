#include "platform/store/Database.h"

#include "platform/store/Statement.h"

#include "platform/Error.h"
#include "platform/store/Schema.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <vector>

namespace velcaro::store {

namespace {

constexpr const char* kUsualCache = "PRAGMA cache_size = -32768"; // 32 MB of pages

// Another program (or a second copy of this one) may hold the file for a moment.
constexpr int kBusyTimeoutMs = 3000;

std::string OpenFailure(const std::string& path, const std::string& reason) {
    return std::string("Impossibile aprire il database '") + Database::kName + "' (" + path +
           "): " + reason;
}

std::string ReasonFor(int code, sqlite3* db) {
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return "il file non è un database valido.";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return "il file non si può leggere.";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "il file è bloccato da un altro programma.";
    default:
        return std::string("errore ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)) + ".";
    }
}

} // namespace

Database::Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

Database::~Database() {
    sqlite3_close_v2(db_);
}

std::shared_ptr<Database> Database::OpenWith(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = ReasonFor(rc, db);
        sqlite3_close_v2(db);
        throw Error(OpenFailure(path, reason));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite reads the header lazily: make it read now so that a file that is not a
    // database is refused at once, with its name, rather than at the first cursor.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = ReasonFor(rc, db);
        sqlite3_close_v2(db);
        throw Error(OpenFailure(path, reason));
    }
    // Keep the pages read in memory rather than asking the file system again for each of
    // them: a cache of 32 MB, read by copy. A memory map would count every page ever touched
    // (a check of the whole file, say) in the program's memory, up to the file's size.
    sqlite3_exec(db, kUsualCache, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
    return std::shared_ptr<Database>(new Database(db, path));
}

std::shared_ptr<Database> Database::Open(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        throw Error(OpenFailure(path, "il file non esiste."));
    if (!std::filesystem::is_regular_file(status))
        throw Error(OpenFailure(path, "il percorso non è un file."));
    // READWRITE falls back to reading only when the file cannot be written.
    return OpenWith(path, SQLITE_OPEN_READWRITE);
}

std::shared_ptr<Database> Database::OpenReadOnly(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw Error(OpenFailure(path, "il file non esiste."));
    return OpenWith(path, SQLITE_OPEN_READONLY);
}

std::shared_ptr<Database> Database::Create(const std::string& path) {
    return OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void Database::Exec(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = FailureText(sqlite3_extended_errcode(db_), "salvare");
        if (text.empty())
            text = std::string("Errore del database '") + kName +
                   "': " + (message ? message : sqlite3_errstr(rc)) + ".";
        sqlite3_free(message);
        throw Error(text);
    }
}

std::string Database::FailureText(int code, const std::string& action) const {
    const std::string name = std::string("'") + kName + "'";
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Only after the busy timeout: the other program had its few seconds to finish.
        return "Impossibile " + action + ": il database " + name +
               " è bloccato da un altro programma. Riprovare più tardi.";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        damageMet_ = true;
        return "Impossibile " + action + ": il file del database " + name + " è danneggiato (" +
               path_ + "). Ripristinare una copia di sicurezza del file.";
    case SQLITE_READONLY:
        return "Impossibile " + action + ": il database " + name + " è in sola lettura.";
    case SQLITE_FULL:
        return "Impossibile " + action + ": il disco del database " + name + " è pieno.";
    case SQLITE_IOERR:
        return "Impossibile " + action + ": errore di lettura o scrittura del file del database " +
               name + " (" + path_ + ").";
    default:
        return {};
    }
}

std::int64_t Database::DataVersion() const {
    Statement version(db_, "PRAGMA data_version");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(version.get(), 0);
}

std::string Database::QuickCheck() const {
    // The check names b-trees by their root page; sqlite_master says whose they are.
    std::map<long, std::string> owners;
    if (Statement master(db_, "SELECT rootpage, tbl_name FROM sqlite_master"); master) {
        while (sqlite3_step(master.get()) == SQLITE_ROW)
            if (const auto* owner = sqlite3_column_text(master.get(), 1))
                owners[sqlite3_column_int64(master.get(), 0)] =
                    reinterpret_cast<const char*>(owner);
    }
    std::vector<std::string> problems;
    int rc = SQLITE_ERROR;
    {
        // The check reads each page once: a small cache meanwhile, so that reading a large
        // file through does not fill the program's memory with pages it will not read again.
        sqlite3_exec(db_, "PRAGMA cache_size = -2048", nullptr, nullptr, nullptr);
        struct RestoreCache {
            sqlite3* db;
            ~RestoreCache() { sqlite3_exec(db, kUsualCache, nullptr, nullptr, nullptr); }
        } restore{db_};
        if (Statement check(db_, "PRAGMA quick_check(20)"); check)
            while ((rc = sqlite3_step(check.get())) == SQLITE_ROW)
                if (const auto* line = sqlite3_column_text(check.get(), 0))
                    problems.emplace_back(reinterpret_cast<const char*>(line));
    }
    if (rc == SQLITE_DONE && problems.size() == 1 && problems[0] == "ok")
        return {};
    std::set<std::string> tables;
    for (const std::string& line : problems) {
        // "Tree 4 page 9 cell 0: …" names the b-tree by its root; "Page 4: …" a page, which
        // is a table's own when the damage hit its root.
        auto at = line.find("Tree ");
        if (at == std::string::npos && line.rfind("Page ", 0) == 0)
            at = 0;
        if (at == std::string::npos)
            continue;
        const auto it = owners.find(std::strtol(line.c_str() + at + 5, nullptr, 10));
        if (it != owners.end())
            tables.insert("'" + it->second + "'");
    }
    if (tables.empty()) {
        // The check gave up without naming a b-tree: read every table through to find it.
        std::set<std::string> names;
        for (const auto& [root, owner] : owners)
            names.insert(owner);
        for (const std::string& name : names) {
            Statement all(db_, "SELECT * FROM " + QuoteIdentifier(name));
            int step = SQLITE_ERROR;
            if (all)
                while ((step = sqlite3_step(all.get())) == SQLITE_ROW) {
                }
            if (step != SQLITE_DONE)
                tables.insert("'" + name + "'");
        }
    }
    std::string which;
    for (const std::string& t : tables)
        which += (which.empty() ? "" : ", ") + t;
    return std::string("Il file del database '") + kName + "' è danneggiato" +
           (which.empty() ? ""
                          : (tables.size() == 1 ? " nella tabella " : " nelle tabelle ") + which) +
           " (" + path_ + "). Ripristinare una copia di sicurezza del file prima di lavorare.";
}

bool Database::ReadOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

void Database::MakePrivate(const std::string& table) {
    // The table's own definition and its indexes, each made again in the temporary schema.
    // SQLite looks a name up in the temporary schema first, so every statement that names the
    // table without a schema (all of the program's) reaches the private one.
    Statement stmt(db_, "SELECT type, name, sql FROM main.sqlite_master WHERE tbl_name = ?1 "
                        "COLLATE NOCASE AND sql IS NOT NULL ORDER BY type = 'index'");
    if (!stmt)
        throw Error(std::string("Errore del database '") + kName + "': " + sqlite3_errmsg(db_) +
                    ".");
    sqlite3_bind_text(stmt.get(), 1, table.c_str(), static_cast<int>(table.size()),
                      SQLITE_TRANSIENT);
    std::vector<std::string> statements;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
        std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 2));
        // "CREATE TABLE x (...)" / "CREATE [UNIQUE] INDEX x ON t (...)": the object's name
        // follows the keyword; it is given again, quoted, in the temporary schema.
        const std::string keyword = type == "table" ? "TABLE" : "INDEX";
        std::string upper = sql;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::size_t at = upper.find(keyword);
        if (at == std::string::npos || (type != "table" && type != "index"))
            continue;
        std::string rest = sql.substr(at + keyword.size());
        // Skip the name as written (quoted or not) and put ours.
        std::size_t i = rest.find_first_not_of(" \t\r\n");
        if (i == std::string::npos)
            continue;
        if (rest[i] == '"' || rest[i] == '[' || rest[i] == '`') {
            const char close = rest[i] == '[' ? ']' : rest[i];
            std::size_t j = i + 1;
            while (j < rest.size() &&
                   !(rest[j] == close && (j + 1 >= rest.size() || rest[j + 1] != close)))
                j += rest[j] == close ? 2 : 1;
            i = j + 1;
        } else {
            i = rest.find_first_of(" \t\r\n(", i);
        }
        std::string quoted = "\"";
        for (char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += "\"";
        if (type == "table")
            statements.push_back("CREATE TEMP TABLE " + quoted + rest.substr(i));
        else
            statements.push_back((upper.substr(0, at).find("UNIQUE") != std::string::npos
                                      ? "CREATE UNIQUE INDEX "
                                      : "CREATE INDEX ") +
                                 std::string("temp.") + quoted + rest.substr(i));
    }
    if (rc != SQLITE_DONE)
        throw Error(std::string("Errore del database '") + kName + "': " + sqlite3_errmsg(db_) +
                    ".");
    if (statements.empty())
        throw Error("Tabella " + table + " non trovata nel database '" + kName + "'.");
    // Kept in memory: it is the working state of one run of the program.
    Exec("PRAGMA temp_store = MEMORY");
    for (const std::string& sql : statements)
        Exec(sql);
}

std::string Database::FindTable(const std::string& name) const {
    Statement stmt(
        db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    if (!stmt) {
        if (std::string known = FailureText(sqlite3_extended_errcode(db_), "leggere il database");
            !known.empty())
            throw Error(known);
        throw Error(std::string("Errore del database '") + kName + "': " + sqlite3_errmsg(db_) +
                    ".");
    }
    sqlite3_bind_text(stmt.get(), 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    std::string found;
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW)
        found = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        if (std::string known = FailureText(rc, "leggere il database"); !known.empty())
            throw Error(known);
        throw Error(std::string("Errore del database '") + kName + "': " + sqlite3_errstr(rc) +
                    ".");
    }
    return found;
}

void Database::Begin() {
    if (InTransaction())
        throw Error(std::string("Una transazione è già aperta sul database '") + kName + "'.");
    Exec("BEGIN IMMEDIATE");
}

void Database::Commit() {
    if (!InTransaction())
        throw Error(std::string("Nessuna transazione aperta sul database '") + kName + "'.");
    Exec("COMMIT");
}

void Database::Rollback() {
    if (InTransaction())
        Exec("ROLLBACK");
}

bool Database::InTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

} // namespace velcaro::store
