/*
 * Reads the program's command line against its own option list, passing over Qt's options, and
 * turns it into a request to run, show help, show the version, or report an error. Own options are
 * kept once each, in the order they first appear. Answer prints what the request calls for and
 * returns the exit status, or nothing when the program should go on. MissingDisplay supplies the
 * message for a start with no reachable screen.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velcaro::cli {

namespace {

// Qt's own options, taken by QGuiApplication and QApplication from the command line (with one
// dash or two). Those of the first list are followed by a value, as "-style fusion" or
// "-style=fusion"; those of the second stand alone.
constexpr std::array<std::string_view, 13> kQtOptionsWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "name",          "style",
    "stylesheet"};
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb",
                                                      "dograb",  "sync",        "qmljsdebugger"};

template <size_t N> bool OneOf(const std::array<std::string_view, N>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

CommandLineRequest Wrong(std::string error) {
    CommandLineRequest r;
    r.kind = CommandLineRequest::Kind::Error;
    r.error = std::move(error);
    return r;
}

} // namespace

bool CommandLineRequest::Has(const std::string& option) const {
    return std::find(chosen.begin(), chosen.end(), option) != chosen.end();
}

// argv[0] is skipped. A null entry is read as an empty string, so it is rejected as an unexpected
// argument. Any error returns at once, so "--help --foo" yields an Error rather than Help. A help
// request outranks a version request.
CommandLineRequest ReadCommandLine(const CommandLineSyntax& syntax, int argc,
                                   const char* const* argv) {
    CommandLineRequest request;
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            help = true;
            continue;
        }
        if (arg == "--version") {
            version = true;
            continue;
        }
        // Own options are matched by their exact text before the Qt lists are consulted, so an own
        // option wins over a Qt option with the same spelling.
        const auto own = std::find_if(syntax.options.begin(), syntax.options.end(),
                                      [&](const OwnOption& o) { return o.name == arg; });
        if (own != syntax.options.end()) {
            if (!request.Has(own->name))
                request.chosen.push_back(own->name);
            continue;
        }
        // A lone "-", or any word that does not start with a dash, is not an option and ends the
        // reading.
        if (arg.size() < 2 || arg[0] != '-')
            return Wrong("argomento non previsto: " + std::string(arg));
        // Qt's options, "-name", "--name", "-name=value" or "-name value".
        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        const auto eq = name.find('=');
        const bool valueAttached = eq != std::string_view::npos;
        if (valueAttached)
            name = name.substr(0, eq);
        // A flag given with "=value" passes only for qmljsdebugger. For example, "-sync=1" falls
        // through, is not in the value list, and is reported as unknown.
        if (OneOf(kQtFlags, name) && (!valueAttached || name == "qmljsdebugger"))
            continue;
        if (!OneOf(kQtOptionsWithValue, name))
            return Wrong("opzione sconosciuta: " + std::string(arg));
        // With "-style fusion", the next argument is consumed as the value whatever it holds, even
        // if it begins with a dash.
        if (!valueAttached) {
            if (i + 1 >= argc || !argv[i + 1])
                return Wrong("l'opzione " + std::string(arg) + " richiede un valore");
            ++i;
        }
        // Recorded so that MissingDisplay does not complain when the user has named a platform,
        // for example one that needs no screen.
        if (name == "platform")
            request.platformChosen = true;
    }
    if (help)
        request.kind = CommandLineRequest::Kind::Help;
    else if (version)
        request.kind = CommandLineRequest::Kind::Version;
    return request;
}

std::string HelpText(const CommandLineSyntax& syntax) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const OwnOption& o : syntax.options)
        rows.emplace_back(o.name, o.help);
    rows.emplace_back("-h, --help", "mostra questo aiuto ed esce");
    rows.emplace_back("--version", "mostra la versione ed esce");
    // The help column starts two spaces past the longest option name. If "-h, --help" (10
    // characters) is the longest, "--version" (9) gets three spaces.
    size_t width = 0;
    for (const auto& [name, help] : rows)
        width = std::max(width, name.size());
    std::string text =
        "Uso: " + syntax.program + " [OPZIONE]...\n" + syntax.summary + "\n\nOpzioni:\n";
    for (const auto& [name, help] : rows)
        text += "  " + name + std::string(width - name.size() + 2, ' ') + help + "\n";
    text += "\nSono accettate anche le opzioni di Qt, come -platform NOME e -style NOME.\n"
            "Senza opzioni il programma apre la sua finestra.\n";
    return text;
}

std::string VersionText(const CommandLineSyntax& syntax) {
    return syntax.program + " " + syntax.version + "\n";
}

std::optional<int> Answer(const CommandLineSyntax& syntax, const CommandLineRequest& request,
                          std::ostream& out, std::ostream& err) {
    switch (request.kind) {
    // Run returns no status, telling the caller to continue and open the window.
    case CommandLineRequest::Kind::Run:
        return std::nullopt;
    case CommandLineRequest::Kind::Help:
        out << HelpText(syntax) << std::flush;
        return 0;
    case CommandLineRequest::Kind::Version:
        out << VersionText(syntax) << std::flush;
        return 0;
    // Falls out of the switch so that the error and the pointer to --help are written to err, with
    // the usage status.
    case CommandLineRequest::Kind::Error:
        break;
    }
    err << syntax.program << ": " << request.error
        << "\nPer l'elenco delle opzioni: " << syntax.program << " --help\n"
        << std::flush;
    return kUsageStatus;
}

std::string MissingDisplay(const CommandLineSyntax& syntax, const CommandLineRequest& request,
                           const char* qpaPlatform, const char* display,
                           const char* waylandDisplay) {
    // An environment value counts only when it is non-null and non-empty.
    const auto set = [](const char* v) { return v && *v; };
    // An empty string means a screen is, or may be, available and the program can start.
    if (request.platformChosen || set(qpaPlatform) || set(display) || set(waylandDisplay))
        return {};
    return syntax.program +
           ": nessuno schermo disponibile (né DISPLAY né WAYLAND_DISPLAY sono impostate).\n"
           "Il programma ha bisogno di un desktop grafico; " +
           syntax.program + " --help elenca le opzioni che non lo richiedono.\n";
}

} // namespace velcaro::cli
