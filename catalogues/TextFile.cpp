/*
 * Decodes text files from disk and encodes editor text back to them. Reading decodes the bytes as
 * UTF-8 or Windows-1252, splits them at any line break, and for the editor rejoins the lines with
 * "\r\n". Writing converts the text to UTF-16 units, maps each unit to a Windows-1252 byte through
 * a table built once from the program's conversion, and refuses the first unit without a byte.
 * Only after that does it resolve links and hand the bytes to the durable writer.
 */
#include "catalogues/TextFile.h"

#include "platform/text/Lines.h"

#include "catalogues/EditorSearch.h"
#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/text/Codepage.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace velcaro::catalogues {

namespace {

// Windows-1252 as UTF-16 units, read off the program's one conversion table. The five
// bytes the code page leaves undefined come back as U+0081…, so they are written back as
// the bytes they were read from.
const std::array<char16_t, 256>& Windows1252() {
    // Built on the first call only: each byte goes alone through the code-page conversion and back
    // to UTF-16, and its first unit is kept.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[static_cast<std::size_t>(b)] =
                ToMemoText(text::Cp1252ToUtf8(std::string(1, static_cast<char>(b))))[0];
        return t;
    }();
    return table;
}

bool ToWindows1252(char16_t c, char& byte) {
    const auto& table = Windows1252();
    // A unit below 256 that the table maps to itself is its own byte. Units can never hold '\r'
    // here, because ToMemoText has turned every break into '\n'.
    if (c < table.size() && table[c] == c) {
        byte = static_cast<char>(c);
        return true;
    }
    // Characters the code page places at 0x80..0x9F, such as U+0178 at 0x9F, are found by scanning
    // that row.
    for (std::size_t b = 0x80; b < 0xA0; ++b) {
        if (table[b] == c) {
            byte = static_cast<char>(b);
            return true;
        }
    }
    return false;
}

std::string EncodeForDisk(std::string_view text, const std::string& shownName) {
    const std::u16string units = ToMemoText(text);
    std::string bytes;
    // Each '\n' grows to two bytes; the extra sixteenth is room for those.
    bytes.reserve(units.size() + units.size() / 16);
    int line = 1;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c == u'\n') {
            bytes += "\r\n";
            ++line;
            continue;
        }
        char byte = 0;
        if (ToWindows1252(c, byte)) {
            bytes += byte;
            continue;
        }
        // A surrogate pair is named as one character: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = U+1F600.
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() &&
                          units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        const std::u16string_view shown(units.data() + i, pair ? 2 : 1);
        const char32_t code = pair ? 0x10000 + ((c - 0xD800u) << 10) + (units[i + 1] - 0xDC00u) : c;
        char number[16];
        std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
        throw Error("Il carattere «" + FromMemoText(shown) + "» (" + number + ", riga " +
                    std::to_string(line) +
                    ") non esiste nella codifica Windows-1252 dei file di testo: il file \"" +
                    shownName + "\" non è stato salvato.");
    }
    return bytes;
}

} // namespace

std::string DecodeTextFile(std::string_view bytes) {
    // Everything from the first NUL on is dropped before the UTF-8 test.
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    return text::IsValidUtf8(bytes) ? std::string(bytes) : text::Cp1252ToUtf8(bytes);
}

std::vector<std::string> SplitLines(std::string_view text) {
    const auto views = text::SplitLines(text);
    std::vector<std::string> lines(views.begin(), views.end());
    // A text that ends with a break, or is empty, has an empty last line: written back, the
    // break is kept.
    if (text.empty() || text.back() == '\r' || text.back() == '\n')
        lines.emplace_back();
    return lines;
}

std::string ReadTextFileBytes(const std::string& path, const std::string& shownName) {
    return ReadRegularFileOrThrow(path, shownName);
}

std::string ReadEditorText(const std::string& path, const std::string& shownName) {
    const std::vector<std::string> lines =
        SplitLines(DecodeTextFile(ReadTextFileBytes(path, shownName)));
    // SplitLines always returns at least one line, so front() has an element even for an empty
    // file.
    std::string text = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i)
        text += "\r\n" + lines[i];
    return text;
}

void WriteEditorText(const std::string& path, const std::string& shownName, std::string_view text) {
    const std::string bytes = EncodeForDisk(text, shownName);
    const auto fail = [&](const std::string& reason) {
        return Error("Impossibile salvare il file \"" + shownName + "\": " + reason + ".");
    };

    // A link is written through, so the link stays a link.
    std::filesystem::path target(path);
    struct stat st {};
    // stat follows links, so the folder and regular-file checks apply to the link's target. A path
    // that does not exist yet skips them and is written as given.
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw fail("il nome indica una cartella");
        if (!S_ISREG(st.st_mode))
            throw fail("il nome non indica un file");
        // Writing to the resolved path replaces the target file and leaves the link itself in
        // place.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    // A bare file name has an empty parent, which stands for the current folder.
    const std::filesystem::path folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw fail("la cartella \"" + folder.string() + "\" non esiste");
    try {
        durable::RemoveStaleTemporaries(folder);
        durable::WriteFile(target, bytes);
    } catch (const durable::WriteFailure& e) {
        throw fail(e.what());
    }
}

} // namespace velcaro::catalogues
