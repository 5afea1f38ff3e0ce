#pragma once
// Where the program finds its files. Two folders: one read-only (pictures, help, and when
// the program is installed the shipped defaults) and one the user's changes go to
// (Dati/Velcaro.db, Testo/, EXCEL/). In the build folder both are the program folder, as
// they always were; an installed program cannot write under /usr, so its writable folder
// is the user's data folder, filled from the shipped defaults the first time it starts.
//
// No toolkit here: the Qt main, the tests and the tools all locate the folders the same way.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velcaro::data {

struct ProgramFolders {
    std::filesystem::path resources; // read-only: Images/, HELP/ (+ Dati/, Testo/ defaults)
    std::filesystem::path data;      // writable: Dati/, Testo/, EXCEL/
    std::filesystem::path
        database; // the database "Velcaro": data/Dati/Velcaro.db or the configured file
    bool installed = false;

    // The build folder (or any copy of it): everything in one writable program folder.
    static ProgramFolders InOneFolder(const std::filesystem::path& programDir);
};

// The environment as the folder logic reads it; tests hand in their own.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;
Environment ProcessEnvironment();

// Where the installed program keeps its shipped files, relative to the prefix.
inline constexpr const char* kInstalledShareDir = "share/velcaro";

// The folders of an executable living in exeDir. It is installed when exeDir is <prefix>/bin
// and <prefix>/share/velcaro holds the shipped database; the data folder is then
// $XDG_DATA_HOME/Velcaro (default ~/.local/share/Velcaro) and the database may be moved
// elsewhere by "database=" in $XDG_CONFIG_HOME/Velcaro/Velcaro.conf. Anywhere else exeDir is
// the program folder. Throws velcaro::Error (Italian) when the user's folders cannot be named.
ProgramFolders LocateProgramFolders(const std::filesystem::path& exeDir, const Environment& env);

// The user's configuration file: $XDG_CONFIG_HOME/Velcaro/Velcaro.conf (default ~/.config/…).
std::filesystem::path ConfigurationFile(const Environment& env);

// The database file named by "database=" in a configuration file; nullopt when the file or
// the setting is absent. A relative path is taken from the configuration file's folder.
// Throws velcaro::Error (Italian) when the file exists but cannot be read.
std::optional<std::filesystem::path> ConfiguredDatabase(const std::filesystem::path& confFile);

// The folder the save dialog of the exports proposes. In a program folder its EXCEL/, as it
// always was. Installed: the folder the user last chose ("esportazioni=" in the
// configuration) while it exists, else the user's Documents folder (as the desktop names it,
// handed in by the caller) when it exists, else the home folder: never a hidden folder.
std::filesystem::path ExportFolder(const ProgramFolders& folders, const Environment& env,
                                   const std::filesystem::path& documents);

// Keeps the folder of the user's last export in the configuration file ("esportazioni="),
// every other line of the file as it was. Throws velcaro::Error (Italian) when the file
// cannot be written.
void RememberExportFolder(const std::filesystem::path& confFile,
                          const std::filesystem::path& folder);

// Makes the installed program's data folder ready: the folders made, every shipped family
// list and the shipped database copied when the user has none yet (what the user has is
// never overwritten), a damaged database (not a database, or failing PRAGMA quick_check) set
// aside as "Velcaro.db.danneggiato-<date>" and made anew from the shipped one. Returns the
// Italian notices the user must read. Does nothing for a program folder (not installed), and
// leaves a configured database alone: the user chose that file. Throws velcaro::Error
// (Italian) when the folder cannot be made or a file cannot be copied.
std::vector<std::string> PrepareUserData(const ProgramFolders& folders);

// Why a database file cannot be used: "" when it is a sound SQLite database with tables (or
// one that another program keeps locked: in use is not damaged), else the reason in Italian.
std::string DatabaseDamage(const std::filesystem::path& dbFile);

} // namespace velcaro::data
