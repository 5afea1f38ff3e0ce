/*
 * Tests the regional number settings: the fixed Italian and English sets, FromUserLocale reading
 * separators from the locale environment variables, and ScopedRegional nesting over the current
 * settings that Regional returns. LocaleEnvironment sets or unsets LC_ALL, LC_NUMERIC, LC_TIME and
 * LANG for one test, and puts each one back when it goes out of scope, so rows do not leak into
 * each other. Tests that need a real installed locale first check for it with newlocale, and fail
 * rather than skip when it is absent.
 */
#include "platform/text/Regional.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velcaro::text {
namespace {

// Sets the locale variables for one test and puts the old ones back.
class LocaleEnvironment {
public:
    // Each variable given as null is unset rather than inherited, and LC_TIME is always unset, so
    // only the three arguments decide the locale the test sees.
    LocaleEnvironment(const char* all, const char* numeric, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_NUMERIC", numeric);
        Set("LC_TIME", nullptr);
        Set("LANG", lang);
    }
    ~LocaleEnvironment() {
        // Values are restored newest first, so if a name were saved twice, the value it had before
        // the first change is the one written last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    // A copy would put the same variables back a second time when it was destroyed.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The getenv result is copied into a string at once, because a later setenv may change the
        // storage it points to.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool LocaleInstalled(const char* name) {
    // Builds a separate locale with only the numeric category from the name, then frees it. A null
    // result means the name is not usable, and the process locale is left as it was.
    if (locale_t loc = newlocale(LC_NUMERIC_MASK, name, locale_t{})) {
        freelocale(loc);
        return true;
    }
    return false;
}

TEST(RegionalSettings, FixedSets) {
    const RegionalSettings it = RegionalSettings::Italian();
    EXPECT_EQ(it.decimalSeparator, ",");
    EXPECT_EQ(it.thousandSeparator, ".");
    EXPECT_EQ(it.timeSeparator, ":");
    const RegionalSettings en = RegionalSettings::English();
    EXPECT_EQ(en.decimalSeparator, ".");
    EXPECT_EQ(en.thousandSeparator, ",");
    EXPECT_EQ(en.timeSeparator, ":");
}

// The fault text is also the generated test name, so it may hold only letters, digits and
// underscores.
struct EnvRow {
    const char* fault;
    const char* all;
    const char* numeric;
    const char* lang;
};

// None of these names a usable locale: the plain defaults apply, never a crash.
const EnvRow kUnreadable[] = {
    {"NothingSet", nullptr, nullptr, nullptr},
    {"CLocale", "C", nullptr, nullptr},
    {"PosixLocale", nullptr, nullptr, "POSIX"},
    {"CUtf8Locale", nullptr, "C.UTF-8", nullptr},
    {"UnknownLocale", "xx_YY.UTF-8", nullptr, nullptr},
    {"Garbage", nullptr, "\xff\xfe/../", nullptr},
};

class UnreadableLocale : public ::testing::TestWithParam<EnvRow> {};

TEST_P(UnreadableLocale, FallsBackToPointAndComma) {
    LocaleEnvironment env(GetParam().all, GetParam().numeric, GetParam().lang);
    const RegionalSettings s = RegionalSettings::FromUserLocale();
    EXPECT_EQ(s.decimalSeparator, ".");
    EXPECT_EQ(s.thousandSeparator, ",");
    EXPECT_EQ(s.timeSeparator, ":");
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableLocale, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.fault); });

TEST(RegionalSettings, ItalianLocaleWhenInstalled) {
    ASSERT_TRUE(LocaleInstalled("it_IT.UTF-8"))
        << "it_IT.UTF-8 is not installed (scripts/install-deps.sh or scripts/test.sh makes it)";
    LocaleEnvironment env(nullptr, nullptr, "it_IT.UTF-8");
    const RegionalSettings s = RegionalSettings::FromUserLocale();
    EXPECT_EQ(s.decimalSeparator, ",");
    EXPECT_EQ(s.thousandSeparator, ".");
}

TEST(RegionalSettings, LcAllOverridesLang) {
    ASSERT_TRUE(LocaleInstalled("it_IT.UTF-8"))
        << "it_IT.UTF-8 is not installed (scripts/install-deps.sh or scripts/test.sh makes it)";
    // LC_ALL set to C outranks LANG, so the Italian comma must not appear.
    LocaleEnvironment env("C", nullptr, "it_IT.UTF-8");
    EXPECT_EQ(RegionalSettings::FromUserLocale().decimalSeparator, ".");
}

// Only LC_NUMERIC is set, so the separators come from the numeric category alone.
TEST(RegionalSettings, MultibyteThousandsSeparatorWhenInstalled) {
    ASSERT_TRUE(LocaleInstalled("fr_FR.UTF-8"))
        << "fr_FR.UTF-8 is not installed (scripts/install-deps.sh or scripts/test.sh makes it)";
    LocaleEnvironment env(nullptr, "fr_FR.UTF-8", nullptr);
    const RegionalSettings s = RegionalSettings::FromUserLocale();
    EXPECT_EQ(s.decimalSeparator, ",");
    EXPECT_GE(s.thousandSeparator.size(), 1u); // a (narrow) no-break space, whole
    EXPECT_NE(s.thousandSeparator, s.decimalSeparator);
}

// SetRegional sets the current settings. Each ScopedRegional installs its own set and, when its
// block ends, brings back the set that was current when it was made, innermost first.
TEST(ScopedRegional, RestoresPreviousSettings) {
    SetRegional(RegionalSettings::English());
    {
        ScopedRegional it(RegionalSettings::Italian());
        EXPECT_EQ(Regional().decimalSeparator, ",");
        {
            ScopedRegional odd(RegionalSettings{"·", "", "."});
            EXPECT_EQ(Regional().decimalSeparator, "·");
        }
        // The inner set is gone, so the thousand separator is the Italian one again.
        EXPECT_EQ(Regional().thousandSeparator, ".");
    }
    // Both scopes have ended, and the English set from SetRegional is current once more.
    EXPECT_EQ(Regional().decimalSeparator, ".");
    EXPECT_EQ(Regional().thousandSeparator, ",");
}

} // namespace
} // namespace velcaro::text
