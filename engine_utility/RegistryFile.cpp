/*
 * Holds a registry text file as a list of parsed lines and serves keys from it. RegistryText cuts
 * the bytes into lines, each keeping its text, its exact line end and the path of the section it
 * falls under. Bytes joins them again, so lines no edit touched come back byte for byte. AddKey
 * and SetValue change or insert single lines. OpenKey loads the file, adds a section when asked
 * and writes it back through ReplaceFile; FileKey keeps only the file and the plain key path, and
 * loads the file again on every read and write.
 */
#include "RegistryFile.h"

#include "RegularFile.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace dorvik {

namespace {

namespace fs = std::filesystem;

// Only ASCII letters are folded, so bytes of multibyte UTF-8 letters must match exactly.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// Only spaces and tabs count as blanks; a line's trailing '\r' has already been moved into its End
// by the constructor.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// "\A\\B\" -> "A\B": the form in which key paths are compared and stored.
std::string NormalKeyPath(const std::string& path) {
    std::string result;
    std::string part;
    // Empty parts are dropped, which removes doubled, leading and trailing backslashes; blanks
    // inside a part are kept, and a path of only backslashes becomes "", which CanHoldKey refuses.
    auto flush = [&] {
        if (part.empty())
            return;
        if (!result.empty())
            result += '\\';
        result += part;
        part.clear();
    };
    for (char c : path) {
        if (c == '\\')
            flush();
        else
            part += c;
    }
    // The last part has no backslash after it, so it is flushed here.
    flush();
    return result;
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

// Nothing when the file is missing or cannot be read (a pipe or a folder, say).
std::optional<RegistryText> Load(const fs::path& file) {
    const auto opened = RegularFile::Open(file);
    // Missing and unreadable both give nothing; callers that must tell them apart ask Exists.
    if (!opened)
        return std::nullopt;
    const auto bytes = opened->ReadAll();
    if (!bytes)
        return std::nullopt;
    return RegistryText(*bytes);
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    // The error_code form reports false instead of throwing when the path cannot be examined.
    return fs::exists(file, ec);
}

} // namespace

// "a\r\nb\r" gives the lines "a" with End "\r\n" and "b" with End "\r"; a final '\n' leaves no
// empty line after it, because the loop stops once the bytes run out.
RegistryText::RegistryText(std::string_view bytes) {
    std::string section;
    bool inSection = false;
    while (!bytes.empty()) {
        const auto newline = bytes.find('\n');
        std::string text(bytes.substr(0, newline));
        std::string end;
        if (newline == std::string_view::npos) {
            bytes = {};
        } else {
            end = "\n";
            bytes.remove_prefix(newline + 1);
        }
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            end.insert(0, "\r");
        }
        // Each line is stamped with the path of the last key line above it, which is how Value and
        // SetValue find a key's lines.
        Line line = Parse(std::move(text), std::move(end), section);
        if (line.Type == Kind::Key) {
            section = line.Path;
            inSection = true;
        } else if (line.Type == Kind::Value && !inSection) {
            line.Type = Kind::Other; // a value before the first key belongs to none
        }
        lines_.push_back(std::move(line));
    }
}

RegistryText::Line RegistryText::Parse(std::string text, std::string end,
                                       const std::string& section) {
    Line line{std::move(text), std::move(end), Kind::Other, section, {}, {}};
    const std::string trimmed = Trim(line.Text);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#')
        return line;
    // Brackets must open and close the trimmed line, so "[A] x=1" is not a key line and becomes a
    // value named "[A] x".
    if (trimmed.front() == '[' && trimmed.back() == ']') {
        line.Type = Kind::Key;
        line.Path = NormalKeyPath(trimmed.substr(1, trimmed.size() - 2));
        return line;
    }
    // The first '=' splits the line, so data may hold more '=': " Name = x=1" gives name "Name"
    // and data " x=1".
    const auto equals = line.Text.find('=');
    if (equals == std::string::npos)
        return line;
    line.Type = Kind::Value;
    line.Name = Trim(line.Text.substr(0, equals));
    line.Data = line.Text.substr(equals + 1);
    return line;
}

std::string RegistryText::Bytes() const {
    std::string bytes;
    for (const Line& line : lines_)
        bytes += line.Text + line.End;
    return bytes;
}

// The backslash test keeps "A\BC" from implying "A\B", while a section for "A\B\C" does imply it.
bool RegistryText::HasKey(const std::string& path) const {
    const std::string key = NormalKeyPath(path);
    for (const Line& line : lines_) {
        if (line.Type != Kind::Key)
            continue;
        if (SameName(line.Path, key))
            return true;
        // A subkey implies its parents.
        if (line.Path.size() > key.size() && line.Path[key.size()] == '\\' &&
            SameName(line.Path.substr(0, key.size()), key))
            return true;
    }
    return false;
}

std::optional<std::string> RegistryText::Value(const std::string& path,
                                               const std::string& name) const {
    const std::string key = NormalKeyPath(path);
    // Trimmed like the names taken from value lines, so " X " finds "X"; the data comes back
    // untrimmed.
    const std::string wanted = Trim(name);
    std::optional<std::string> found;
    for (const Line& line : lines_)
        if (line.Type == Kind::Value && SameName(line.Path, key) && SameName(line.Name, wanted))
            found = line.Data;
    return found;
}

std::vector<std::pair<std::string, std::string>> RegistryText::ValueNames() const {
    std::vector<std::pair<std::string, std::string>> names;
    for (const Line& line : lines_)
        if (line.Type == Kind::Value)
            names.emplace_back(line.Path, line.Name);
    return names;
}

// Name and data are checked against what Parse would make of "name=data": "#x" would read as a
// comment and "a=b" as name "a".
bool RegistryText::CanHold(const std::string& name, const std::string& data) {
    const std::string trimmed = Trim(name);
    return !trimmed.empty() && !HasLineBreak(name) && !HasLineBreak(data) &&
           name.find('=') == std::string::npos && trimmed[0] != ';' && trimmed[0] != '#' &&
           trimmed[0] != '[';
}

bool RegistryText::CanHoldKey(const std::string& path) {
    const std::string key = NormalKeyPath(path);
    // An empty plain path and any ']' are refused.
    return !key.empty() && !HasLineBreak(key) && key.find(']') == std::string::npos;
}

// The line end the file already uses, so that an added line matches its neighbours.
std::string RegistryText::LineEnd() const {
    // The first line ending in '\n', so "\r\n" when that is what the file uses; a file with no
    // such line gets "\n".
    for (const Line& line : lines_)
        if (!line.End.empty() && line.End.back() == '\n')
            return line.End;
    return "\n";
}

// A line is about to follow the last one, which may have been left without a line end.
void RegistryText::EndLastLine() {
    if (lines_.empty() || lines_.back().End.ends_with('\n'))
        return;
    // A lone "\r" is already in the bytes, so it is completed to "\r\n"; an empty end takes the
    // file's usual one, or the added line would run on from this one.
    lines_.back().End = lines_.back().End == "\r" ? "\r\n" : LineEnd();
}

bool RegistryText::AddKey(const std::string& path) {
    if (!CanHoldKey(path))
        return false;
    // True also when the key already exists, even only through a subkey's section, and then
    // nothing is written.
    if (!HasKey(path))
        AppendSection(NormalKeyPath(path));
    return true;
}

void RegistryText::AppendSection(const std::string& key) {
    const std::string end = LineEnd();
    EndLastLine();
    // A blank line between keys, as a person would leave one.
    if (!lines_.empty() && !Trim(lines_.back().Text).empty())
        lines_.push_back(Line{{}, end, Kind::Other, lines_.back().Path, {}, {}});
    lines_.push_back(Line{"[" + key + "]", end, Kind::Key, key, {}, {}});
}

bool RegistryText::SetValue(const std::string& path, const std::string& name,
                            const std::string& data) {
    if (!CanHold(name, data) || !CanHoldKey(path))
        return false;
    const std::string key = NormalKeyPath(path);
    const std::string wanted = Trim(name);
    // The line Value reads, so that what is written is what the next start sees.
    Line* target = nullptr;
    // The last match, as Value takes it, so the changed line is the one read back.
    for (Line& line : lines_)
        if (line.Type == Kind::Value && SameName(line.Path, key) && SameName(line.Name, wanted))
            target = &line;
    if (target) {
        // The name keeps its spelling and blanks; only what follows '=' changes.
        target->Text = target->Text.substr(0, target->Text.find('=') + 1) + data;
        target->Data = data;
        return true;
    }
    // None yet: after the last value (or the start) of the key's last section.
    std::size_t after = lines_.size();
    // Key and value lines of the key count, blank and comment lines do not, so a new value goes
    // before the blank line that ends a section and into its last section.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].Type != Kind::Other && SameName(lines_[i].Path, key))
            after = i;
    if (after == lines_.size()) {
        // Its own section, even when a subkey's section already makes the key exist.
        AppendSection(key);
        after = lines_.size() - 1;
    }
    const std::string end = LineEnd();
    // Only when appending after the last line can the previous line lack a line end.
    if (after + 1 == lines_.size())
        EndLastLine();
    // Name and data are set exactly as Parse would read the written line back, which CanHold
    // ensures.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                  Line{wanted + "=" + data, end, Kind::Value, key, wanted, data});
    return true;
}

namespace {

class FileKey : public RegistryKey {
public:
    FileKey(fs::path file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}

    std::string ReadString(const std::string& name) override {
        const auto text = Load(file_);
        if (!text)
            return {};
        return text->Value(path_, name).value_or(std::string());
    }

    void WriteString(const std::string& name, const std::string& data) override {
        // Refused before the file is read, so nothing is written.
        if (!RegistryText::CanHold(name, data))
            throw std::runtime_error("Failed to set data for '" + name + "'");
        auto text = Load(file_);
        // A file that exists but cannot be read is not replaced by one holding only this value.
        if (!text && Exists(file_))
            throw std::runtime_error("Failed to set data for '" + name + "': cannot read " +
                                     file_.string());
        if (!text)
            text.emplace(std::string_view());
        // When the key's section has gone from the file since OpenKey, SetValue adds it again.
        text->SetValue(path_, name, data);
        if (!ReplaceFile(file_, text->Bytes()))
            throw std::runtime_error("Failed to set data for '" + name + "' in " + file_.string());
    }

private:
    fs::path file_;
    std::string path_;
};

} // namespace

RegistryFile::RegistryFile(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path RegistryFile::DefaultPath() {
    fs::path base;
    // A variable that is set but empty counts as unset.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".config";
    return base / "Dorvik" / "HKEY_LOCAL_MACHINE.reg";
}

std::unique_ptr<RegistryKey> RegistryFile::OpenKey(const std::string& path, bool canCreate) {
    if (!RegistryText::CanHoldKey(path))
        return nullptr;
    const std::string key = NormalKeyPath(path);
    auto text = Load(file_);
    // A key implied by a subkey's section opens without writing the file.
    if (text && text->HasKey(key))
        return std::make_unique<FileKey>(file_, key);
    if (!canCreate)
        return nullptr;
    if (!text && Exists(file_))
        return nullptr; // there, but unreadable: never overwrite it
    if (!text)
        text.emplace(std::string_view());
    // The result is not checked: CanHoldKey has already accepted the path.
    text->AddKey(key);
    if (!ReplaceFile(file_, text->Bytes()))
        return nullptr;
    return std::make_unique<FileKey>(file_, key);
}

} // namespace dorvik
