/*
 * Checks the editor's search, replace and text-form conversions by table-driven cases. Each
 * SearchCase or ReplaceCase passes its texts through ToMemoText before the call, so expected
 * positions are counted in UTF-16 units, with each line break as one unit. The replace test
 * converts the result back with FromMemoText and compares text, selection, count of replacements
 * and whether a next match was selected. Two more tests try the case folding on every pair of a
 * set of code-page characters, and texts longer than 65 536 units in both directions. The MemoText
 * cases check both conversions on their own.
 */
#include "catalogues/EditorSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velcaro::catalogues {
namespace {

// The three options are positional; going by the cases that use them, the first chooses downward
// search, the second match case and the third whole word.
constexpr EditorSearchOptions kDown{true, false, false};
constexpr EditorSearchOptions kUp{false, false, false};
constexpr EditorSearchOptions kDownWord{true, false, true};
constexpr EditorSearchOptions kUpWord{false, false, true};
constexpr EditorSearchOptions kDownCase{true, true, false};

// Kept constexpr so the selections can sit inside the case tables as plain values.
constexpr EditorSelection Sel(std::size_t start, std::size_t length) {
    return {start, length};
}

// Texts are written in the program's form (UTF-8, "\r\n"); positions are memo positions.
struct SearchCase {
    const char* name;
    std::string text;
    EditorSelection selection;
    std::string what;
    EditorSearchOptions options;
    // An empty optional means the search must report no match; a value must agree in both start
    // and length.
    std::optional<EditorSelection> found;
};

// GoogleTest finds this overload by argument-dependent lookup and prints only the case name, so a
// failure names the case rather than dumping all its fields.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, SelectsTheNextOccurrence) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(CercaTestoEditor(ToMemoText(c.text), c.selection, ToMemoText(c.what), c.options),
              c.found);
}

// In memo form each "\r\n" is one unit: LEGNO spans 0 to 5, PLASTICA starts at 6, ALLUMINIO at 15,
// and the text is 24 units long, which is why the upward cases put the caret at 24.
const std::string kPallets = "LEGNO\r\nPLASTICA\r\nALLUMINIO";

// Downward search starts at the selection's end, so Sel(0, 5) on "LEGNO LEGNO" passes over the
// first word and lands at 6. Upward search takes only matches that end by the caret, so a caret at
// 3 inside a lone LEGNO finds nothing. In the UTF-16 case the arrow is one unit, the emoji two and
// the blank one, so LEGNO starts at 4. A selection at 40 on a five-unit text is cut to the text,
// and an upward search from there finds the word at 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, Search,
    ::testing::Values(
        SearchCase{"down_finds_a_word_ending_the_text_without_line_break", "PLASTICA\r\nLEGNO",
                   Sel(0, 0), "LEGNO", kDown, Sel(9, 5)},
        SearchCase{"down_whole_word_finds_a_word_ending_the_text", "PLASTICA\r\nLEGNO", Sel(0, 0),
                   "LEGNO", kDownWord, Sel(9, 5)},
        SearchCase{"up_finds_the_first_word_of_the_text", kPallets, Sel(24, 0), "LEGNO", kUp,
                   Sel(0, 5)},
        SearchCase{"up_whole_word_finds_the_first_word_of_the_text", kPallets, Sel(24, 0), "LEGNO",
                   kUpWord, Sel(0, 5)},
        SearchCase{"up_sees_nothing_that_ends_after_the_caret", "LEGNO", Sel(3, 0), "LEGNO", kUp,
                   std::nullopt},
        SearchCase{"down_sees_nothing_before_the_selection_end", "LEGNO LEGNO", Sel(0, 5), "LEGNO",
                   kDown, Sel(6, 5)},
        SearchCase{"whole_word_in_CASSA_di_LEGNO", "CASSA di LEGNO", Sel(0, 0), "LEGNO", kDownWord,
                   Sel(9, 5)},
        SearchCase{"whole_word_not_inside_LEGNOSO_down", "PALLET LEGNOSO", Sel(0, 0), "LEGNO",
                   kDownWord, std::nullopt},
        SearchCase{"whole_word_not_inside_LEGNOSO_up", "PALLET LEGNOSO", Sel(14, 0), "LEGNO",
                   kUpWord, std::nullopt},
        SearchCase{"whole_word_up_skips_LEGNOSO_for_an_earlier_LEGNO", "LEGNO LEGNOSO", Sel(13, 0),
                   "LEGNO", kUpWord, Sel(0, 5)},
        SearchCase{"without_whole_word_LEGNOSO_holds_LEGNO", "PALLET LEGNOSO", Sel(0, 0), "LEGNO",
                   kDown, Sel(7, 5)},
        SearchCase{"lower_case_finds_upper_case", "CASSA di LEGNO", Sel(0, 0), "legno", kDown,
                   Sel(9, 5)},
        SearchCase{"match_case_refuses_lower_case", "CASSA di LEGNO", Sel(0, 0), "legno", kDownCase,
                   std::nullopt},
        SearchCase{"accented_letters_upper_cased", "PIÙ È", Sel(0, 0), "è", kDown, Sel(4, 1)},
        SearchCase{"match_case_keeps_accented_letters_apart", "PIÙ È", Sel(0, 0), "è", kDownCase,
                   std::nullopt},
        SearchCase{"an_accented_letter_ends_a_word", "X LEGNOè", Sel(0, 0), "LEGNO", kDownWord,
                   Sel(2, 5)},
        // The first word of the text is found from the top with nothing selected.
        SearchCase{"whole_word_finds_the_word_at_the_caret", kPallets, Sel(0, 0), "LEGNO",
                   kDownWord, Sel(0, 5)},
        SearchCase{"whole_word_finds_the_word_at_a_caret_after_a_break", kPallets, Sel(6, 0),
                   "PLASTICA", kDownWord, Sel(6, 8)},
        SearchCase{"a_found_and_selected_word_is_passed_over", "LEGNO LEGNO", Sel(0, 5), "LEGNO",
                   kDownWord, Sel(6, 5)},
        SearchCase{"the_only_word_once_selected_is_not_found_again", "LEGNO PLASTICA", Sel(0, 5),
                   "LEGNO", kDownWord, std::nullopt},
        SearchCase{"a_word_starting_where_a_selection_ends_is_passed_over", "CASSA di LEGNO",
                   Sel(0, 6), "di", kDownWord, std::nullopt},
        SearchCase{"a_caret_inside_a_word_is_no_word_start", "LEGNOLEGNO LEGNO", Sel(5, 0), "LEGNO",
                   kDownWord, Sel(11, 5)},
        SearchCase{"positions_count_utf16_units", "→😀 LEGNO", Sel(0, 0), "LEGNO", kDown, Sel(4, 5)},
        SearchCase{"a_selection_beyond_the_text_is_cut_to_it", "LEGNO", Sel(40, 9), "LEGNO", kUp,
                   Sel(0, 5)},
        SearchCase{"an_empty_search_finds_nothing", "LEGNO", Sel(0, 0), "", kDown, std::nullopt},
        SearchCase{"an_empty_text_holds_nothing", "", Sel(0, 0), "LEGNO", kUp, std::nullopt},
        SearchCase{"a_search_longer_than_the_text_finds_nothing", "LEG", Sel(0, 0), "LEGNO", kDown,
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Every case pair of Windows-1252, and nothing else, is equal without match case.
TEST(SearchLetterCase, FoldsExactlyTheCodePagePairs) {
    // The two strings are aligned so that the same index holds a small letter and its capital; the
    // size check guards that alignment after conversion, since a letter taking a different number
    // of units would shift every later pair.
    const std::u16string lower =
        ToMemoText("abcdefghijklmnopqrstuvwxyzšœžàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ");
    const std::u16string upper =
        ToMemoText("ABCDEFGHIJKLMNOPQRSTUVWXYZŠŒŽÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸ");
    ASSERT_EQ(lower.size(), upper.size());
    // The Latin-1 range, the letters of 0x80..0x9F, and two whose capital the code page lacks
    // (µ is in the range above: its capital Μ is not; ı's capital I must stay apart).
    std::u16string all;
    // The loop ends because char16_t can hold 0x100; the range adds every unit from the blank up
    // to 0xFF, and the characters added after it lie outside that range, so no unit is tried
    // twice.
    for (char16_t c = 0x20; c < 0x100; ++c)
        all += c;
    all += ToMemoText("€ŠšŒœŽžŸΜı");
    // With 224 units from the loop and 10 more, this tries 234 × 234 = 54 756 ordered pairs, with
    // a as the search and b as the one-unit text.
    for (const char16_t a : all) {
        for (const char16_t b : all) {
            const auto i = lower.find(a);
            // A pair is expected when the units are equal, when b is the capital at a's index in
            // lower, or when b is the small letter at a's index in upper. For a = é, lower holds
            // it and upper at the same index holds É, so É must match; µ is in neither string, so
            // it matches only itself.
            const bool pair = a == b || (i != std::u16string::npos && upper[i] == b) ||
                              (upper.find(a) != std::u16string::npos && lower[upper.find(a)] == b);
            const std::u16string text(1, b), what(1, a);
            EXPECT_EQ(CercaTestoEditor(text, {0, 0}, what, kDown).has_value(), pair)
                << std::hex << unsigned(a) << " / " << unsigned(b);
            // With match case on, only identical units may match, whatever pair they form.
            EXPECT_EQ(CercaTestoEditor(text, {0, 0}, what, kDownCase).has_value(), a == b);
        }
    }
}

// The whole of a text of more than 65 536 characters is searched, both ways.
TEST(SearchLongText, ReachesBeyondSixteenBits) {
    // 70 000 units is above 65 536, so the second LEGNO and PLASTICA sit at positions that need
    // more than 16 bits.
    const std::u16string filler(70000, u'x');
    const std::u16string text = u"LEGNO " + filler + u" LEGNO " + filler + u" PLASTICA";
    // The first LEGNO and its blank take 6 units, then the filler, then one blank: second = 6 + 70
    // 000 + 1 = 70 007.
    const std::size_t second = 6 + filler.size() + 1;
    // The selection covers the first LEGNO, so the downward whole-word search moves past it to the
    // one at 70 007.
    EXPECT_EQ(CercaTestoEditor(text, {0, 5}, u"LEGNO", kDownWord), (EditorSelection{second, 5}));
    // From the end of the text, upward and ignoring case, the nearest match is the second LEGNO,
    // not the first.
    EXPECT_EQ(CercaTestoEditor(text, {text.size(), 0}, u"legno", kUp),
              (EditorSelection{second, 5}));
    // The caret at the start of the second LEGNO ends before that word, so the upward search must
    // go back across the whole first filler to reach 0.
    EXPECT_EQ(CercaTestoEditor(text, {second, 0}, u"LEGNO", kUpWord), (EditorSelection{0, 5}));
    // The text is 6 + 70 000 + 7 + 70 000 + 9 = 140 022 units, so PLASTICA starts at 140 014.
    EXPECT_EQ(CercaTestoEditor(text, {0, 0}, u"PLASTICA", kDown),
              (EditorSelection{text.size() - 8, 8}));
}

// A replace case: all chooses ReplaceAll over ReplaceAndFindNext; replaced is the count expected;
// found tells whether a next occurrence is left selected; newSelection is where the caret or the
// next match ends up.
struct ReplaceCase {
    const char* name;
    std::string text;
    EditorSelection selection;
    std::string what;
    std::string with;
    EditorSearchOptions options;
    bool all;
    std::string newText;
    EditorSelection newSelection;
    std::size_t replaced;
    bool found;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << c.name;
}

class Replace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(Replace, ChangesTheTextAndMovesOn) {
    const ReplaceCase& c = GetParam();
    // Both functions take the same arguments and return the same result, so one pointer picks
    // either and the rest of the test is shared.
    const auto run = c.all ? ReplaceAll : ReplaceAndFindNext;
    const EditorReplaceResult r =
        run(ToMemoText(c.text), c.selection, ToMemoText(c.what), ToMemoText(c.with), c.options);
    EXPECT_EQ(FromMemoText(r.text), c.newText);
    EXPECT_EQ(r.selection, c.newSelection);
    EXPECT_EQ(r.replaced, c.replaced);
    EXPECT_EQ(r.found, c.found);
}

// In memo form each line of kThreeLonger is 14 units, so the three lines and two breaks make 44,
// the caret expected after replacing every LEGNO downward.
const std::string kThreeLegno = "LEGNO\r\nLEGNO\r\nLEGNO";
const std::string kThreeLonger = "LEGNO MASSELLO\r\nLEGNO MASSELLO\r\nLEGNO MASSELLO";

// Starting at the caret at 6 (the start of the second line), the first line is left and two are
// replaced: "LEGNO\nX\nX" is 9 units, hence Sel(9, 0). A selection equal to the search but for
// case is replaced even with match case on, and the next LEGNO after "PINO" and the break is at 5.
// A selection that is not the search only moves on to the next match, with nothing replaced.
// Upward, the replacement LEGNOSO ends after the caret, so the search skips it and finds the LEGNO
// at 0.
INSTANTIATE_TEST_SUITE_P(
    Steps, Replace,
    ::testing::Values(
        ReplaceCase{"all_three_lines_by_a_longer_name", kThreeLegno, Sel(0, 0), "LEGNO",
                    "LEGNO MASSELLO", kDown, true, kThreeLonger, Sel(44, 0), 3, false},
        ReplaceCase{"all_three_lines_whole_word_from_the_top", kThreeLegno, Sel(0, 0), "LEGNO",
                    "LEGNO MASSELLO", kDownWord, true, kThreeLonger, Sel(44, 0), 3, false},
        ReplaceCase{"all_upwards_with_a_name_holding_the_search_ends", kThreeLegno, Sel(17, 0),
                    "LEGNO", "LEGNOSO", kUp, true, "LEGNOSO\r\nLEGNOSO\r\nLEGNOSO", Sel(0, 0), 3,
                    false},
        ReplaceCase{"all_starts_at_the_caret", kThreeLegno, Sel(6, 0), "legno", "X", kDown, true,
                    "LEGNO\r\nX\r\nX", Sel(9, 0), 2, false},
        ReplaceCase{"single_replaces_a_selection_equal_but_for_case", "legno\r\nLEGNO", Sel(0, 5),
                    "LEGNO", "PINO", kDownCase, false, "PINO\r\nLEGNO", Sel(5, 5), 1, true},
        ReplaceCase{"single_replaces_the_last_one_and_finds_no_more", "PINO\r\nLEGNO", Sel(5, 5),
                    "LEGNO", "PINO", kDown, false, "PINO\r\nPINO", Sel(9, 0), 1, false},
        ReplaceCase{"single_with_another_selection_only_searches", "CASSA di LEGNO", Sel(0, 5),
                    "LEGNO", "PINO", kDown, false, "CASSA di LEGNO", Sel(9, 5), 0, true},
        ReplaceCase{"single_upwards_does_not_find_its_own_replacement", "LEGNO\r\nLEGNO", Sel(6, 5),
                    "LEGNO", "LEGNOSO", kUp, false, "LEGNO\r\nLEGNOSO", Sel(0, 5), 1, true},
        ReplaceCase{"an_empty_search_replaces_nothing", "LEGNO", Sel(0, 0), "", "X", kDown, true,
                    "LEGNO", Sel(0, 0), 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// program is the UTF-8 text with "\r\n" breaks, memo the UTF-16 form, and back what FromMemoText
// gives for memo, which differs from program when breaks or bytes were normalised.
struct MemoTextCase {
    const char* name;
    std::string program;
    std::u16string memo;
    std::string back;
};

void PrintTo(const MemoTextCase& c, std::ostream* os) {
    *os << c.name;
}

class MemoText : public ::testing::TestWithParam<MemoTextCase> {};

TEST_P(MemoText, ConvertsBothWays) {
    EXPECT_EQ(ToMemoText(GetParam().program), GetParam().memo);
    EXPECT_EQ(FromMemoText(GetParam().memo), GetParam().back);
}

// Any of CR, LF or CRLF becomes a single "\n" in memo form and comes back as "\r\n". The three
// bytes that are not valid UTF-8 each give one U+FFFD here, and those marks stay when converting
// back.
INSTANTIATE_TEST_SUITE_P(
    Forms, MemoText,
    ::testing::Values(
        MemoTextCase{"each_line_break_one_unit", "A\r\nB\rC\nD", u"A\nB\nC\nD", "A\r\nB\r\nC\r\nD"},
        MemoTextCase{"accented_letters_one_unit_each", "PIÙ È", u"PI\u00D9 \u00C8", "PIÙ È"},
        MemoTextCase{"outside_the_basic_plane_two_units", "😀", u"\U0001F600", "😀"},
        MemoTextCase{"bytes_that_are_not_utf8_marked", "A\xC0\xE2\x82", u"A\uFFFD\uFFFD\uFFFD",
                     "A\uFFFD\uFFFD\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velcaro::catalogues
