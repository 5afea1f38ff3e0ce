#pragma once
// The search and replace of the text editor, as pure functions over the memo's text.
//
// Unit: the memo's text is a UTF-16 string with one '\n' per line break, the form the
// editor's widget holds; positions and lengths count UTF-16 code units, so they are the
// widget's cursor positions as they stand. ToMemoText/FromMemoText convert from and to the
// program's own form of a multi-line text (UTF-8, lines joined by "\r\n").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velcaro::catalogues {

struct EditorSelection {
    std::size_t start = 0;
    std::size_t length = 0;
    bool operator==(const EditorSelection&) const = default;
};

struct EditorSearchOptions {
    bool down = true;
    bool matchCase = false;
    bool wholeWord = false;
};

// Finds the next occurrence of what after (down) or before (up) the selection and returns
// it as the new selection; nullopt when there is none (the caller keeps its selection).
// A selection reaching beyond the text is cut to the text.
std::optional<EditorSelection> CercaTestoEditor(std::u16string_view text, EditorSelection selection,
                                                std::u16string_view what,
                                                EditorSearchOptions options);

// What a replace button leaves behind.
struct EditorReplaceResult {
    std::u16string text;
    EditorSelection selection;
    std::size_t replaced = 0;
    bool found = false; // the search after the replacing selected a next occurrence
};

// The single replace button: the selection is replaced by with when it equals what without
// regard to letter case; then the next occurrence is searched for. found false means the
// window tells the user that nothing more was found.
EditorReplaceResult ReplaceAndFindNext(std::u16string_view text, EditorSelection selection,
                                       std::u16string_view what, std::u16string_view with,
                                       EditorSearchOptions options);

// The replace-all button: as the single replace, then every further occurrence in the search
// direction is replaced until none is left. The selection is left as a caret where the
// search ended.
EditorReplaceResult ReplaceAll(std::u16string_view text, EditorSelection selection,
                               std::u16string_view what, std::u16string_view with,
                               EditorSearchOptions options);

// The program's multi-line text (UTF-8; CR, LF or CR LF each a line break) in the memo's
// form; bytes that are not UTF-8 become U+FFFD.
std::u16string ToMemoText(std::string_view text);
// The memo's text back in the program's form: UTF-8, each '\n' as "\r\n".
std::string FromMemoText(std::u16string_view memo);

} // namespace velcaro::catalogues
