// Seeded mutation runs of the readers and parsers that take what users and other programs
// write: family lists, numbers as typed, formulas, the help file, the editor's search.
// Never a crash, never undefined behaviour (the sanitizer build), only the program's own
// errors, and the round trips and invariants each one promises.
#include "FuzzSupport.h"

#include "catalogues/EditorSearch.h"
#include "catalogues/FamilyList.h"
#include "platform/Cifrel.h"
#include "platform/Error.h"
#include "platform/help/HelpFile.h"
#include "platform/spreadsheet/Formula.h"
#include "platform/text/Codepage.h"
#include "platform/text/Conversions.h"
#include "platform/text/FormatFloat.h"
#include "platform/text/Regional.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <unistd.h>

namespace velcaro::fuzz {
namespace {

// The text of what went wrong with one input, or nothing.
using Problem = std::optional<std::string>;

// Runs check on the input; anything but velcaro::Error escaping is a problem too.
template <class Check> Problem Guarded(Check check) {
    try {
        return check();
    } catch (const Error&) {
        return std::nullopt; // the program's own refusal, which the user reads
    } catch (const std::exception& e) {
        return std::string("escaped: ") + e.what();
    }
}

#define VELCARO_FUZZ_REPORT(problem, run, i, input)                                   \
    do {                                                                              \
        if (problem) {                                                                \
            ADD_FAILURE() << *problem << "\nseed " << run.seed << ", iteration " << i \
                          << ", input \"" << Shown(input) << "\"";                    \
            return;                                                                   \
        }                                                                             \
    } while (0)

// ---- family lists ----------------------------------------------------------------------------

Problem FamilyListProblem(const std::string& bytes) {
    const std::vector<std::string> names = catalogues::ParseFamilyList(bytes);
    for (const std::string& name : names) {
        if (name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            return "a name holds a line break or a NUL: \"" + Shown(name) + "\"";
        if (!text::IsValidUtf8(name))
            return "a name is not UTF-8: \"" + Shown(name) + "\"";
    }
    // Written back as the program writes a list (CR LF after each name), it reads the same.
    std::string written;
    for (const std::string& name : names)
        written += name + "\r\n";
    if (catalogues::ParseFamilyList(written) != names)
        return "written back it reads otherwise: \"" + Shown(written) + "\"";
    return std::nullopt;
}

TEST(Fuzz, FamilyListReaderGivesCleanNamesAndFilesReadAsTheirBytes) {
    const std::vector<std::string> corpus = {
        "CASSONE METALLICO\r\nCASSA di LEGNO\r\nCASSETTA ODETTE\r\n",
        "ONDA SEMPLICE\nONDA DOPPIA\nONDA TRIPLA",
        "CASSA di LEGNO\rSCATOLA di CARTONE\r\r\nCONTENITORE in RETE\n\n",
        "Cass\xE8 accentat\xE0\r\nCasse accentat\xC3\xA0\r\n\xEF\xBB\xBF"
        "BOM\r\n",
    };
    const FuzzRun run = Settings(10000);
    std::mt19937_64 random(run.seed);
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("velcaro-fuzz-famiglie-" + std::to_string(::getpid()));
    for (std::uint64_t i = 0; i < run.iterations; ++i) {
        const std::string input = NextInput<std::string>(
            i, corpus, std::string("\r\n\0\xC3\xA0\xE8\xEF\xBB\xBF ", 11), random);
        Problem problem = Guarded([&] { return FamilyListProblem(input); });
        // Now and then through a file, which must read exactly as the bytes do.
        if (!problem && i % 16 == 0) {
            std::ofstream(file, std::ios::binary) << input;
            if (catalogues::ReadFamilyList(file.string(), "Testo\\Famiglie.txt") !=
                catalogues::ParseFamilyList(input))
                problem = "file and memory disagree";
        }
        VELCARO_FUZZ_REPORT(problem, run, i, input);
    }
    std::filesystem::remove(file);
}

// ---- numbers -----------------------------------------------------------------------------------

Problem NumberTextProblem(const std::string& input) {
    std::int32_t tried = 0;
    const bool intOk = text::TryStrToInt(input, tried);
    try {
        const std::int32_t v = text::StrToInt(input);
        if (!intOk || v != tried)
            return std::string("StrToInt and TryStrToInt disagree");
    } catch (const Error&) {
        if (intOk)
            return std::string("TryStrToInt took what StrToInt refuses");
    }
    double triedFloat = 0;
    const bool floatOk = text::TryStrToFloat(input, triedFloat);
    try {
        const double v = text::StrToFloat(input);
        if (!floatOk || !(v == triedFloat || (std::isnan(v) && std::isnan(triedFloat))))
            return std::string("StrToFloat and TryStrToFloat disagree");
        if (!std::isfinite(v))
            return "StrToFloat gave a number that is not finite: " + std::to_string(v);
    } catch (const Error&) {
        if (floatOk)
            return std::string("TryStrToFloat took what StrToFloat refuses");
    }
    try {
        (void)text::StrToInt64(input);
    } catch (const Error&) {
    }
    const std::string plain = FindPointString(input);
    if (input.empty() && plain != "0")
        return "FindPointString(\"\") gave \"" + plain + "\"";
    if (!text::Regional().thousandSeparator.empty() &&
        plain.find(text::Regional().thousandSeparator) != std::string::npos)
        return "FindPointString left a thousands separator: \"" + Shown(plain) + "\"";
    return std::nullopt;
}

TEST(Fuzz, NumberTextsAreReadOrRefusedWithTheProgramsTexts) {
    const std::vector<std::string> corpus = {"12",
                                             "-2147483648",
                                             "2147483647",
                                             "1.234.567,89",
                                             "  3,5 ",
                                             "1e308",
                                             "0,000001",
                                             "$7FFFFFFF",
                                             "-0",
                                             "1.234,5E-3",
                                             "999999999999999999999"};
    const FuzzRun run = Settings(10000);
    std::mt19937_64 random(run.seed);
    for (const auto& settings :
         {text::RegionalSettings::Italian(), text::RegionalSettings::English()}) {
        const text::ScopedRegional scoped(settings);
        for (std::uint64_t i = 0; i < run.iterations; ++i) {
            const std::string input =
                NextInput<std::string>(i, corpus, std::string("0123456789.,-+eE $ \t"), random);
            VELCARO_FUZZ_REPORT(Guarded([&] { return NumberTextProblem(input); }), run, i, input);
        }
    }
}

// A double of any size the program meets, with digits after the point.
double SomeNumber(std::mt19937_64& random) {
    const double magnitude = std::pow(10.0, std::uniform_int_distribution<int>(-6, 14)(random));
    const double v = std::uniform_real_distribution<double>(-1.0, 1.0)(random) * magnitude;
    return v;
}

Problem RoundTripProblem(double x) {
    const auto near = [](double a, double b, double tolerance) {
        return std::fabs(a - b) <= tolerance;
    };
    const std::string general = text::FloatToStr(x);
    const double back = text::StrToFloat(general);
    if (!near(back, x, std::fabs(x) * 1e-14))
        return "FloatToStr/StrToFloat: " + general + " read as " + std::to_string(back);
    for (const char* pattern : {"0.00", "#,#0.00", "#,#0.0", "#,#"}) {
        const std::string shown = text::FormatFloat(pattern, x);
        const double read = text::StrToFloat(FindPointString(shown));
        const double step = std::string(pattern).find(".00") != std::string::npos  ? 0.005
                            : std::string(pattern).find(".0") != std::string::npos ? 0.05
                                                                                   : 0.5;
        if (!near(read, x, step + std::fabs(x) * 1e-14))
            return std::string("FormatFloat(\"") + pattern + "\") showed \"" + shown +
                   "\", read back as " + std::to_string(read);
    }
    return std::nullopt;
}

TEST(Fuzz, FormattedNumbersReadBackWithinTheirLastDigit) {
    const FuzzRun run = Settings(10000);
    std::mt19937_64 random(run.seed);
    for (const auto& settings :
         {text::RegionalSettings::Italian(), text::RegionalSettings::English()}) {
        const text::ScopedRegional scoped(settings);
        for (std::uint64_t i = 0; i < run.iterations; ++i) {
            const double x = SomeNumber(random);
            const Problem problem = [&]() -> Problem {
                try {
                    return RoundTripProblem(x);
                } catch (const std::exception& e) {
                    return std::string("refused: ") + e.what();
                }
            }();
            VELCARO_FUZZ_REPORT(problem, run, i, text::FloatToStr(x));
        }
    }
}

// ---- formulas ------------------------------------------------------------------------------

Problem FormulaProblem(const std::string& input) {
    const std::string once = spreadsheet::ToInvariantFormula(input);
    const std::string twice = spreadsheet::ToInvariantFormula(once);
    // Up to letter case: names and references are read without regard to it, and a text
    // that is no formula ("=0z,5A(") may lex into other names once its comma is a point.
    auto upper = [](std::string t) {
        for (char& c : t)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    };
    if (upper(twice) != upper(once))
        return "translated again it changes: \"" + Shown(once) + "\" -> \"" + Shown(twice) + "\"";
    (void)spreadsheet::ShiftFormula(once, 3, -2);
    return std::nullopt;
}

TEST(Fuzz, FormulaTranslationIsStableOnceTranslated) {
    const std::vector<std::string> corpus = {
        "=SE(D14=0,0,D6/D14)",
        "=SOMMA(B3:B9)/CONTA.VALORI(B3:B9)",
        "=SE(A1>0,5;1;0)",
        "=ARROTONDA(SOMMA($C$4:C8)*1,5;2)&\" pezzi\"",
        "='Foglio 1'!A1+E(VERO;FALSO)+O(A1;B2)",
        "=MAX(A1:A3;MIN(B1:B3))-ASS(-3)",
    };
    const FuzzRun run = Settings(10000);
    std::mt19937_64 random(run.seed);
    for (std::uint64_t i = 0; i < run.iterations; ++i) {
        const std::string input = NextInput<std::string>(
            i, corpus, std::string("=(),;:.\"'!$&<>+-*/^%ABCDESOMAVX019 "), random);
        VELCARO_FUZZ_REPORT(Guarded([&] { return FormulaProblem(input); }), run, i, input);
    }
}

// ---- help file ------------------------------------------------------------------------------

Problem HelpProblem(const std::string& input) {
    const help::HelpFile file = help::HelpFile::Parse(input, "AIUTO.HLP");
    for (const help::Topic& topic : file.Topics()) {
        if (topic.context != 0 && file.FindContext(topic.context) == nullptr)
            return "context " + std::to_string(topic.context) + " not found again";
        if (!text::IsValidUtf8(topic.name) || !text::IsValidUtf8(topic.title))
            return "a topic's name or title is not UTF-8";
    }
    return std::nullopt;
}

TEST(Fuzz, HelpParserAcceptsOrNamesTheFault) {
    const std::vector<std::string> corpus = {
        "\xEF\xBB\xBF; commento\n@topic 1 Indice\nSommario\n\nVedere [[Calcolo]] e "
        "[[calcolo|il calcolo]].\n@topic - Calcolo\r\n  Il calcolo  \r\nPrima riga\r\n",
        "@topic 2 Principale\nFinestra principale\n== Pezzi per asse\r- primo\r  continua\r"
        "- secondo\r1. passo uno\n2. passo due\n> n = (C - P) div (P - c) + 1  \n! Attenzione:\n"
        "! due righe **forte** e *corsivo*.\n",
        "@topic 6 TabellaPallet\nPallet\n[[Indice]] [[|]] [[a|]] **non chiuso\n@topic 7 X\nT\n",
    };
    const FuzzRun run = Settings(10000);
    std::mt19937_64 random(run.seed);
    for (std::uint64_t i = 0; i < run.iterations; ++i) {
        const std::string input = NextInput<std::string>(
            i, corpus, std::string("@[]|*=!>-;#\r\n 0123456789\xC3\xA8"), random);
        VELCARO_FUZZ_REPORT(Guarded([&] { return HelpProblem(input); }), run, i, input);
    }
}

// ---- the editor's search on any code units --------------------------------------------------

TEST(Fuzz, EditorSearchOnAnyUnitsStaysInsideTheText) {
    // The property test checks what is found on texts of letters; here the units are
    // anything (lone surrogates, NULs) and the selection may lie beyond the text.
    const std::vector<std::u16string> corpus = {u"LEGNO legno\nèÈ àÀ ÿŸ ß", u"\xD800\xDC00\xDFFF"
                                                                            u"a\x0000b"};
    const FuzzRun run = Settings(10000);
    std::mt19937_64 random(run.seed);
    for (std::uint64_t i = 0; i < run.iterations; ++i) {
        const std::u16string text =
            NextInput<std::u16string>(i, corpus, u"lLeEèÈ\n\xD800 ", random);
        const std::u16string what =
            NextInput<std::u16string>(i + 3, corpus, u"lLeEèÈ\n\xD800 ", random).substr(0, 4);
        auto any = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n)(random);
        };
        const catalogues::EditorSelection selection{any(text.size() + 4), any(8)};
        const catalogues::EditorSearchOptions options{any(1) == 1, any(1) == 1, any(1) == 1};
        const Problem problem = Guarded([&]() -> Problem {
            const auto found = catalogues::CercaTestoEditor(text, selection, what, options);
            if (found && found->start + found->length > text.size())
                return std::string("found beyond the text");
            if (found && options.matchCase && text.substr(found->start, found->length) != what)
                return std::string("found a text other than the one sought");
            const auto all = catalogues::ReplaceAll(text, selection, what, u"XY", options);
            if (all.selection.start + all.selection.length > all.text.size())
                return std::string("replace all left a selection beyond the text");
            return std::nullopt;
        });
        VELCARO_FUZZ_REPORT(problem, run, i, text);
    }
}

} // namespace
} // namespace velcaro::fuzz
