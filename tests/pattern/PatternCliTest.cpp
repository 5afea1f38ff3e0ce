// The real velcaro-pattern: started with arguments, its JSON read back and checked.
#include "PatternCheck.h"
#include "stowage/pattern/Pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace velcaro::pattern {
namespace {

struct ToolRun {
    // Stays -1 when popen fails or when the tool does not exit normally, for instance when a
    // signal kills it.
    int status = -1;
    std::string output; // stdout and stderr together
};

ToolRun RunTool(const std::string& arguments) {
    // The trailing 2>&1 makes the shell send stderr into the same pipe, so error messages end up
    // in output too; the arguments reach the shell as given, without quoting.
    const std::string command = std::string(VELCARO_PATTERN_TOOL) + " " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    // fread returns 0 at the end of the stream, so this loop reads all of the output in chunks of
    // up to 4096 bytes.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int raw = pclose(pipe);
    // pclose returns a wait status, and WEXITSTATUS is meaningful only when WIFEXITED is true.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The tool's one line of JSON, taken apart with patterns strict enough to reject anything else.
Result ParseResult(const std::string& json) {
    // Anchored at both ends, with a fixed key order and the final newline, so extra keys, spaces,
    // reordered fields or negative numbers all fail to match. Groups 5 and 6 sit inside the
    // placement list of group 4, which is why the proof name is group 7 and the numbers after it
    // run from 8 to 16.
    const std::regex whole(
        R"re(^\{"count":(\d+),"upper_bound":(\d+),"proven_optimal":(true|false),)re"
        R"re("placements":\[((\[\d+,\d+,\d+,\d+\])(,\[\d+,\d+,\d+,\d+\])*)?\],)re"
        R"re("proof":"(none|nothing_fits|one_orientation|area|barnes|exhaustive)",)re"
        R"re("bound_instance":\[(\d+),(\d+),(\d+),(\d+)\],)re"
        R"re("reduced":\[(\d+),(\d+),(\d+),(\d+)\],"gap":(\d+)\}\n$)re");
    std::smatch m;
    if (!std::regex_match(json, m, whole))
        throw std::runtime_error("not the expected JSON: " + json);
    Result r;
    r.count = std::stoi(m[1]);
    r.upperBound = std::stoi(m[2]);
    r.provenOptimal = m[3] == "true";
    // The regex admits only these six names, so exactly one of them matches and sets r.proof.
    for (const Proof p : {Proof::None, Proof::NothingFits, Proof::OneOrientation, Proof::Area,
                          Proof::Barnes, Proof::Exhaustive})
        if (m[7] == ProofName(p))
            r.proof = p;
    r.boundInstance = {std::stoi(m[8]), std::stoi(m[9]), std::stoi(m[10]), std::stoi(m[11])};
    r.reduced = {std::stoi(m[12]), std::stoi(m[13]), std::stoi(m[14]), std::stoi(m[15])};
    // The printed gap is not kept; it only has to agree with the gap that Result computes from
    // count and upperBound.
    if (std::stoi(m[16]) != r.Gap())
        throw std::runtime_error("gap is not upper_bound - count: " + json);
    const std::regex box(R"(\[(\d+),(\d+),(\d+),(\d+)\])");
    // Group 4 is empty when the JSON has "placements":[], and the iterator loop then adds nothing.
    const std::string list = m[4];
    for (auto it = std::sregex_iterator(list.begin(), list.end(), box);
         it != std::sregex_iterator(); ++it)
        r.placements.push_back(
            {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    return r;
}

TEST(PatternTool, PrintsAValidPatternAsJson) {
    const ToolRun run = RunTool("49 28 8 3");
    ASSERT_EQ(run.status, 0) << run.output;
    const Result r = ParseResult(run.output);
    EXPECT_EQ(r.count, 57);
    EXPECT_EQ(r.upperBound, 57);
    EXPECT_TRUE(r.provenOptimal);
    EXPECT_TRUE(test::IsValidPattern(49, 28, 8, 3, r));
}

// The instance is solved as its reduced form; the tool says which form, and which bound on
// which equivalent instance proved the count.
TEST(PatternTool, PrintsTheReducedInstanceAndTheProvingBound) {
    const ToolRun run = RunTool("593 339 122 37");
    ASSERT_EQ(run.status, 0) << run.output;
    const Result r = ParseResult(run.output);
    EXPECT_EQ(r.count, 42);
    EXPECT_TRUE(r.provenOptimal);
    EXPECT_EQ(r.reduced, (Instance{48, 27, 10, 3}));
    EXPECT_EQ(r.proof, Proof::Area);
    // The proving bound is an equivalent instance's area bound, and it is exactly 42.
    const Instance& b = r.boundInstance;
    // Integer division of the areas. For the reduced instance 48 × 27 with 10 × 3 boxes it gives
    // 1296 / 30 = 43, so a bound of exactly 42 has to come from another equivalent instance.
    EXPECT_EQ(std::int64_t{b.L} * b.W / (std::int64_t{b.l} * b.w), 42);
    EXPECT_EQ(ReducedInstance(b.L, b.W, b.l, b.w), r.reduced);
    EXPECT_TRUE(test::IsValidPattern(593, 339, 122, 37, r));
}

TEST(PatternTool, HelpAndUnknownOptions) {
    const struct {
        const char* arguments;
        int status;
        const char* output; // the first line
    } rows[] = {
        {"--help", 0, "uso: velcaro-pattern L W l w\n"},
        {"-h", 0, "uso: velcaro-pattern L W l w\n"},
        {"1200 800 --help", 0, "uso: velcaro-pattern L W l w\n"},
        {"--versione", 2, "velcaro-pattern: opzione sconosciuta: --versione\n"},
        {"-x 1200 800 300", 2, "velcaro-pattern: opzione sconosciuta: -x\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        const ToolRun run = RunTool(row.arguments);
        EXPECT_EQ(run.status, row.status);
        // Compares up to and including the first newline. If there is no newline, find gives npos,
        // npos + 1 wraps to 0, and the empty substring fails the comparison.
        EXPECT_EQ(run.output.substr(0, run.output.find('\n') + 1), row.output);
    }
    const ToolRun help = RunTool("--help");
    // The table looks only at the usage line, so the longer help text is checked here against the
    // full output.
    EXPECT_NE(help.output.find("Calcola il massimo numero di scatole"), std::string::npos);
}

TEST(PatternTool, NothingFitsGivesAnEmptyList) {
    const ToolRun run = RunTool("500 400 600 100");
    ASSERT_EQ(run.status, 0) << run.output;
    // Compared as an exact string. The instance reduces by the common divisor 100 to 5 4 6 1, and
    // the 600 side is longer than both 500 and 400, so no box fits either way round.
    EXPECT_EQ(run.output,
              "{\"count\":0,\"upper_bound\":0,\"proven_optimal\":true,\"placements\":[],"
              "\"proof\":\"nothing_fits\",\"bound_instance\":[5,4,6,1],\"reduced\":[5,4,6,1],"
              "\"gap\":0}\n");
}

TEST(PatternTool, BadArgumentsExitWithStatusTwoAndAnItalianMessage) {
    const struct {
        const char* fault;
        const char* arguments;
        const char* message;
    } rows[] = {
        {"TooFewSizes", "1200 800 300", "servono quattro dimensioni"},
        {"NotANumber", "1200 800 trecento 200", "'trecento' non è un numero intero valido"},
        {"TrailingText", "1200 800 300mm 200", "'300mm' non è un numero intero valido"},
        {"BeyondThirtyTwoBits", "99999999999 800 300 200", "non è un numero intero valido"},
        {"ZeroSide", "1200 0 300 200", "dimensioni del piano devono essere comprese"},
        {"NegativeBox", "1200 800 300 -200", "dimensioni della scatola devono essere comprese"},
        {"TooManyBoxes", "1000000 1000000 1 1", "Troppe scatole"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fault);
        const ToolRun run = RunTool(row.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(row.message), std::string::npos) << run.output;
        // A refused input must print the message and no JSON result at all.
        EXPECT_EQ(run.output.find("{\"count\""), std::string::npos);
    }
}

} // namespace
} // namespace velcaro::pattern
