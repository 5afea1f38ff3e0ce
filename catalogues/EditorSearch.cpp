#include "catalogues/EditorSearch.h"

#include "platform/text/Codepage.h"

#include <algorithm>

namespace velcaro::catalogues {

namespace {

// Upper case as the Windows-1252 code page has it: a..z, the accented letters à..þ of the
// Latin-1 range (÷ is no letter; ß and µ have no capital in the code page), ÿ whose capital
// Ÿ sits at 0x9F, and š, œ, ž. A character the code page cannot hold is compared as it is.
char16_t UpperCase(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 0x20);
    switch (c) {
    case 0xFF:
        return 0x178; // ÿ -> Ÿ
    case 0x161:
        return 0x160; // š -> Š
    case 0x153:
        return 0x152; // œ -> Œ
    case 0x17E:
        return 0x17D; // ž -> Ž
    default:
        return c;
    }
}

// Words are made of the ASCII digits and letters only; an accented letter ends a word.
bool IsDelimiter(char16_t c) {
    return !((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'));
}

bool IsWordStart(std::u16string_view text, std::size_t p) {
    return p < text.size() && !IsDelimiter(text[p]) && (p == 0 || IsDelimiter(text[p - 1]));
}

bool MatchesAt(std::u16string_view text, std::size_t p, std::u16string_view what, bool matchCase) {
    for (std::size_t i = 0; i < what.size(); ++i) {
        const char16_t a = text[p + i];
        const char16_t b = what[i];
        if (matchCase ? a != b : UpperCase(a) != UpperCase(b))
            return false;
    }
    return true;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && MatchesAt(a, 0, b, false);
}

std::optional<EditorSelection> SearchDown(std::u16string_view text, EditorSelection sel,
                                          std::u16string_view what, EditorSearchOptions options) {
    const std::size_t first = sel.start + sel.length;
    if (what.size() > text.size() || first > text.size() - what.size())
        return std::nullopt;
    const std::size_t last = text.size() - what.size();
    // Whole word steps past the word the search starts in, so that a word found and selected
    // is not found again. With nothing selected, though, a caret standing at a word start
    // has that word still ahead of it: the first word of a file must be found from the top.
    const bool firstIsCandidate = sel.length == 0 && IsWordStart(text, first);
    for (std::size_t p = first; p <= last; ++p) {
        if (options.wholeWord && !(p == first && firstIsCandidate)) {
            while (p <= last && !IsDelimiter(text[p]))
                ++p;
            while (p <= last && IsDelimiter(text[p]))
                ++p;
            if (p > last)
                return std::nullopt;
        }
        if (!MatchesAt(text, p, what, options.matchCase))
            continue;
        const std::size_t end = p + what.size();
        if (!options.wholeWord || end == text.size() || IsDelimiter(text[end]))
            return EditorSelection{p, what.size()};
    }
    return std::nullopt;
}

std::optional<EditorSelection> SearchUp(std::u16string_view text, EditorSelection sel,
                                        std::u16string_view what, EditorSearchOptions options) {
    if (sel.start < what.size())
        return std::nullopt;
    // Counting down with an index one past the candidate keeps the loop in unsigned numbers.
    for (std::size_t past = sel.start - what.size() + 1; past > 0; --past) {
        if (options.wholeWord) {
            while (past > 0 && IsDelimiter(text[past - 1]))
                --past;
            if (past == 0)
                return std::nullopt;
            while (past > 1 && !IsDelimiter(text[past - 2]))
                --past;
        }
        const std::size_t p = past - 1;
        if (!MatchesAt(text, p, what, options.matchCase))
            continue;
        const std::size_t end = p + what.size();
        if (!options.wholeWord || end == text.size() || IsDelimiter(text[end]))
            return EditorSelection{p, what.size()};
    }
    return std::nullopt;
}

// Replaces the selection and puts the caret where the next search must start: after the new
// text going down, before it going up, so that a replacement that contains the searched text
// is never found again (replace all upwards would otherwise never end).
void ReplaceSelection(EditorReplaceResult& r, std::u16string_view with, bool down) {
    r.text.replace(r.selection.start, r.selection.length, with);
    r.selection = {down ? r.selection.start + with.size() : r.selection.start, 0};
    ++r.replaced;
}

EditorReplaceResult ReplaceSelected(std::u16string_view text, EditorSelection selection,
                                    std::u16string_view what, std::u16string_view with,
                                    EditorSearchOptions options) {
    EditorReplaceResult r{std::u16string(text), selection, 0, false};
    r.selection.start = std::min(r.selection.start, text.size());
    r.selection.length = std::min(r.selection.length, text.size() - r.selection.start);
    if (!what.empty() &&
        EqualIgnoringCase(std::u16string_view(r.text).substr(r.selection.start, r.selection.length),
                          what))
        ReplaceSelection(r, with, options.down);
    return r;
}

} // namespace

std::optional<EditorSelection> CercaTestoEditor(std::u16string_view text, EditorSelection selection,
                                                std::u16string_view what,
                                                EditorSearchOptions options) {
    // Lengths are counted in full, never in 16 bits: a text of 65 536 characters or more is
    // searched to its end.
    if (what.empty() || text.empty())
        return std::nullopt;
    selection.start = std::min(selection.start, text.size());
    selection.length = std::min(selection.length, text.size() - selection.start);
    return options.down ? SearchDown(text, selection, what, options)
                        : SearchUp(text, selection, what, options);
}

EditorReplaceResult ReplaceAndFindNext(std::u16string_view text, EditorSelection selection,
                                       std::u16string_view what, std::u16string_view with,
                                       EditorSearchOptions options) {
    EditorReplaceResult r = ReplaceSelected(text, selection, what, with, options);
    if (const auto next = CercaTestoEditor(r.text, r.selection, what, options)) {
        r.selection = *next;
        r.found = true;
    }
    return r;
}

EditorReplaceResult ReplaceAll(std::u16string_view text, EditorSelection selection,
                               std::u16string_view what, std::u16string_view with,
                               EditorSearchOptions options) {
    EditorReplaceResult r = ReplaceSelected(text, selection, what, with, options);
    while (const auto next = CercaTestoEditor(r.text, r.selection, what, options)) {
        r.selection = *next;
        ReplaceSelection(r, with, options.down);
    }
    return r;
}

std::u16string ToMemoText(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 == '\r' || b0 == '\n') {
            out += u'\n';
            i += (b0 == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        char32_t c = 0;
        if (!text::DecodeUtf8(text, i, c)) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string FromMemoText(std::u16string_view memo) {
    std::string out;
    out.reserve(memo.size());
    for (std::size_t i = 0; i < memo.size(); ++i) {
        char32_t c = memo[i];
        if (c == u'\r' || c == u'\n') {
            out += "\r\n";
            if (c == u'\r' && i + 1 < memo.size() && memo[i + 1] == u'\n')
                ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < memo.size() && memo[i + 1] >= 0xDC00 &&
            memo[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (memo[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone half of a pair has no UTF-8 form
        }
        text::AppendUtf8(out, c);
    }
    return out;
}

} // namespace velcaro::catalogues
