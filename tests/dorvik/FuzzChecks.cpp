/*
 * Implements the two property checks shared by the fuzz tests. RegistryTextProblem parses the
 * bytes and demands a byte-exact write-back. It then applies up to eight edits through
 * EditProblem, each on a fresh copy of the parsed text. PeImageProblem reads the version block and
 * queries a fixed list of entries. Helpers in the anonymous namespace compare names ignoring ASCII
 * case, cut text into lines, and check line order and UTF-8 form. Each check returns a message for
 * the first broken property, or nothing when all hold.
 */
#include "FuzzChecks.h"

#include "PeVersion.h"
#include "RegistryFile.h"

#include <algorithm>
#include <utility>

namespace dorvik::fuzz {

namespace {

using Pair = std::pair<std::string, std::string>;

// Only A to Z are folded, so any other byte, including non-ASCII ones, must match exactly.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const std::string& b) {
    // The lengths are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

bool SamePair(const Pair& a, const Pair& b) {
    // Key and value name must both match ignoring case; this is how duplicate edits are found and
    // how the edited value is skipped when the others are compared.
    return SameName(a.first, b.first) && SameName(a.second, b.second);
}

// The text cut after each '\n'.
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto newline = text.find('\n', at);
        // Each piece keeps its own '\n'. A text without a final newline ends in a piece without
        // one, and an empty text gives no pieces. Example: "a\nb" gives "a\n" and "b".
        const auto end = newline == std::string::npos ? text.size() : newline + 1;
        pieces.push_back(text.substr(at, end - at));
        at = end;
    }
    return pieces;
}

bool WithoutLineEnd(const std::string& piece, const std::string& other) {
    auto bare = [](std::string s) {
        // Strips every trailing '\n' and '\r', so "x\r\n", "x\n" and "x" all count as the same
        // line.
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s;
    };
    return bare(piece) == bare(other);
}

// Every old line is still there, in order; only the last may have gained a line end.
bool LinesKept(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::size_t j = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool last = i + 1 == before.size();
        // Greedy in-order match that skips new lines until one equals the old line. Only the old
        // last line may match a line that differs in its line end, e.g. old "b" against new "b\n",
        // since appending after it adds the missing newline.
        while (j < after.size() &&
               !(after[j] == before[i] || (last && WithoutLineEnd(after[j], before[i]))))
            ++j;
        if (j == after.size())
            return false;
        // Moves past the matched line so the next old line must be found later in the new text.
        ++j;
    }
    return true;
}

std::optional<std::string> EditProblem(const RegistryText& original, const Pair& edit,
                                       const std::string& data) {
    const std::string what = "setting [" + edit.first + "] " + edit.second + "=" + data + ": ";
    RegistryText edited = original;
    // SetValue must succeed exactly when both the value with its data and the key can be stored.
    const bool storable =
        RegistryText::CanHold(edit.second, data) && RegistryText::CanHoldKey(edit.first);
    if (edited.SetValue(edit.first, edit.second, data) != storable)
        return what + "SetValue disagrees with CanHold";
    const std::string before = original.Bytes();
    const std::string written = edited.Bytes();
    // A refused edit must leave the bytes exactly as they were, and nothing more is checked.
    if (!storable)
        return written == before ? std::nullopt
                                 : std::optional<std::string>(what + "a refused value changed "
                                                                     "the text");
    const RegistryText again(written);
    if (again.Bytes() != written)
        return what + "the written text is not written back byte for byte";
    if (again.Value(edit.first, edit.second) != data)
        return what + "the value does not read back";
    if (!again.HasKey(edit.first))
        return what + "its key does not exist";
    // Every key of the original must survive the reparse, and every value other than the edited
    // one must read back unchanged.
    for (const Pair& other : original.ValueNames()) {
        if (!again.HasKey(other.first))
            return what + "key [" + other.first + "] is gone";
        if (!SamePair(other, edit) &&
            again.Value(other.first, other.second) != original.Value(other.first, other.second))
            return what + "value [" + other.first + "] " + other.second + " changed";
    }
    const auto oldLines = Pieces(before);
    const auto newLines = Pieces(written);
    // Replacing an existing value may change at most one line and never the line count. Adding a
    // value may insert lines anywhere, but every old line must stay in order.
    if (original.Value(edit.first, edit.second)) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < std::min(oldLines.size(), newLines.size()); ++i)
            changed += oldLines[i] != newLines[i];
        if (oldLines.size() != newLines.size() || changed > 1)
            return what + "more than the value's own line changed";
    } else if (!LinesKept(oldLines, newLines)) {
        return what + "a line of the old text is missing";
    }
    return std::nullopt;
}

bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4. A continuation byte or 11111xxx gives 0. Example: 0xC3 >> 5 is 6, so 2.
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // A sequence cut off by the end fails. For example, a lone 0xE2 at the end needs 3 bytes
        // but has only 1.
        if (n == 0 || s.size() - i < n)
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
                return false;
        i += n;
    }
    return true;
}

} // namespace

std::optional<std::string> RegistryTextProblem(std::string_view bytes) {
    const RegistryText text(bytes);
    // Parsing and writing back untouched bytes must be the identity, even for garbage input.
    if (text.Bytes() != bytes)
        return "an unchanged text is not written back byte for byte";
    // A few values of the text itself, the dialect and a value in a key that is new.
    std::vector<Pair> edits;
    for (const Pair& pair : text.ValueNames()) {
        // At most six distinct existing pairs are kept, so with the two fixed edits below there
        // are at most eight.
        if (edits.size() == 6)
            break;
        if (std::none_of(edits.begin(), edits.end(),
                         [&](const Pair& seen) { return SamePair(seen, pair); }))
            edits.push_back(pair);
    }
    // The dialect value is always edited, whether the text already holds it or not.
    edits.emplace_back("SOFTWARE\\Borland\\Database Engine\\Settings\\Drivers\\Intrbase\\Db Open",
                       "SQLDIALECT");
    edits.emplace_back("Fuzz\\New Key", "Name");
    const std::string data[] = {"3", " a=b ; [c] \\ ", ""};
    // Data cycles with the edit index: 0 gets "3", 1 gets a string full of parser syntax, 2 gets
    // the empty string, 3 gets "3" again, and so on.
    for (std::size_t i = 0; i < edits.size(); ++i)
        if (auto problem = EditProblem(text, edits[i], data[i % 3]))
            return problem;
    return std::nullopt;
}

std::optional<std::string> PeImageProblem(const std::vector<std::uint8_t>& image) {
    const auto block = pe::ReadVersionResource(image);
    // An image with no readable version resource is not a problem.
    if (!block)
        return std::nullopt;
    // A block is accepted only if it is non-empty and at most 1 << 20 = 1048576 bytes.
    if (block->empty() || block->size() > (1u << 20))
        return "a version block of " + std::to_string(block->size()) + " bytes";
    // The root "\" and the empty path sit beside real string paths. Only texts actually returned
    // are checked for UTF-8.
    for (const char* entry :
         {"StringFileInfo\\040904E4\\FileVersion", "StringFileInfo\\040904E4\\ProductName",
          "StringFileInfo", "VarFileInfo\\Translation", "\\", ""}) {
        const auto text = pe::QueryString(*block, entry);
        if (text && !ValidUtf8(*text))
            return std::string("entry ") + entry + " is no valid UTF-8";
    }
    return std::nullopt;
}

} // namespace dorvik::fuzz
