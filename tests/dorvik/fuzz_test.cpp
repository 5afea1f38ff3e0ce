// Seeded mutation runs of the registry file parser and the PE version reader. CI runs a
// few thousand inputs; a long run sets VELCARO_FUZZ_ITERATIONS (and VELCARO_FUZZ_SEED
// for other inputs), see docs/dorvik.md. The sanitizer build watches every read.

#include "FuzzChecks.h"
#include "PeBuilder.h"
#include "PeVersion.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace dorvik {
namespace {

using testing::Bytes;
using testing::TempDir;

// The seed of the random engine and the number of inputs one test runs.
struct FuzzRun {
    std::uint64_t seed;
    std::uint64_t iterations;
};

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    // An unset or empty variable falls back to the given default.
    if (!text || !*text)
        return otherwise;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // Any character after the digits, as in "12x", throws rather than running with 12.
    if (*end != '\0')
        throw std::invalid_argument(std::string(name) + " is not a number: " + text);
    return value;
}

FuzzRun Settings(std::uint64_t iterations) {
    FuzzRun run{FromEnvironment("VELCARO_FUZZ_SEED", 20240611),
                FromEnvironment("VELCARO_FUZZ_ITERATIONS", iterations)};
    // The seed is printed so that a failing run can be repeated by setting VELCARO_FUZZ_SEED.
    std::cout << "fuzz seed " << run.seed << ", " << run.iterations << " iterations\n";
    return run;
}

// Printable, with the bytes that matter to the parser spelt out.
template <class Input> std::string Shown(const Input& input) {
    std::ostringstream out;
    for (const auto byte : input) {
        const auto c = static_cast<unsigned char>(byte);
        // The backslash is escaped as well, so any "\x" in the output always starts an escape.
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out << c;
        else
            out << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int{c} << std::dec;
    }
    return out.str();
}

// One to four changes of the kinds that break parsers: a byte replaced by a random or a
// meaningful one, bytes inserted, a range cut out or repeated, a piece of another input
// spliced in, the end cut off.
template <class Input>
Input Mutate(Input input, const std::vector<Input>& corpus, const std::string& meaningful,
             std::mt19937_64& random) {
    using Byte = typename Input::value_type;
    auto below = [&](std::size_t n) {
        // Draws uniformly from 0 to n-1 and gives 0 for n 0, so empty inputs never form an invalid
        // distribution range.
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    auto someByte = [&] {
        // Half the time a byte from the meaningful list, otherwise any of the 256 byte values.
        return static_cast<Byte>(below(2) ? meaningful[below(meaningful.size())]
                                          : static_cast<char>(below(256)));
    };
    const std::size_t changes = 1 + below(4);
    for (std::size_t n = 0; n < changes; ++n) {
        // Seven outcomes with replacement on two of them, so replacing a byte is picked twice as
        // often as each other kind.
        switch (below(7)) {
        case 0:
        case 1:
            if (!input.empty())
                input[below(input.size())] = someByte();
            break;
        case 2:
            // The position runs up to the size, so the byte may also be appended after the last
            // one.
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                         someByte());
            break;
        case 3: {
            const std::size_t from = below(input.size() + 1);
            // from may equal the size, giving count 0. The count is capped at 64 and never passes
            // the end. Example: size 10 and from 7 allow a count of 0 to 3.
            const std::size_t count = below(std::min<std::size_t>(input.size() - from, 64) + 1);
            input.erase(input.begin() + static_cast<std::ptrdiff_t>(from),
                        input.begin() + static_cast<std::ptrdiff_t>(from + count));
            break;
        }
        case 4: {
            const std::size_t from = below(input.size() + 1);
            const std::size_t count = below(std::min<std::size_t>(input.size() - from, 64) + 1);
            // The range is copied first, because inserting a range of input into itself would
            // invalidate its own iterators.
            const Input piece(input.begin() + static_cast<std::ptrdiff_t>(from),
                              input.begin() + static_cast<std::ptrdiff_t>(from + count));
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                         piece.begin(), piece.end());
            break;
        }
        case 5: {
            // The corpus must not be empty, since below(0) still yields index 0.
            const Input& other = corpus[below(corpus.size())];
            const std::size_t from = below(other.size() + 1);
            const std::size_t count = below(other.size() - from + 1);
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                         other.begin() + static_cast<std::ptrdiff_t>(from),
                         other.begin() + static_cast<std::ptrdiff_t>(from + count));
            break;
        }
        default:
            // Cuts to a random length from 0 up to the full size, so it may leave the input
            // unchanged.
            input.resize(below(input.size() + 1));
            break;
        }
    }
    return input;
}

TEST(DorvikFuzz, RegistryTextRoundTripsAndEditsOnlyWhatItSets) {
    const std::string kDbOpen =
        "SOFTWARE\\Borland\\Database Engine\\Settings\\Drivers\\Intrbase\\Db Open";
    const std::vector<std::string> corpus = {
        "[SOFTWARE\\Borland\\Database Engine]\nDLLPATH=/opt/borland/bde\\\n"
        "CONFIGFILE01=/opt/borland/bde/IDAPI32.CFG\n\n[" +
            kDbOpen + "]\nSQLDIALECT=3\n",
        "; settings\r\n# by hand\r\nORPHAN=1\r\n\r\n[\\Software\\borland\\DATABASE ENGINE\\]\r\n"
        "  DLLPATH = C:\\BDE\\\r\nthis line means nothing\r\n[" +
            kDbOpen + "]\r\nSQLDIALECT=1\r\nsqldialect=3",
        "[" + kDbOpen + "]\nSQLDIALECT=1\n[" + kDbOpen + "]\nsqldialect=3 \n[]\n=x\n[a]]\n",
    };
    const FuzzRun run = Settings(1000);
    std::mt19937_64 random(run.seed);
    for (std::uint64_t i = 0; i < run.iterations; ++i) {
        std::string input;
        // Every eighth iteration (i = 7, 15, ...) uses up to 200 random bytes with no registry
        // shape at all.
        if (i % 8 == 7) { // bytes with no shape at all
            input.resize(std::uniform_int_distribution<std::size_t>(0, 200)(random));
            for (char& c : input)
                c = static_cast<char>(random());
        } else {
            // The other iterations cycle through the three seeds by i and mutate them with
            // registry syntax bytes.
            input = Mutate(corpus[i % corpus.size()], corpus, "[]=\\;# \t\r\n", random);
        }
        if (const auto problem = fuzz::RegistryTextProblem(input)) {
            ADD_FAILURE() << *problem << "\nseed " << run.seed << ", iteration " << i
                          << ", input \"" << Shown(input) << "\"";
            // Stops at the first failure, so the message names a single reproducible seed and
            // iteration.
            return;
        }
    }
}

TEST(DorvikFuzz, PeReaderSurvivesDamagedImages) {
    using testing::BuildPe;
    using testing::PeOptions;
    using testing::Serialize;
    using testing::VersionInfo;
    auto info = VersionInfo(u"040904E4", {{u"FileVersion", u"5.2.0.2"}, {u"ProductName", u"BDE"}});
    // A copy whose string entries, two levels below the first child, have TextLengthInBytes set,
    // so the reader also sees that length convention.
    auto bytesCounted = info;
    for (auto& entry : bytesCounted.Children[0].Children[0].Children)
        entry.TextLengthInBytes = true;
    // Four seeds built from the two blocks with different PeOptions, mutated in turn by i.
    const std::vector<Bytes> corpus = {
        BuildPe(Serialize(info)),
        BuildPe(Serialize(info), PeOptions{true, true, true, 0x409}),
        BuildPe(Serialize(bytesCounted), PeOptions{false, true, true, 0}),
        BuildPe(Serialize(info), PeOptions{false, true, false, 0x409}),
    };
    // Bytes that are sizes, flags and signatures in a PE header.
    const std::string meaningful("\x00\x01\x02\x04\x06\x08\x0b\x10\x20\x40\x7f\x80\xff"
                                 "MZPE\x09\x04",
                                 19);
    // The default is 3000 iterations, three times the registry test's 1000.
    const FuzzRun run = Settings(3000);
    std::mt19937_64 random(run.seed);
    TempDir dir;
    for (std::uint64_t i = 0; i < run.iterations; ++i) {
        const Bytes image = Mutate(corpus[i % corpus.size()], corpus, meaningful, random);
        if (const auto problem = fuzz::PeImageProblem(image)) {
            ADD_FAILURE() << *problem << "\nseed " << run.seed << ", iteration " << i;
            return;
        }
        // Now and then through a file, which must read exactly as the bytes do.
        if (i % 16 == 0) {
            // Every sixteenth image is written to a file. Reading it from disk must give the same
            // optional block as reading the bytes in memory.
            testing::WriteFile(dir / "IDAPI32.DLL", image);
            if (pe::ReadVersionResource(dir / "IDAPI32.DLL") != pe::ReadVersionResource(image)) {
                ADD_FAILURE() << "file and memory disagree\nseed " << run.seed << ", iteration "
                              << i;
                return;
            }
        }
    }
}

} // namespace
} // namespace dorvik
