/*
 * Table-driven tests for the text conversions: integer parsing in decimal and in hex with a $ or
 * 0x prefix, float parsing and general-form output under regional settings, half-to-even rounding,
 * and the grouped parsing of numbers typed into boxes. Each table row's `fault` string becomes the
 * generated test name, so within a table it must be unique and made of identifier characters.
 * Float tests install Italian or English settings through ScopedRegional for the rest of the test,
 * because both the accepted separators and the written ones depend on those settings.
 */
#include "platform/text/Conversions.h"
#include "platform/Error.h"
#include "platform/text/Regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace velcaro::text {
namespace {

// ---------------------------------------------------------------- integers

struct IntAccept {
    // Row name, passed to the INSTANTIATE name generator, so it must be unique within its table.
    const char* fault;
    const char* text;
    std::int32_t expected;
};

// Each text must give the same value through both the throwing StrToInt and TryStrToInt. Hex needs
// a $ or 0x/0X prefix, and a sign may come before the prefix, e.g. -$10 is -16. Leading blanks are
// skipped, but trailing ones are not (see the rejection table).
const IntAccept kIntAccepted[] = {
    {"Zero", "0", 0},
    {"Plain", "123", 123},
    {"LeadingBlanksSkipped", "  42", 42},
    {"PlusSign", "+7", 7},
    {"MinusSign", "-7", -7},
    {"LeadingZeros", "007", 7},
    {"Maximum", "2147483647", 2147483647},
    {"MinimumDoesNotOverflowOnNegation", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"DollarHex", "$FF", 255},
    {"ZeroXHex", "0x1A", 26},
    {"UpperZeroXHexMaximum", "0X7fffffff", 2147483647},
    {"NegativeHex", "-$10", -16},
};

class StrToIntAccepts : public ::testing::TestWithParam<IntAccept> {};

TEST_P(StrToIntAccepts, Value) {
    const IntAccept& r = GetParam();
    EXPECT_EQ(StrToInt(r.text), r.expected);
    std::int32_t out = 0;
    // out starts at 0, so for the Zero row only the returned flag shows whether the conversion
    // succeeded.
    EXPECT_TRUE(TryStrToInt(r.text, out));
    EXPECT_EQ(out, r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, StrToIntAccepts, ::testing::ValuesIn(kIntAccepted),
                         [](const auto& info) { return std::string(info.param.fault); });

struct Reject {
    const char* fault;
    const char* text;
};

// Overflow is refused in both bases. Hex is held to the signed 32-bit range, so $80000000 and
// $FFFFFFFF fail instead of wrapping to negatives. Exponents, grouping points and decimal commas
// are not read either.
const Reject kIntRejected[] = {
    {"Empty", ""},
    {"OnlyBlanks", "   "},
    {"TrailingBlank", "12 "},
    {"GroupedByPoint", "1.234"},
    {"DecimalComma", "1,5"},
    {"AboveMaximum", "2147483648"},
    {"BelowMinimum", "-2147483649"},
    {"FarAboveWouldWrap", "99999999999999999999"},
    {"Letters", "abc"},
    {"SignOnly", "+"},
    {"MinusOnly", "-"},
    {"BlankAfterSign", "- 5"},
    {"DoubleSign", "--5"},
    {"DollarOnly", "$"},
    {"ZeroXOnly", "0x"},
    {"TrailingLetter", "12a"},
    {"BadHexDigit", "$G"},
    {"Exponent", "1e3"},
    {"HexAboveMaximumDoesNotWrap", "$80000000"},
    {"HexAllOnesDoesNotWrap", "$FFFFFFFF"},
};

class StrToIntRejects : public ::testing::TestWithParam<Reject> {};

TEST_P(StrToIntRejects, WithExactText) {
    const Reject& r = GetParam();
    // 77 is not the value of any rejected text, so finding 77 afterwards proves TryStrToInt did
    // not write to out on failure.
    std::int32_t out = 77;
    EXPECT_FALSE(TryStrToInt(r.text, out));
    EXPECT_EQ(out, 77) << "a failed conversion must leave the target alone";
    try {
        StrToInt(r.text);
        FAIL() << "no error for '" << r.text << "'";
    } catch (const ConversionError& e) {
        // The message quotes the input exactly as given, blanks included, e.g. '12 ' is not a
        // valid integer value.
        EXPECT_EQ(std::string(e.what()),
                  "'" + std::string(r.text) + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StrToIntRejects, ::testing::ValuesIn(kIntRejected),
                         [](const auto& info) { return std::string(info.param.fault); });

// StrToInt64 keeps the same rules over the 64-bit range: both limits parse, one past either limit
// throws, and a trailing blank is still refused.
TEST(StrToInt64, FullRangeAndBeyond) {
    EXPECT_EQ(StrToInt64("3000000000"), 3000000000LL);
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(StrToInt64("9223372036854775808"), ConversionError);
    EXPECT_THROW(StrToInt64("-9223372036854775809"), ConversionError);
    EXPECT_THROW(StrToInt64("1 "), ConversionError);
}

// ---------------------------------------------------------------- floats

struct FloatAccept {
    const char* fault;
    const char* text;
    double expected;
};

// Under Italian settings the comma is the decimal separator, and the exponent letter may be either
// case. Underflow gives 0 instead of an error, even when the exponent is too large for any integer
// type. ManyDigits expects the nearest double to a 30-digit mantissa.
const FloatAccept kItalianFloats[] = {
    {"DecimalComma", "1,5", 1.5},
    {"BlanksBothEnds", "  1,5  ", 1.5},
    {"Negative", "-0,25", -0.25},
    {"PlusSign", "+3", 3.0},
    {"NoIntegerDigit", ",5", 0.5},
    {"NoDecimalDigit", "5,", 5.0},
    {"ExponentWithComma", "1,5E3", 1500.0},
    {"LowerExponentNegative", "1e-2", 0.01},
    {"ExponentPlus", "1E+2", 100.0},
    {"Zero", "0", 0.0},
    {"UnderflowIsZero", "1e-400", 0.0},
    {"HugeNegativeExponentIsZero", "1e-99999999999999999999", 0.0},
    {"ZeroWithHugeExponent", "0e99999999999", 0.0},
    {"ManyDigits", "123456789012345678901234567890", 1.2345678901234568e29},
};

const FloatAccept kEnglishFloats[] = {
    {"DecimalPoint", "1.5", 1.5},
    {"ExponentWithPoint", "2.5e-3", 0.0025},
    {"BlanksBothEnds", " -7.25 ", -7.25},
};

struct FloatReject {
    const char* fault;
    const char* text;
};

// Unlike underflow, overflow such as 1e400 is an error. The words inf and nan, hex floats, any
// thousands separator and a point under Italian settings are all refused.
const FloatReject kItalianRejected[] = {
    {"PointUnderItalian", "1.5"},
    {"Empty", ""},
    {"OnlyBlanks", "   "},
    {"ThousandsSeparator", "1.234,5"},
    {"TwoDecimalSeparators", "1,5,0"},
    {"Letters", "abc"},
    {"ExponentWithoutDigits", "1e"},
    {"ExponentSignWithoutDigits", "1e+"},
    {"InfinityWord", "inf"},
    {"NanWord", "nan"},
    {"TrailingLetter", "1,5x"},
    {"DoubleSign", "--1"},
    {"Overflow", "1e400"},
    {"HugeExponentOverflow", "1e99999999999999999999"},
    {"HexFloat", "0x10"},
    {"SeparatorOnly", ","},
    {"SignOnly", "-"},
    {"InnerBlank", "1 5"},
};

// A comma under English settings is refused both as a decimal separator and as a grouping
// separator.
const FloatReject kEnglishRejected[] = {
    {"CommaUnderEnglish", "1,5"},
    {"GroupedUnderEnglish", "1,234.5"},
};

// Checks both entry points against one row. out starts at -1.0, which no row expects, so a missing
// write shows as a mismatch.
void ExpectAccepted(const FloatAccept& r) {
    EXPECT_DOUBLE_EQ(StrToFloat(r.text), r.expected) << r.text;
    double out = -1.0;
    EXPECT_TRUE(TryStrToFloat(r.text, out)) << r.text;
    EXPECT_DOUBLE_EQ(out, r.expected) << r.text;
}

// 77.0 is never the value of a rejected text, so an unchanged 77.0 proves TryStrToFloat left out
// alone.
void ExpectRejected(const FloatReject& r) {
    double out = 77.0;
    EXPECT_FALSE(TryStrToFloat(r.text, out)) << r.text;
    EXPECT_EQ(out, 77.0);
    try {
        StrToFloat(r.text);
        // ADD_FAILURE is used because this helper runs inside a loop; the failure is recorded and
        // the loop goes on to the next row.
        ADD_FAILURE() << "no error for '" << r.text << "'";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'" + std::string(r.text) + "' is not a valid floating point value");
    }
}

// Settings are installed once for the whole loop. SCOPED_TRACE adds the row's name to any failure
// that the helper reports.
TEST(StrToFloat, ItalianAccepts) {
    ScopedRegional it(RegionalSettings::Italian());
    for (const auto& r : kItalianFloats) {
        SCOPED_TRACE(r.fault);
        ExpectAccepted(r);
    }
}

TEST(StrToFloat, ItalianRejects) {
    ScopedRegional it(RegionalSettings::Italian());
    for (const auto& r : kItalianRejected) {
        SCOPED_TRACE(r.fault);
        ExpectRejected(r);
    }
}

TEST(StrToFloat, EnglishAccepts) {
    ScopedRegional en(RegionalSettings::English());
    for (const auto& r : kEnglishFloats) {
        SCOPED_TRACE(r.fault);
        ExpectAccepted(r);
    }
}

TEST(StrToFloat, EnglishRejects) {
    ScopedRegional en(RegionalSettings::English());
    for (const auto& r : kEnglishRejected) {
        SCOPED_TRACE(r.fault);
        ExpectRejected(r);
    }
}

// EXPECT_EQ treats -0.0 and 0.0 as equal, so signbit is the only check that the minus sign
// survives underflow.
TEST(StrToFloat, NegativeUnderflowKeepsSign) {
    ScopedRegional it(RegionalSettings::Italian());
    const double v = StrToFloat("-1e-400");
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(std::signbit(v));
}

// ---------------------------------------------------------------- general form

struct GeneralRow {
    const char* fault;
    double value;
    const char* italian;
    const char* english;
};

// FloatToStr writes at most 15 significant digits, with no grouping. It switches to exponent form
// (E, no plus sign, no padding) when the decimal exponent is 15 or more, or below -4. So
// 999999999999999 stays fixed but 1e15 becomes 1E15, and 0.0001 stays fixed but 1e-5 becomes 1E-5.
// Rounding to 15 digits can carry into the exponent, so 9999999999999999 gives 1E16. It also
// removes binary noise, so 0.1 + 0.2 gives 0.3.
const GeneralRow kGeneral[] = {
    {"WholeNumber", 580.0, "580", "580"},
    {"OneDecimal", 580.5, "580,5", "580.5"},
    {"BelowOne", 0.936, "0,936", "0.936"},
    {"Zero", 0.0, "0", "0"},
    {"NegativeZeroHasNoMinus", -0.0, "0", "0"},
    {"BinaryNoiseRoundedAway", 0.1 + 0.2, "0,3", "0.3"},
    {"NoGrouping", 1234567.0, "1234567", "1234567"},
    {"Negative", -2.5, "-2,5", "-2.5"},
    {"FifteenDigitsFixed", 999999999999999.0, "999999999999999", "999999999999999"},
    {"SixteenDigitsScientific", 1e15, "1E15", "1E15"},
    {"HugeScientific", 1e20, "1E20", "1E20"},
    {"RoundedToFifteenDigits", 123456789012345678.0, "1,23456789012346E17", "1.23456789012346E17"},
    {"ThirdRoundedUp", 2.0 / 3.0, "0,666666666666667", "0.666666666666667"},
    {"ThirdRoundedDown", 1.0 / 3.0, "0,333333333333333", "0.333333333333333"},
    {"SmallFixed", 0.0001, "0,0001", "0.0001"},
    {"SmallFixedTwoDigits", 0.00012, "0,00012", "0.00012"},
    {"TinyScientific", 1e-5, "1E-5", "1E-5"},
    {"TinyScientificDecimals", 1.5e-7, "1,5E-7", "1.5E-7"},
    {"RoundingCarriesIntoExponent", 9999999999999999.0, "1E16", "1E16"},
    {"Largest", std::numeric_limits<double>::max(), "1,79769313486232E308", "1.79769313486232E308"},
};

class FloatToStrTable : public ::testing::TestWithParam<GeneralRow> {};

// The same row is checked once per setting; only the decimal separator differs between the two
// expected texts.
TEST_P(FloatToStrTable, Italian) {
    ScopedRegional it(RegionalSettings::Italian());
    EXPECT_EQ(FloatToStr(GetParam().value), GetParam().italian);
}

TEST_P(FloatToStrTable, English) {
    ScopedRegional en(RegionalSettings::English());
    EXPECT_EQ(FloatToStr(GetParam().value), GetParam().english);
}

INSTANTIATE_TEST_SUITE_P(Table, FloatToStrTable, ::testing::ValuesIn(kGeneral),
                         [](const auto& info) { return std::string(info.param.fault); });

// Checks the round trip under each setting. Fifteen digits keep the relative error near 1e-15,
// inside the 1e-14 tolerance. None of the values is zero, which would shrink the tolerance to
// nothing.
TEST(FloatToStr, ReadsBackThroughStrToFloat) {
    for (const auto& settings : {RegionalSettings::Italian(), RegionalSettings::English()}) {
        ScopedRegional s(settings);
        for (double v : {580.5, 0.936, -1234.25, 1.5e-7, 1e20, 0.1 + 0.2})
            EXPECT_NEAR(StrToFloat(FloatToStr(v)), v, std::fabs(v) * 1e-14) << v;
    }
}

// NaN and infinity come out as fixed words that contain no separator.
TEST(FloatToStr, NotANumberAndInfinity) {
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(IntToStr, SixtyFourBitExtremes) {
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(1234567), "1234567");
}

// Trim removes blanks and control characters such as tab, CR and LF from both ends only. A string
// of blanks becomes empty, and inner blanks stay.
TEST(Trim, ControlCharactersAndBlanksBothEnds) {
    EXPECT_EQ(Trim(" \t 12,5 \r\n"), "12,5");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("a b"), "a b");
}

// ---------------------------------------------------------------- rounding

struct RoundRow {
    const char* fault;
    double value;
    double expected;
};

// Exact halves go to the even neighbour, e.g. 12.5 to 12 and 13.5 to 14; everything else goes to
// the nearest whole number. 4503599627370495.5 is the largest double with a half fraction, because
// from 2^52 up doubles are spaced 1 apart. Values that large, such as 1e300, have no fraction and
// come back unchanged.
const RoundRow kRounding[] = {
    {"HalfDownToEven", 12.5, 12.0},
    {"HalfUpToEven", 13.5, 14.0},
    {"NegativeHalfToEven", -2.5, -2.0},
    {"NegativeHalfAwayToEven", -3.5, -4.0},
    {"HalfToZero", 0.5, 0.0},
    {"OneAndHalf", 1.5, 2.0},
    {"JustBelowHalf", 2.4999999, 2.0},
    {"JustAboveHalf", 2.5000001, 3.0},
    {"NegativeBelowHalf", -0.4, 0.0},
    {"LastHalfBelowTwoToThe52", 4503599627370495.5, 4503599627370496.0},
    {"HugeUnchanged", 1e300, 1e300},
};

class RoundHalfEvenTable : public ::testing::TestWithParam<RoundRow> {};

TEST_P(RoundHalfEvenTable, Value) {
    EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundHalfEvenTable, ::testing::ValuesIn(kRounding),
                         [](const auto& info) { return std::string(info.param.fault); });

// At the edges, 2147483647.4 rounds down to the maximum, and -2147483648.5 goes to its even
// neighbour, the minimum, so both stay in range.
TEST(RoundToInt32, InRangeRoundsHalfToEven) {
    EXPECT_EQ(RoundToInt32(12.5), 12);
    EXPECT_EQ(RoundToInt32(13.5), 14);
    EXPECT_EQ(RoundToInt32(2147483647.4), 2147483647);
    EXPECT_EQ(RoundToInt32(-2147483648.5), std::numeric_limits<std::int32_t>::min());
}

// Out-of-range, NaN and infinite inputs all throw OverflowError. The message follows the active
// regional settings, Italian here, and ends with the value in general form.
TEST(RoundToInt32, OutOfRangeThrowsReadableText) {
    ScopedRegional it(RegionalSettings::Italian());
    try {
        RoundToInt32(3e9);
        FAIL();
    } catch (const OverflowError& e) {
        EXPECT_STREQ(e.what(), "Valore fuori dall'intervallo consentito: 3000000000");
    }
    EXPECT_THROW(RoundToInt32(2147483647.5), OverflowError); // the even neighbour is 2^31
    EXPECT_THROW(RoundToInt32(-2147483649.0), OverflowError);
    EXPECT_THROW(RoundToInt32(std::numeric_limits<double>::quiet_NaN()), OverflowError);
    EXPECT_THROW(RoundToInt32(std::numeric_limits<double>::infinity()), OverflowError);
}

} // namespace
} // namespace velcaro::text

// ---------------------------------------------------------------- numbers typed into boxes

namespace velcaro::text::typed {

// italian picks the settings for the row. An empty expected means TryTypedToFloat must fail and
// TypedToFloat must throw.
struct TypedCase {
    const char* fault;
    bool italian;
    const char* text;
    std::optional<double> expected; // none: refused
};

// Under Italian settings, typed input may use points only between full groups of three digits
// before the decimal comma: 1.250 is 1250, but 1.25, 1.2500, 1250.000 and any point after the
// comma are refused. Under English settings the point is decimal, so 1.250 is 1.25, and a comma
// can only group.
const TypedCase kTyped[] = {
    {"ItalianGroupedThousandIsAThousand", true, "1.000", 1000.0},
    {"ItalianGroupedNotOnePointTwoFive", true, "1.250", 1250.0},
    {"ItalianGroupedTwice", true, "1.000.000", 1000000.0},
    {"ItalianGroupedWithDecimals", true, "1.000,5", 1000.5},
    {"ItalianGroupedNegative", true, "-13.650", -13650.0},
    {"ItalianDecimalComma", true, "0,5", 0.5},
    {"ItalianUngroupedStillTaken", true, "13650", 13650.0},
    {"ItalianBlanksAround", true, " 1.250 ", 1250.0},
    {"ItalianShortGroupIsNoGrouping", true, "1.25", std::nullopt},
    {"ItalianLongGroupIsNoGrouping", true, "1.2500", std::nullopt},
    {"ItalianFirstGroupTooLong", true, "1250.000", std::nullopt},
    {"ItalianSeparatorFirst", true, ".250", std::nullopt},
    {"ItalianSeparatorLast", true, "1.", std::nullopt},
    {"ItalianSeparatorsTogether", true, "1..250", std::nullopt},
    {"ItalianGroupingInDecimals", true, "0,500.000", std::nullopt},
    {"ItalianLetterAfterDigits", true, "85x", std::nullopt},
    {"ItalianOutOfDoubleRange", true, "1e400", std::nullopt},
    {"ItalianEmpty", true, "", std::nullopt},
    {"ItalianSignAlone", true, "-", std::nullopt},
    {"ItalianElevenDigits", true, "12345678901", 12345678901.0},
    {"EnglishPointIsDecimal", false, "1.250", 1.25},
    {"EnglishGroupedThousand", false, "1,000", 1000.0},
    {"EnglishGroupedWithDecimals", false, "13,650.5", 13650.5},
    {"EnglishCommaDecimalRefused", false, "0,5", std::nullopt},
    {"EnglishShortGroupRefused", false, "1,00", std::nullopt},
    {"EnglishPointAndGroupingAfterIt", false, "1.000,5", std::nullopt},
};

class TypedToFloatTable : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedToFloatTable, TakesTheWholeNumberOrNothing) {
    const TypedCase& c = GetParam();
    // Settings are chosen per row, because the same text reads differently under each.
    const ScopedRegional regional(c.italian ? RegionalSettings::Italian()
                                            : RegionalSettings::English());
    double out = -1.0;
    const bool taken = TryTypedToFloat(c.text, out);
    // ASSERT ends the test on a mismatch, so the value checks below never run against a result of
    // the wrong kind.
    ASSERT_EQ(taken, c.expected.has_value()) << c.text;
    if (c.expected) {
        EXPECT_EQ(out, *c.expected);
        EXPECT_EQ(TypedToFloat(c.text), *c.expected);
    } else {
        try {
            (void)TypedToFloat(c.text);
            ADD_FAILURE() << c.text << " taken";
        } catch (const ConversionError& e) {
            // Refused typed input reports the same message as StrToFloat.
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(c.text) + "' is not a valid floating point value");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TypedToFloatTable, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.fault); });

} // namespace velcaro::text::typed
