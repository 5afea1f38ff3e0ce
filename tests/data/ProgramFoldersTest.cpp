// Where the program finds its files, and the installed program's first start.
#include "data/ProgramFolders.h"
#include "platform/Error.h"
#include "platform/store/Database.h"
#include "tools/InstallDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace velcaro;
using data::ProgramFolders;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Missing parent folders are made first, so tests can write anywhere under the temporary root.
void WriteAll(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A prefix as the package installs it (<root>/usr/bin, <root>/usr/share/velcaro with the
// shipped database and family lists) and an empty home.
class Installed : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX in place and makes a new folder, which becomes the root of a
    // fake installation. The shipped database is built from the catalogue script under share/Dati,
    // two family lists are written with CRLF endings, and HOME is the only variable set.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velcaro-folders-XXXXXX").string();
        root = mkdtemp(pattern.data());
        bin = root / "usr" / "bin";
        share = root / "usr" / "share" / "velcaro";
        home = root / "home" / "anna";
        fs::create_directories(bin);
        fs::create_directories(home);
        tools::InstallDatabase((share / "Dati" / "Velcaro.db").string(),
                               std::string(VELCARO_SOURCE_DIR) +
                                   "/resources/catalogo/catalogo.sql");
        WriteAll(share / "Testo" / "Famiglie Pallet.txt", "EPAL\r\n");
        WriteAll(share / "Testo" / "Famiglie Contenitori.txt", "CASSA di LEGNO\r\n");
        env["HOME"] = home.string();
    }
    // The error_code overload keeps the cleanup from throwing.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A lookup backed by the env map. A missing name gives nullopt rather than an empty string, so
    // an unset variable and an empty one stay apart. It captures this, so it sees the map as it is
    // at each call, after a test has changed it.
    data::Environment Env() const {
        return [this](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end())
                return std::nullopt;
            return it->second;
        };
    }
    // bin stands for the folder of the executable; the shipped database under its sibling
    // share/velcaro is what the expectations below treat as an installation.
    ProgramFolders Locate() const { return data::LocateProgramFolders(bin, Env()); }
    fs::path UserDb() const { return home / ".local/share/Velcaro/Dati/Velcaro.db"; }
    // Collects the files beside the user database whose names start with
    // "Velcaro.db.danneggiato-"; rfind at position 0 is a prefix test. The folder must exist, or
    // directory_iterator throws.
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(UserDb().parent_path()))
            if (e.path().filename().string().rfind("Velcaro.db.danneggiato-", 0) == 0)
                found.push_back(e.path());
        return found;
    }

    fs::path root, bin, share, home;
    std::map<std::string, std::string> env;
};

} // namespace

// Each case gives environment variables, optional configuration text, and the expected data folder
// and database. The fault text names the mistake a failing check would show. Together the cases
// require these rules: an absolute XDG_DATA_HOME is used and a relative one is ignored; database=
// is read from XDG_CONFIG_HOME when set; a relative database= is resolved in the configuration
// folder; the last database= line wins even when empty; and lines starting with # or ; are not
// settings.
TEST_F(Installed, FoldersFollowTheXdgRulesAndTheConfiguration) {
    const struct {
        const char* fault;
        std::map<std::string, std::string> env;
        std::string conf; // Velcaro.conf in the configuration folder, "" for none
        fs::path data, database;
    } cases[] = {
        {"no XDG variables: not the XDG defaults",
         {},
         "",
         "H/.local/share/Velcaro",
         "H/.local/share/Velcaro/Dati/Velcaro.db"},
        {"XDG_DATA_HOME ignored",
         {{"XDG_DATA_HOME", "/srv/dati"}},
         "",
         "/srv/dati/Velcaro",
         "/srv/dati/Velcaro/Dati/Velcaro.db"},
        {"a relative XDG_DATA_HOME taken as a folder",
         {{"XDG_DATA_HOME", "dati"}},
         "",
         "H/.local/share/Velcaro",
         "H/.local/share/Velcaro/Dati/Velcaro.db"},
        {"the configured database ignored",
         {},
         "# mio\ndatabase = /srv/comune/Velcaro.db\n",
         "H/.local/share/Velcaro",
         "/srv/comune/Velcaro.db"},
        {"a relative configured database not taken from the configuration folder",
         {},
         "database=altro.db\n",
         "H/.local/share/Velcaro",
         "H/.config/Velcaro/altro.db"},
        {"XDG_CONFIG_HOME ignored",
         {{"XDG_CONFIG_HOME", "H/conf"}},
         "database=/x/y.db\n",
         "H/.local/share/Velcaro",
         "/x/y.db"},
        {"an empty setting not bringing back the default",
         {},
         "database=/x/y.db\ndatabase=\n",
         "H/.local/share/Velcaro",
         "H/.local/share/Velcaro/Dati/Velcaro.db"},
        {"other settings taken for the database",
         {},
         "tema=scuro\n; database=/no.db\n",
         "H/.local/share/Velcaro",
         "H/.local/share/Velcaro/Dati/Velcaro.db"},
    };
    // "H/…" is inside the temporary home.
    auto expand = [&](const fs::path& p) {
        // A path written as "H/…" is moved under the temporary home by dropping the first two
        // characters; any other path is kept as it is.
        const std::string s = p.string();
        return s.rfind("H/", 0) == 0 ? home / s.substr(2) : p;
    };
    for (const auto& c : cases) {
        // The environment is rebuilt for each case, and HOME is set last so that no case can leave
        // it out.
        env.clear();
        for (const auto& [name, value] : c.env)
            env[name] = expand(value).string();
        env["HOME"] = home.string();
        // The configuration folder follows XDG_CONFIG_HOME when it is set, else ~/.config.
        const fs::path confDir =
            env.count("XDG_CONFIG_HOME") ? fs::path(env["XDG_CONFIG_HOME"]) : home / ".config";
        // Both possible configuration folders are cleared so that a previous case's file cannot
        // affect this one.
        fs::remove_all(home / ".config");
        fs::remove_all(home / "conf");
        if (!c.conf.empty())
            WriteAll(confDir / "Velcaro" / "Velcaro.conf", c.conf);
        const ProgramFolders f = Locate();
        EXPECT_TRUE(f.installed) << c.fault;
        EXPECT_EQ(f.resources, share) << c.fault;
        EXPECT_EQ(f.data, expand(c.data)) << c.fault;
        EXPECT_EQ(f.database, expand(c.database)) << c.fault;
    }
}

// Without a shipped database under a sibling share/velcaro, the program counts as one folder.
// Resources, data and database all sit under the executable's folder, and PrepareUserData gives no
// notice there.
TEST_F(Installed, BuildFolderAndLookalikesStayOneProgramFolder) {
    const struct {
        const char* fault;
        fs::path exeDir;
    } cases[] = {
        {"the build folder taken for an installation", root / "build" / "Velcaro"},
        {"a bin folder without the shipped database taken for an installation",
         root / "opt" / "bin"},
    };
    fs::create_directories(root / "opt" / "bin");
    // Only the folder is made, so it is the database file, not the folder, that must decide
    // whether the program counts as installed.
    fs::create_directories(root / "opt" / "share" / "velcaro" / "Dati"); // no Velcaro.db
    for (const auto& c : cases) {
        const ProgramFolders f = data::LocateProgramFolders(c.exeDir, Env());
        EXPECT_FALSE(f.installed) << c.fault;
        EXPECT_EQ(f.resources, c.exeDir) << c.fault;
        EXPECT_EQ(f.data, c.exeDir) << c.fault;
        EXPECT_EQ(f.database, c.exeDir / "Dati" / "Velcaro.db") << c.fault;
        EXPECT_TRUE(data::PrepareUserData(f).empty()) << c.fault;
    }
    // PrepareUserData must not create a Dati folder inside a folder that is not installed.
    EXPECT_FALSE(fs::exists(root / "build" / "Velcaro" / "Dati")) << "the build folder was filled";
}

// Clearing env removes HOME as well. Locate must then fail with an Italian message that mentions
// the personal folder.
TEST_F(Installed, NoHomeIsAnItalianError) {
    env.clear();
    try {
        Locate();
        FAIL() << "no error without HOME";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("cartella personale"), std::string::npos) << e.what();
    }
}

// The first PrepareUserData copies the shipped database byte for byte and the family lists, and
// makes EXCEL. A second run then follows user changes and a newer package. It must overwrite
// nothing, bring back no list the user deleted, copy no list new in the package, and set nothing
// aside.
TEST_F(Installed, FirstStartCopiesTheDefaultsAndLaterStartsKeepTheUsersChanges) {
    const ProgramFolders f = Locate();
    EXPECT_TRUE(data::PrepareUserData(f).empty());
    const fs::path user = f.data;
    EXPECT_TRUE(fs::is_directory(user / "EXCEL"));
    EXPECT_EQ(ReadAll(user / "Testo" / "Famiglie Pallet.txt"), "EPAL\r\n");
    EXPECT_EQ(ReadAll(UserDb()), ReadAll(share / "Dati" / "Velcaro.db"));

    // The user's own catalogue and list, then a newer package with other defaults.
    store::Database::Open(UserDb().string())->Exec("DELETE FROM Contenitori");
    WriteAll(user / "Testo" / "Famiglie Pallet.txt", "MIO PALLET\r\n");
    fs::remove(user / "Testo" / "Famiglie Contenitori.txt");
    WriteAll(share / "Testo" / "Famiglie Pallet.txt", "EPAL\r\nNUOVO\r\n");
    WriteAll(share / "Testo" / "Famiglie Separatori.txt", "ONDA\r\n");
    // The bytes are kept so the second run can be shown to leave the user's database as it was.
    const std::string userDb = ReadAll(UserDb());

    EXPECT_TRUE(data::PrepareUserData(f).empty());
    EXPECT_EQ(ReadAll(UserDb()), userDb) << "the user's catalogue was overwritten";
    EXPECT_EQ(ReadAll(user / "Testo" / "Famiglie Pallet.txt"), "MIO PALLET\r\n");
    EXPECT_EQ(ReadAll(user / "Testo" / "Famiglie Contenitori.txt"), "CASSA di LEGNO\r\n")
        << "a list the user lacks is not brought back";
    EXPECT_EQ(ReadAll(user / "Testo" / "Famiglie Separatori.txt"), "ONDA\r\n")
        << "a list new in the package is not copied";
    EXPECT_TRUE(SetAside().empty());
}

TEST_F(Installed, DamagedDatabaseIsSetAsideAndMadeAnewWithAnItalianNotice) {
    const ProgramFolders f = Locate();
    data::PrepareUserData(f);
    const std::string sound = ReadAll(UserDb());
    // A sound file cut in the middle of its pages: SQLite opens it, the check finds it short.
    const std::string cut = sound.substr(0, sound.size() / 2);
    const struct {
        const char* fault;
        std::string bytes;
    } cases[] = {
        {"text taken for a database", "questo non è un database\n"},
        {"an empty file taken for a database", ""},
        {"a truncated database taken as sound", cut},
    };
    // Each case clears earlier set-aside files, then writes the damaged bytes and a stale journal.
    // DatabaseDamage must report the damage, and PrepareUserData must give exactly one notice.
    // Both the file and its journal must be moved aside, the database recreated from the shipped
    // copy, and no journal left behind.
    for (const auto& c : cases) {
        for (const auto& p : SetAside())
            fs::remove(p);
        WriteAll(UserDb(), c.bytes);
        WriteAll(UserDb().string() + "-journal", "vecchio giornale");
        EXPECT_FALSE(data::DatabaseDamage(UserDb()).empty()) << c.fault;
        const auto notices = data::PrepareUserData(f);
        ASSERT_EQ(notices.size(), 1u) << c.fault;
        EXPECT_NE(notices[0].find("messo da parte"), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find("ricreato"), std::string::npos) << notices[0];
        const auto aside = SetAside();
        ASSERT_EQ(aside.size(), 2u) << c.fault << ": the file and its journal";
        // The test takes the shorter of the two set-aside names as the database file and the
        // longer as its journal.
        const fs::path kept =
            aside[0].string().size() < aside[1].string().size() ? aside[0] : aside[1];
        EXPECT_EQ(ReadAll(kept), c.bytes) << c.fault << ": the damaged file was not kept";
        EXPECT_NE(notices[0].find(kept.filename().string()), std::string::npos) << notices[0];
        // The rebuilt file must be byte for byte the same as the first copy made from the shipped
        // database.
        EXPECT_EQ(ReadAll(UserDb()), sound) << c.fault;
        EXPECT_FALSE(fs::exists(UserDb().string() + "-journal"))
            << c.fault << ": the old journal would be played into the new file";
        // An empty result from DatabaseDamage means no damage found.
        EXPECT_EQ(data::DatabaseDamage(UserDb()), "") << c.fault;
    }
}

TEST_F(Installed, DatabaseLockedByAnotherVelcaroIsNotTakenForDamaged) {
    const ProgramFolders f = Locate();
    data::PrepareUserData(f);
    auto other = store::Database::Open(UserDb().string());
    // The exclusive transaction holds the lock on the file while PrepareUserData runs. A locked
    // file must get no notice and must not be moved, and ROLLBACK then releases the lock.
    other->Exec("BEGIN EXCLUSIVE");
    EXPECT_TRUE(data::PrepareUserData(f).empty());
    other->Exec("ROLLBACK");
    EXPECT_TRUE(SetAside().empty()) << "a database in use was set aside";
}

// With database= pointing elsewhere, PrepareUserData leaves that file alone and makes no default
// database. It still prepares the Testo folder in the data folder.
TEST_F(Installed, ConfiguredDatabaseIsTheUsersToLookAfter) {
    const fs::path other = root / "altrove" / "comune.db";
    WriteAll(other, "non toccare");
    WriteAll(home / ".config" / "Velcaro" / "Velcaro.conf", "database=" + other.string() + "\n");
    const ProgramFolders f = Locate();
    EXPECT_EQ(f.database, other);
    EXPECT_TRUE(data::PrepareUserData(f).empty());
    EXPECT_EQ(ReadAll(other), "non toccare");
    EXPECT_FALSE(fs::exists(UserDb())) << "a database nobody uses was made";
    EXPECT_TRUE(fs::is_directory(f.data / "Testo"));
}

TEST_F(Installed, DataFolderThatCannotBeMadeIsAnItalianError) {
    // A file where the data folder should be: even root cannot make a folder there.
    WriteAll(home / ".local" / "share" / "Velcaro", "un file");
    try {
        data::PrepareUserData(Locate());
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Impossibile creare la cartella dei dati"),
                  std::string::npos)
            << e.what();
    }
}

// Exports are proposed where the user keeps documents; the folder chosen later is kept in
// the configuration beside database=, and proposed while it exists.
TEST_F(Installed, ExportsGoToTheDocumentsFolderOrTheOneLastChosen) {
    // installed locates the folders as for a package; documents exists, while chosen is only made
    // once it is remembered.
    const ProgramFolders installed = Locate();
    const fs::path documents = home / "Documenti";
    const fs::path chosen = root / "condivisa" / "riepiloghi";
    const fs::path conf = home / ".config/Velcaro/Velcaro.conf";
    fs::create_directories(documents);

    // A build folder keeps its own EXCEL/.
    EXPECT_EQ(data::ExportFolder(ProgramFolders::InOneFolder(root / "build"), Env(), documents),
              root / "build" / "EXCEL");
    // Installed: the documents folder, never the hidden data folder; no documents folder
    // yet: the home folder.
    EXPECT_EQ(data::ExportFolder(installed, Env(), documents), documents);
    // When the documents folder passed in does not exist, the home folder is proposed.
    EXPECT_EQ(data::ExportFolder(installed, Env(), home / "Documents"), home);

    // The user's choice, remembered with the rest of the configuration left as it was.
    WriteAll(conf, "# catalogo condiviso\ndatabase=/srv/velcaro.db\nesportazioni=/vecchia\n");
    fs::create_directories(chosen);
    // The existing esportazioni= line is replaced in place, and the comment and database= line
    // stay as they were.
    data::RememberExportFolder(conf, chosen);
    EXPECT_EQ(ReadAll(conf), "# catalogo condiviso\ndatabase=/srv/velcaro.db\nesportazioni=" +
                                 chosen.string() + "\n");
    EXPECT_EQ(data::ExportFolder(installed, Env(), documents), chosen);
    // database= is still read from the rewritten file.
    EXPECT_EQ(data::ConfiguredDatabase(conf), fs::path("/srv/velcaro.db"));
    // Chosen again elsewhere: one line, the new one.
    data::RememberExportFolder(conf, documents);
    EXPECT_EQ(ReadAll(conf), "# catalogo condiviso\ndatabase=/srv/velcaro.db\nesportazioni=" +
                                 documents.string() + "\n");
    // A remembered folder that went away (an unplugged disk) gives way to the documents.
    data::RememberExportFolder(conf, chosen);
    // Once the remembered folder is gone, the proposal falls back to the documents folder.
    fs::remove_all(chosen);
    EXPECT_EQ(data::ExportFolder(installed, Env(), documents), documents);

    // No configuration yet: the file and its folder are made.
    fs::remove_all(home / ".config");
    // With no configuration at all, its folder is made and the file holds only the new line.
    data::RememberExportFolder(conf, documents);
    EXPECT_EQ(ReadAll(conf), "esportazioni=" + documents.string() + "\n");
}

// A file stands where the configuration folder should be, so RememberExportFolder must throw. The
// message must begin with "Impossibile salvare la configurazione", followed by the path; rfind at
// position 0 tests that prefix. The blocking file must be left as it was.
TEST_F(Installed, AConfigurationThatCannotBeWrittenIsAnItalianError) {
    // A file where the configuration's folder should be: no user, root neither, writes there.
    WriteAll(home / ".config" / "Velcaro", "non una cartella");
    const fs::path conf = home / ".config/Velcaro/Velcaro.conf";
    try {
        data::RememberExportFolder(conf, home);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      "Impossibile salvare la configurazione '" + conf.string() + "': ", 0),
                  0u)
            << e.what();
    }
    EXPECT_EQ(ReadAll(home / ".config" / "Velcaro"), "non una cartella");
}
