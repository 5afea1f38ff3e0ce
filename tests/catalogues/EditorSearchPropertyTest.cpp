// CercaTestoEditor against a plain search written straight from its rules: every candidate
// position in turn, nothing clever.
#include "catalogues/EditorSearch.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace velcaro::catalogues {
namespace {

// The alphabet of the random texts: letters in both cases (accented ones too, and ÿ whose
// capital sits outside Latin-1), digits, ß without a capital, delimiters, a line break and a
// character that is not in the code page.
const std::u16string kAlphabet = u"LEGNOlegno01èÈàÀÿŸß -\n→";
// Words and what may stand between them (sometimes nothing, so that words run together),
// so that words recur and whole words are found often.
const std::u16string kWords[] = {u"LEGNO", u"legno", u"LEG", u"no", u"LEGNOSO",
                                 u"È",     u"è",     u"àÀ",  u"ÿŸ", u"01"};
const std::u16string kGaps[] = {u" ", u"\n", u" - ", u"→", u""};
const std::u16string kLower = u"legnoèàÿ";
const std::u16string kUpper = u"LEGNOÈÀŸ";

bool SameLetter(char16_t a, char16_t b, bool matchCase) {
    if (a == b)
        return true;
    if (matchCase)
        return false;
    for (std::size_t i = 0; i < kLower.size(); ++i)
        if ((a == kLower[i] && b == kUpper[i]) || (a == kUpper[i] && b == kLower[i]))
            return true;
    return false;
}

bool InWord(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

std::optional<EditorSelection> ReferenceSearch(const std::u16string& text, EditorSelection sel,
                                               const std::u16string& what, EditorSearchOptions o) {
    const long n = static_cast<long>(text.size());
    const long m = static_cast<long>(what.size());
    if (m == 0 || n == 0)
        return std::nullopt;
    const long s = std::min(static_cast<long>(sel.start), n);
    const long l = std::min(static_cast<long>(sel.length), n - s);

    const auto wordStart = [&](long q) {
        return InWord(text[q]) && (q == 0 || !InWord(text[q - 1]));
    };
    const auto matchesAt = [&](long q) {
        for (long i = 0; i < m; ++i)
            if (!SameLetter(text[q + i], what[i], o.matchCase))
                return false;
        return !o.wholeWord || q + m == n || !InWord(text[q + m]);
    };
    // With whole word only word starts are candidates; going down, one right at the start of
    // the range only when nothing is selected.
    const auto candidate = [&](long q, long first) {
        if (!o.wholeWord)
            return true;
        return wordStart(q) && !(o.down && q == first && l > 0);
    };

    if (o.down) {
        const long first = s + l;
        for (long q = first; q <= n - m; ++q)
            if (candidate(q, first) && matchesAt(q))
                return EditorSelection{static_cast<std::size_t>(q), what.size()};
    } else {
        const long first = s - m;
        for (long q = first; q >= 0; --q)
            if (candidate(q, first) && matchesAt(q))
                return EditorSelection{static_cast<std::size_t>(q), what.size()};
    }
    return std::nullopt;
}

std::string Shown(const std::u16string& s) {
    std::string out = FromMemoText(s);
    for (std::size_t i = 0; (i = out.find("\r\n", i)) != std::string::npos;)
        out.replace(i, 2, "\\n");
    return "\"" + out + "\"";
}

TEST(SearchProperty, AgreesWithThePlainSearchOnRandomTexts) {
    std::mt19937 random(20240611);
    const auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    int found = 0;
    int foundWholeWord = 0;
    int foundAtTheCaret = 0; // whole word, the word standing at the caret
    for (int round = 0; round < 20000; ++round) {
        const EditorSearchOptions options{below(2) == 0, below(2) == 0, below(2) == 0};
        std::u16string text;
        const bool pieces = below(2) == 0;
        for (std::size_t k = below(pieces ? 6 : 24); k > 0; --k)
            text += pieces ? kWords[below(std::size(kWords))] + kGaps[below(std::size(kGaps))]
                           : kAlphabet.substr(below(kAlphabet.size()), 1);
        std::u16string what;
        const std::size_t kind = text.empty() ? 1 + below(2) : below(3);
        if (kind == 0) { // a part of the text, so that many rounds do find something
            const std::size_t at = below(text.size());
            what = text.substr(at, 1 + below(std::min<std::size_t>(4, text.size() - at)));
        } else if (kind == 1) {
            what = kWords[below(std::size(kWords))];
        } else {
            for (std::size_t k = 1 + below(3); k > 0; --k)
                what += kAlphabet[below(kAlphabet.size())];
        }
        // Often a caret at the end the search starts from, else anywhere, now and then beyond
        // the text; often nothing selected.
        EditorSelection sel{below(3) == 0 ? (options.down ? 0 : text.size())
                                          : below(text.size() + 2),
                            below(2) == 0 ? 0 : below(5)};

        const auto expected = ReferenceSearch(text, sel, what, options);
        ASSERT_EQ(CercaTestoEditor(text, sel, what, options), expected)
            << "text " << Shown(text) << ", what " << Shown(what) << ", selection " << sel.start
            << "+" << sel.length << (options.down ? ", down" : ", up")
            << (options.matchCase ? ", match case" : "")
            << (options.wholeWord ? ", whole word" : "");
        found += expected.has_value();
        foundWholeWord += expected.has_value() && options.wholeWord;
        foundAtTheCaret += expected.has_value() && options.wholeWord && options.down &&
                           expected->start == sel.start;
    }
    // The texts must exercise both outcomes, or the agreement says little.
    EXPECT_GT(found, 2000);
    EXPECT_GT(foundWholeWord, 250);
    EXPECT_GT(foundAtTheCaret, 20);
}

} // namespace
} // namespace velcaro::catalogues
