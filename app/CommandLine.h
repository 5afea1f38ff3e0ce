#pragma once
// The command line of a Qt program, read before the application object exists: --help,
// --version and a wrong option are answered on the terminal, in Italian, without a display.
// Qt's own options (-platform, -style, …) are let through for QApplication to take.
//
// No toolkit and nothing of Velcaro here: Velcaro and Dorvik both read their options with it.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velcaro::cli {

// One option of the program's own, written "--name" and taking no value.
struct OwnOption {
    std::string name; // "--cartelle"
    std::string help; // one line, Italian
};

struct CommandLineSyntax {
    std::string program; // the name shown in the texts: "Velcaro"
    std::string version; // "1.0.0"
    std::string summary; // what the program is, one line
    std::vector<OwnOption> options;
};

struct CommandLineRequest {
    enum class Kind { Run, Help, Version, Error };
    Kind kind = Kind::Run;
    std::vector<std::string> chosen; // the own options given, as written in the syntax
    std::string error;               // what is wrong, for Kind::Error (Italian)
    bool platformChosen = false;     // -platform given: Qt needs no display for that

    bool Has(const std::string& option) const;
};

// Reads argv[1..argc-1]. The first wrong argument makes the request an error; --help wins
// over --version, and both over the program's own options.
CommandLineRequest ReadCommandLine(const CommandLineSyntax& syntax, int argc,
                                   const char* const* argv);

std::string HelpText(const CommandLineSyntax& syntax);
std::string VersionText(const CommandLineSyntax& syntax);

// Exit status of a command line the program does not understand (as getopt's programs do).
inline constexpr int kUsageStatus = 2;

// Answers what needs no window: the help or the version on out (status 0), an error on err
// (status 2). nullopt when the program goes on.
std::optional<int> Answer(const CommandLineSyntax& syntax, const CommandLineRequest& request,
                          std::ostream& out, std::ostream& err);

// Why a window cannot be shown, in Italian, or "" when Qt can show one: a platform chosen on
// the command line or in QT_QPA_PLATFORM, or a display in DISPLAY or WAYLAND_DISPLAY. Qt
// itself would abort with an English line and a core dump.
std::string MissingDisplay(const CommandLineSyntax& syntax, const CommandLineRequest& request,
                           const char* qpaPlatform, const char* display,
                           const char* waylandDisplay);

} // namespace velcaro::cli
