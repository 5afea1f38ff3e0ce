#include "data/ProgramFolders.h"

#include "data/SoundFile.h"
#include "platform/store/Statement.h"

#include "platform/DurableFile.h"
#include "platform/Error.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace velcaro::data {

namespace {

// The parts of the writable folder and where the shipped copy of each lives.
constexpr const char* kDatabaseName = "Velcaro.db";

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// An XDG base folder: the variable when it holds an absolute path (the XDG rules say a
// relative one is to be ignored), else the given folder under $HOME.
fs::path XdgFolder(const Environment& env, const char* variable, const char* underHome) {
    if (auto value = env(variable); value && !value->empty() && fs::path(*value).is_absolute())
        return *value;
    const auto home = env("HOME");
    if (!home || home->empty())
        throw Error(std::string("Impossibile trovare la cartella personale dell'utente: né ") +
                    variable + " né HOME sono impostate.");
    return fs::path(*home) / underHome;
}

// A name for the set-aside file that no other file has: the date and time, and a counter
// when the same second already gave one.
fs::path SetAsideName(const fs::path& dbFile) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    const std::string base = dbFile.string() + ".danneggiato-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Copies through a DurableFile, so a full disk never leaves half a file where the program looks
// for a whole one.
void CopyWhole(const fs::path& from, const fs::path& to) {
    const auto fail = [&](const std::string& reason) {
        return Error("Impossibile copiare '" + from.string() + "' in '" + to.string() +
                     "': " + reason + ".");
    };
    std::ifstream in(from, std::ios::binary);
    if (!in)
        throw fail("il file non si può leggere");
    try {
        durable::DurableFile file(to);
        std::vector<char> chunk(1 << 16);
        while (in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            file.Write(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
        }
        if (in.bad())
            throw fail("errore di lettura");
        // The copy keeps the original's permissions and is writable by its owner whatever they
        // were.
        struct stat original {};
        if (::stat(from.c_str(), &original) != 0 ||
            ::chmod(file.TemporaryPath().c_str(), (original.st_mode & 07777) | 0600) != 0)
            throw durable::WriteFailure(durable::Step::Create, errno, to.parent_path());
        file.Commit();
    } catch (const durable::WriteFailure& e) {
        throw fail(e.what());
    }
}

void MakeFolder(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
        throw Error("Impossibile creare la cartella dei dati '" + dir.string() + "': " +
                    (ec ? ec.message() : std::string("esiste un file con quel nome")) + ".");
}

// The last value of "key=" in a configuration file; nullopt when the file or the key is absent.
std::optional<std::string> ConfiguredValue(const fs::path& confFile, const std::string& key) {
    std::error_code ec;
    if (!fs::exists(confFile, ec))
        return std::nullopt;
    std::ifstream in(confFile);
    if (!in)
        throw Error("Impossibile leggere la configurazione '" + confFile.string() + "'.");
    std::optional<std::string> found;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        const auto eq = line.find('=');
        if (eq != std::string::npos && Trim(line.substr(0, eq)) == key)
            found = Trim(line.substr(eq + 1));
    }
    return found;
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

} // namespace

ProgramFolders ProgramFolders::InOneFolder(const fs::path& programDir) {
    return {programDir, programDir, programDir / "Dati" / kDatabaseName, false};
}

Environment ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name.c_str()))
            return std::string(value);
        return std::nullopt;
    };
}

fs::path ConfigurationFile(const Environment& env) {
    return XdgFolder(env, "XDG_CONFIG_HOME", ".config") / "Velcaro" / "Velcaro.conf";
}

std::optional<fs::path> ConfiguredDatabase(const fs::path& confFile) {
    // "database=" brings back the default; an absolute value stays as it is.
    if (auto value = ConfiguredValue(confFile, "database"); value && !value->empty())
        return confFile.parent_path() / *value;
    return std::nullopt;
}

ProgramFolders LocateProgramFolders(const fs::path& exeDir, const Environment& env) {
    const fs::path share = exeDir.parent_path() / kInstalledShareDir;
    std::error_code ec;
    if (exeDir.filename() != "bin" || !fs::is_regular_file(share / "Dati" / kDatabaseName, ec))
        return ProgramFolders::InOneFolder(exeDir);
    ProgramFolders folders;
    folders.installed = true;
    folders.resources = share;
    folders.data = XdgFolder(env, "XDG_DATA_HOME", ".local/share") / "Velcaro";
    folders.database = folders.data / "Dati" / kDatabaseName;
    if (auto configured = ConfiguredDatabase(ConfigurationFile(env)))
        folders.database = *configured;
    return folders;
}

fs::path ExportFolder(const ProgramFolders& folders, const Environment& env,
                      const fs::path& documents) {
    if (!folders.installed)
        return folders.data / "EXCEL";
    const fs::path confFile = ConfigurationFile(env);
    if (auto chosen = ConfiguredValue(confFile, "esportazioni"); chosen && !chosen->empty()) {
        const fs::path folder = confFile.parent_path() / *chosen;
        if (IsFolder(folder))
            return folder;
    }
    if (IsFolder(documents))
        return documents;
    if (auto home = env("HOME"); home && IsFolder(*home))
        return *home;
    return documents; // the dialog itself falls back on a folder that is not there
}

void RememberExportFolder(const fs::path& confFile, const fs::path& folder) {
    std::vector<std::string> lines;
    std::error_code ec;
    if (fs::exists(confFile, ec)) {
        std::ifstream in(confFile);
        if (!in)
            throw Error("Impossibile leggere la configurazione '" + confFile.string() + "'.");
        for (std::string line; std::getline(in, line);) {
            const std::string t = Trim(line);
            const auto eq = t.find('=');
            const bool comment = !t.empty() && (t[0] == '#' || t[0] == ';');
            if (!comment && eq != std::string::npos && Trim(t.substr(0, eq)) == "esportazioni")
                continue; // replaced below
            lines.push_back(line);
        }
    }
    lines.push_back("esportazioni=" + folder.string());
    // Written whole under another name and renamed: the database= line must never be lost
    // to a full disk.
    const fs::path temp = confFile.string() + ".nuovo";
    fs::create_directories(confFile.parent_path(), ec);
    bool written = false;
    {
        std::ofstream out(temp, std::ios::trunc);
        for (const std::string& line : lines)
            out << line << '\n';
        out.flush();
        written = static_cast<bool>(out);
    }
    if (written)
        fs::rename(temp, confFile, ec);
    if (!written || ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw Error("Impossibile salvare la configurazione '" + confFile.string() +
                    "': " + (ec ? ec.message() : std::string("errore di scrittura")) + ".");
    }
}

std::string DatabaseDamage(const fs::path& dbFile) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "non si apre";
    }
    // Another Velcaro of the same user may be writing: wait for it a little, and a file still
    // locked after that is in use, not damaged.
    sqlite3_busy_timeout(db, 2000);
    std::string damage;
    int rc = SQLITE_ERROR;
    {
        store::Statement check(db, "PRAGMA quick_check");
        rc = check.PrepareResult();
        if (check)
            rc = sqlite3_step(check.get());
        const int code = rc & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            damage.clear();
        } else if (rc != SQLITE_ROW) {
            damage = "non è un database";
        } else {
            const auto* text = sqlite3_column_text(check.get(), 0);
            if (!text || std::string(reinterpret_cast<const char*>(text)) != "ok")
                damage = "è rovinato";
        }
    }
    // A file of no bytes passes the check as an empty database; it holds no tables and is
    // what a full disk leaves behind, so it is no database of ours either.
    if (damage.empty() && rc == SQLITE_ROW) {
        store::Statement tables(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
        if (tables && sqlite3_step(tables.get()) == SQLITE_ROW &&
            sqlite3_column_int(tables.get(), 0) == 0)
            damage = "non contiene alcuna tabella";
    }
    sqlite3_close(db); // the statements above are finalized by now
    return damage;
}

std::vector<std::string> PrepareUserData(const ProgramFolders& folders) {
    std::vector<std::string> notices;
    if (!folders.installed)
        return notices;
    for (const char* part : {"Dati", "Testo", "EXCEL"})
        MakeFolder(folders.data / part);

    // Family lists: each one the user does not have yet; an edited one stays as it is.
    std::error_code ec;
    for (fs::directory_iterator it(folders.resources / "Testo", ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path target = folders.data / "Testo" / it->path().filename();
        std::error_code exists;
        if (it->is_regular_file() && !fs::exists(target, exists))
            CopyWhole(it->path(), target);
    }

    const fs::path shipped = folders.resources / "Dati" / kDatabaseName;
    const fs::path own = folders.data / "Dati" / kDatabaseName;
    if (folders.database != own)
        return notices; // the user's configured file: theirs to look after
    if (!fs::exists(own, ec)) {
        CopyWhole(shipped, own);
        return notices;
    }
    if (KnownSound(own))
        return notices; // found sound and unchanged since: not read through again
    const std::string damage = DatabaseDamage(own);
    if (damage.empty())
        return notices;
    ForgetSound(own);
    // The damaged file and its journal go aside together: a journal left behind would be
    // played back into the new file.
    const fs::path aside = SetAsideName(own);
    fs::rename(own, aside, ec);
    if (ec)
        throw Error("Il database '" + own.string() + "' " + damage +
                    " e non è stato possibile metterlo da parte: " + ec.message() + ".");
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(own.string() + suffix, ignored))
            fs::rename(own.string() + suffix, aside.string() + suffix, ignored);
    }
    CopyWhole(shipped, own);
    notices.push_back("Il database dei dati '" + own.string() + "' " + damage +
                      ".\rÈ stato messo da parte come '" + aside.filename().string() +
                      "' e ricreato con il catalogo di esempio.");
    return notices;
}

} // namespace velcaro::data
