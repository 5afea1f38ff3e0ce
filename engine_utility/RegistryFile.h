#pragma once
// The registry hive HKEY_LOCAL_MACHINE kept in a small text file, since this platform
// has no registry of its own. The file looks like this:
//
//   [SOFTWARE\Borland\Database Engine]
//   DLLPATH=C:\Program Files\Borland\Common Files\BDE
//   CONFIGFILE01=C:\Program Files\Borland\Common Files\BDE\IDAPI32.CFG
//
//   [SOFTWARE\Borland\Database Engine\Settings\Drivers\Intrbase\Db Open]
//   SQLDIALECT=3
//
// A "[key path]" line starts a key; "name=value" lines below it are its string values.
// Blanks around a name are dropped, a value is kept exactly as written up to the end of
// the line. Lines starting with ';' or '#', blank lines and anything else are ignored.
// Key paths and value names are matched without regard to letter case, as the registry
// does, and a key exists when it or one of its subkeys has a section.
//
// The file is often written by hand, so a change rewrites only the line it touches:
// comments, blank lines, stray lines and line ends stay exactly as they were.

#include "EnginePlatform.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dorvik {

// The text of a registry file, line by line. Key paths given to it are compared in
// their plain form ("\A\\B\" is "A\B").
class RegistryText {
public:
    explicit RegistryText(std::string_view bytes);

    // The file again: the bytes it was made from, with the changes made since.
    std::string Bytes() const;

    bool HasKey(const std::string& path) const;

    // The value the registry reads: when a key or a value appears more than once (in
    // another letter case, say), the last one in the file.
    std::optional<std::string> Value(const std::string& path, const std::string& name) const;

    // Every (key path, value name) pair as written, in file order, repeats included.
    std::vector<std::pair<std::string, std::string>> ValueNames() const;

    // Whether a value line "name=data" would read back as exactly this name and data:
    // no line break, no '=' in the name, and a name that does not start a comment or
    // a key.
    static bool CanHold(const std::string& name, const std::string& data);
    static bool CanHoldKey(const std::string& path);

    // Adds a section for the key at the end unless the key exists. False when the
    // path cannot be written as a section.
    bool AddKey(const std::string& path);

    // Changes the line that Value reads, or adds one to the last section of the key
    // (adding the section when there is none). False when CanHold refuses it.
    bool SetValue(const std::string& path, const std::string& name, const std::string& data);

private:
    enum class Kind { Other, Key, Value };
    struct Line {
        std::string Text; // without its line end
        std::string End;  // "\n", "\r\n", or what the last line ends with ("" or "\r")
        Kind Type = Kind::Other;
        std::string Path; // of the key this line starts or belongs to
        std::string Name; // of a value line
        std::string Data; // of a value line
    };

    static Line Parse(std::string text, std::string end, const std::string& section);
    std::string LineEnd() const;
    void EndLastLine();
    void AppendSection(const std::string& key);

    std::vector<Line> lines_;
};

class RegistryFile {
public:
    explicit RegistryFile(std::filesystem::path file);

    // $XDG_CONFIG_HOME/Dorvik/HKEY_LOCAL_MACHINE.reg, or ~/.config/Dorvik/... when
    // XDG_CONFIG_HOME is unset; a relative file name when neither can be found.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return file_; }

    // nullptr when the file or the key is missing (and canCreate is false), or when the
    // key cannot be created. Values are read and written through the file each time,
    // so two open keys never disagree.
    std::unique_ptr<RegistryKey> OpenKey(const std::string& path, bool canCreate);

private:
    std::filesystem::path file_;
};

} // namespace dorvik
