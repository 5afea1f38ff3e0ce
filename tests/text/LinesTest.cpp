/*
 * Checks SplitLines on a table of texts. CR LF, a lone CR and a lone LF each end a line, and LF
 * followed by CR makes two breaks. A final break adds no empty line, and an empty text gives no
 * lines at all.
 */
#include "platform/text/Lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velcaro::text {
namespace {

struct LinesCase {
    const char* fault;
    std::string text;
    std::vector<std::string> lines;
};

TEST(SplitLines, EveryKindOfBreakEndsTheLineBeforeIt) {
    const LinesCase cases[] = {
        {"an empty text read as one empty line", "", {}},
        {"a last line without a break lost", "a", {"a"}},
        {"a final break read as one more line", "a\r\n", {"a"}},
        {"CR LF read as two breaks", "a\r\nb", {"a", "b"}},
        {"a lone CR not a break", "a\rb", {"a", "b"}},
        {"a lone LF not a break", "a\nb", {"a", "b"}},
        {"LF CR read as one break", "a\n\rb", {"a", "", "b"}},
        {"an empty line in the middle lost", "a\r\n\r\nb", {"a", "", "b"}},
        {"an empty line before the final break lost", "a\r\n\r\n", {"a", ""}},
    };
    for (const auto& c : cases) {
        const auto views = SplitLines(c.text);
        // The returned pieces are copied into strings so they can be compared with the expected
        // list; the row's fault text labels whichever case fails.
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.lines) << c.fault;
    }
}

} // namespace
} // namespace velcaro::text
