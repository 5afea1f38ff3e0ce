// The command line as both programs read it, before any application object exists.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace velcaro::cli;

namespace {

// Only --cartelle is declared. kHelp shows that -h/--help and --version are listed too, aligned
// with it, so the reader adds them itself.
const CommandLineSyntax kSyntax{
    "Velcaro", "1.2.3", "Riga di presentazione.", {{"--cartelle", "scrive le cartelle ed esce"}}};

// An empty status means Answer neither printed nor asked for an exit, and the program goes on with
// request.chosen.
struct Outcome {
    CommandLineRequest request;
    std::optional<int> status;
    std::string out, err;
};

Outcome Read(std::vector<const char*> args) {
    // A real command line starts with the program's name, which ReadCommandLine skips as argv[0].
    args.insert(args.begin(), "Velcaro");
    Outcome o;
    o.request = ReadCommandLine(kSyntax, static_cast<int>(args.size()), args.data());
    std::ostringstream out, err;
    // Answer writes only to the two streams given, so the test reads help, version and refusals
    // without touching the process's own.
    o.status = Answer(kSyntax, o.request, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

constexpr const char* kHelp = "Uso: Velcaro [OPZIONE]...\n"
                              "Riga di presentazione.\n"
                              "\n"
                              "Opzioni:\n"
                              "  --cartelle  scrive le cartelle ed esce\n"
                              "  -h, --help  mostra questo aiuto ed esce\n"
                              "  --version   mostra la versione ed esce\n"
                              "\n"
                              "Sono accettate anche le opzioni di Qt, come -platform NOME e "
                              "-style NOME.\n"
                              "Senza opzioni il programma apre la sua finestra.\n";

// Every refusal goes to err, with exit status 2, prefixed by the program's name and followed by
// the pointer to --help.
std::string Wrong(const std::string& what) {
    return "Velcaro: " + what + "\nPer l'elenco delle opzioni: Velcaro --help\n";
}

} // namespace

TEST(CommandLine, EachLineGetsItsAnswerAndExitStatus) {
    struct Case {
        std::vector<const char*> args;
        std::optional<int> status;
        std::string out, err;
        std::vector<std::string> chosen;
    };
    // An option named twice is chosen once. A single-dash spelling of a long option, a value
    // attached to an option that takes none, and a bare "-" are all refused. A Qt option missing
    // its value is refused even after a valid option.
    const std::vector<Case> cases = {
        {{}, std::nullopt, "", "", {}},
        {{"--help"}, 0, kHelp, "", {}},
        {{"-h"}, 0, kHelp, "", {}},
        {{"--version"}, 0, "Velcaro 1.2.3\n", "", {}},
        // Help wins over everything that is right; a wrong word anywhere wins over help.
        {{"--version", "--help", "--cartelle"}, 0, kHelp, "", {"--cartelle"}},
        {{"--cartelle", "--version"}, 0, "Velcaro 1.2.3\n", "", {"--cartelle"}},
        {{"--cartelle"}, std::nullopt, "", "", {"--cartelle"}},
        {{"--cartelle", "--cartelle"}, std::nullopt, "", "", {"--cartelle"}},
        {{"--help", "--sconosciuta"}, 2, "", Wrong("opzione sconosciuta: --sconosciuta"), {}},
        {{"--sconosciuta"}, 2, "", Wrong("opzione sconosciuta: --sconosciuta"), {}},
        {{"-x"}, 2, "", Wrong("opzione sconosciuta: -x"), {}},
        {{"-cartelle"}, 2, "", Wrong("opzione sconosciuta: -cartelle"), {}},
        {{"--cartelle=si"}, 2, "", Wrong("opzione sconosciuta: --cartelle=si"), {}},
        {{"-"}, 2, "", Wrong("argomento non previsto: -"), {}},
        {{"Riepilogo.xlsx"}, 2, "", Wrong("argomento non previsto: Riepilogo.xlsx"), {}},
        // Qt's options pass, with their values, in every spelling Qt takes.
        {{"-platform", "offscreen", "--cartelle"}, std::nullopt, "", "", {"--cartelle"}},
        {{"--platform", "offscreen"}, std::nullopt, "", "", {}},
        {{"-style=fusion", "-reverse", "-qmljsdebugger=port:1234"}, std::nullopt, "", "", {}},
        {{"-platform"}, 2, "", Wrong("l'opzione -platform richiede un valore"), {}},
        {{"--cartelle", "-style"}, 2, "", Wrong("l'opzione -style richiede un valore"), {}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args)
            line += std::string(" ") + a;
        // Puts the whole command line into any failure message, so the failing case can be found
        // among the others.
        SCOPED_TRACE("Velcaro" + line);
        const Outcome o = Read(c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.request.chosen, c.chosen);
    }
}

TEST(CommandLine, AWindowWithoutAnyDisplayIsRefusedInItalian) {
    const std::string refused =
        "Velcaro: nessuno schermo disponibile (né DISPLAY né WAYLAND_DISPLAY sono impostate).\n"
        "Il programma ha bisogno di un desktop grafico; Velcaro --help elenca le opzioni che non "
        "lo richiedono.\n";
    // The cases hold references to these two requests, so both are read once here and live until
    // the loop ends.
    const CommandLineRequest plain = Read({}).request;
    const CommandLineRequest offscreen = Read({"-platform", "offscreen"}).request;
    struct Case {
        const CommandLineRequest& request;
        const char *qpa, *display, *wayland;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {plain, nullptr, nullptr, nullptr, refused},
        {plain, "", "", "", refused}, // set but empty is no display either
        {plain, nullptr, ":0", nullptr, ""},
        {plain, nullptr, nullptr, "wayland-0", ""},
        {plain, "offscreen", nullptr, nullptr, ""},
        {offscreen, nullptr, nullptr, nullptr, ""},
    };
    // A null pointer stands for an unset variable and an empty string for one set but empty. A QPA
    // platform of offscreen, from the environment or from -platform on the line, needs no display.
    for (const Case& c : cases)
        EXPECT_EQ(MissingDisplay(kSyntax, c.request, c.qpa, c.display, c.wayland), c.expected);
}
