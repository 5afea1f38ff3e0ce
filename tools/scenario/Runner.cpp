/*
 * Runs one scenario script against a private copy of the program folder. RunText parses the
 * script, copies the template into a fresh temporary folder, then hands each line to Execute,
 * which sends it to Setup, Check or Action. Every command works on the per-script State: the line
 * cursor, the totals, the dialog log, the help recorder and, after 'start', either a ScriptedHost
 * or a QtDriver together with the Program. A modal window opened by an action pulls the following
 * lines itself through RunUntilClosed, so the one cursor advances from inside nested calls. Script
 * errors travel as ScriptError to RunText, which reports the line, tears the views down before the
 * program, removes the folder and restores the regional settings.
 */
#include "tools/scenario/Runner.h"

#include "app/Program.h"
#include "app/StartupOrder.h"
#include "platform/Error.h"
#include "platform/store/Database.h"
#include "platform/store/Statement.h"
#include "platform/text/Codepage.h"
#include "platform/text/Conversions.h"
#include "platform/text/Regional.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ScriptedHost.h"
#include "report/QtDocuments.h"
#include "report/uFunction_Procedure.h"
#include "tools/InstallDatabase.h"
#include "tools/scenario/QtDriver.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace velcaro::scenario {

using ui::Control;
using ui::ControlKind;
using ui::Form;

namespace {

// Not a std::exception: it must pass through the event dispatcher, which turns the
// program's own errors into error boxes, and stop the script.
struct ScriptError {
    // Printed as it stands by RunText, after the file name, the line number and "errore:".
    std::string message;
};

// Every script error goes through here, and callers rely on it not returning: after a null check
// they go on to use the pointer.
[[noreturn]] void Stop(const std::string& message) {
    throw ScriptError{message};
}

// The program folder for one script. Folders are made writable for the script's own files
// whatever their mode; a pipe stays a pipe (the program must refuse it, and the script may
// check that); other special files (sockets, devices) are left out.
void CopyProgramFolder(const fs::path& from, const fs::path& to) {
    // Creates the destination root first, so it exists even when the template folder is empty.
    fs::create_directories(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator();
         ++it) {
        // Lexically: fs::relative would follow a link to the file it names, and copy the link
        // under that file's name.
        const fs::path target = to / it->path().lexically_relative(from);
        // symlink_status rather than status, so a link is examined as a link and recreated with
        // copy_symlink instead of being copied as its target's contents.
        const fs::file_status st = it->symlink_status();
        // The recursive iterator does not follow directory links by default, so a linked folder is
        // recreated as a link rather than walked.
        if (fs::is_symlink(st))
            fs::copy_symlink(it->path(), target);
        else if (fs::is_directory(st))
            fs::create_directories(target);
        else if (fs::is_regular_file(st))
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing);
        else if (fs::is_fifo(st) && ::mkfifo(target.c_str(), 0600) != 0)
            throw fs::filesystem_error("mkfifo", target,
                                       std::error_code(errno, std::generic_category()));
    }
}

// The help viewer as the runner sees it: the last request.
class RecordingHelp : public ui::HelpRequests {
public:
    // Each request replaces the last one and clears the other kind, so after a topic request
    // 'expect help context' reads none.
    void ShowContext(int context) override {
        lastContext = context;
        lastTopic.reset();
    }
    // The mirror of ShowContext: the topic is kept and any earlier context is dropped.
    void ShowTopic(const std::string& name) override {
        lastTopic = name;
        lastContext.reset();
    }
    void Close() override { closed = true; }
    std::optional<int> lastContext;
    std::optional<std::string> lastTopic;
    bool closed = false;
};

// Each character goes to tolower as an unsigned char, so the bytes of UTF-8 text never reach it as
// negative values.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Keeps empty parts: "a..b" gives {"a","","b"}, and an empty string gives one empty part, so the
// part count always equals the separator count plus one.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// Joins parts[from, to) with sep. Check uses it to rebuild a dotted owner from every part but the
// last, e.g. {"f","c","caption"} with from 0 and to 2 gives "f.c".
std::string Join(const std::vector<std::string>& parts, size_t from, size_t to, char sep) {
    std::string s;
    for (size_t i = from; i < to; ++i) {
        if (i > from)
            s += sep;
        s += parts[i];
    }
    return s;
}

// Quotes a value for failure reports, escaping CR, LF and the double quote so a multi-line value
// prints on one line: a, CR, b prints as "a\rb" with a literal backslash.
std::string Quote(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '\r')
            q += "\\r";
        else if (c == '\n')
            q += "\\n";
        else if (c == '"')
            q += "\\\"";
        else
            q += c;
    }
    return q + "\"";
}

// The button names a script may write after 'nav'. Both Action and QtAction match them exactly, in
// lower case.
const std::pair<const char*, ui::NavButton> kNavButtons[] = {
    {"first", ui::NavButton::First},   {"prior", ui::NavButton::Prior},
    {"next", ui::NavButton::Next},     {"last", ui::NavButton::Last},
    {"insert", ui::NavButton::Insert}, {"delete", ui::NavButton::Delete},
    {"edit", ui::NavButton::Edit},     {"post", ui::NavButton::Post},
    {"cancel", ui::NavButton::Cancel}, {"refresh", ui::NavButton::Refresh}};

// Property names that, as the last dotted part of an 'expect' target, make it a property check. A
// target whose last part is not listed here is looked up whole as a control.
const std::vector<std::string> kProperties = {
    "enabled", "visible", "checked",   "readonly", "itemindex", "items",   "value",
    "min",     "max",     "increment", "position", "caption",   "hint",    "color",
    "picture", "tag",     "state",     "selstart", "sellength", "shortcut"};

bool IsProperty(const std::string& p) {
    return std::find(kProperties.begin(), kProperties.end(), p) != kProperties.end();
}

// Lower-case names matched against 'expect X.state = ...'. The trailing "?" covers a value outside
// the listed enumerators.
const char* StateName(store::DataSetState s) {
    switch (s) {
    case store::DataSetState::Inactive:
        return "inactive";
    case store::DataSetState::Browse:
        return "browse";
    case store::DataSetState::Edit:
        return "edit";
    case store::DataSetState::Insert:
        return "insert";
    case store::DataSetState::SetKey:
        return "setkey";
    case store::DataSetState::CalcFields:
        return "calcfields";
    }
    return "?";
}

// Case-insensitive, so Yes, YES and yes all give Yes. Any other word gives nullopt, and the caller
// stops naming that word.
std::optional<ui::DialogButton> ButtonByName(const std::string& n) {
    const std::string l = Lower(n);
    if (l == "yes")
        return ui::DialogButton::Yes;
    if (l == "no")
        return ui::DialogButton::No;
    if (l == "ok")
        return ui::DialogButton::OK;
    if (l == "cancel")
        return ui::DialogButton::Cancel;
    return std::nullopt;
}

// The words of a line by place, for the commands' arguments; a line too short stops the
// script naming its command.
struct Args {
    // A reference to the caller's line, so an Args must not outlive it.
    const Line& line;
    // Index 0 is the command itself, so arg(1) is the first argument. A missing word stops the
    // script with the command's name instead of reading past the vector.
    const std::string& operator()(size_t i) const {
        if (i >= line.words.size())
            Stop("argomento mancante per '" + line.words[0].text + "'");
        return line.words[i].text;
    }
};

// TryStrToInt decides which syntax is accepted; any text it refuses stops the script and shows
// that text.
int ToInt(const std::string& s) {
    std::int32_t v = 0;
    if (!text::TryStrToInt(s, v))
        Stop("numero non valido: " + s);
    return v;
}

// A multi-line text as a widget shows it, read back: each line break (CR, LF or CR LF) one
// "\r".
std::string ScreenLines(const std::string& text) {
    // Worked case: "a\r\nb\nc" becomes "a\rb\rc", since CR LF counts as a single break.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += '\r';
            // A CR followed by an LF is one break. The LF is skipped here so it does not produce a
            // second "\r".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// mkdtemp replaces the six X's in place and creates the folder with owner-only access. The buffer
// is written through data(), which is writable since C++17.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "velcaro-scn-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw Error("Impossibile creare una cartella temporanea.");
    return pattern;
}

} // namespace

// Everything one script run owns. RunText creates it fresh and destroys it at the end, so nothing
// carries over from one script to the next.
struct Runner::State {
    std::string file;
    std::vector<Line> lines;
    // Index of the next line to run. Execute's caller, RunUntilClosed and the error report all
    // read and advance this one cursor.
    size_t next = 0;
    fs::path dir;
    Totals totals;
    // How many entries of the dialog log ReportUnansweredDialogs has already examined, so each
    // dialog is reported at most once.
    size_t dialogsSeen = 0;
    RecordingHelp help;
    ui::DialogLog qtLog;                    // the Qt mode's dialogs
    std::unique_ptr<ui::ScriptedHost> host; // scripted mode
    std::unique_ptr<QtDriver> qt;           // Qt mode
    // Declared after host and qt, so member order destroys it before both; RunText also resets it
    // explicitly, right after the views go.
    std::unique_ptr<app::Program> program;
    // Set by 'start' even when starting then throws, so a later 'database' or a second 'start' is
    // refused.
    bool started = false;
    // A STOP click between the steps of the next export, and the answer to its question.
    struct StopAt {
        // Compared with the progress window's position; the click is delivered when the two are
        // equal.
        int step;
        ui::DialogButton answer;
    };
    // Cleared once it is delivered, so one 'stop-at' makes at most one click.
    std::optional<StopAt> stopAt;
    // A script error met inside a modal window of the Qt mode, raised once the window is left.
    std::optional<std::string> pendingStop;
};

// The environment variable comes first, and an empty value counts as unset. Next comes the
// build-time default when it is defined, and otherwise a Velcaro folder under the working
// directory.
fs::path DefaultProgramDir() {
    if (const char* env = std::getenv("VELCARO_PROGRAM_DIR"); env && *env)
        return env;
#ifdef VELCARO_PROGRAM_DIR_DEFAULT
    return VELCARO_PROGRAM_DIR_DEFAULT;
#else
    return fs::current_path() / "Velcaro";
#endif
}

// Only stores the settings; the per-script state is made by each RunText.
Runner::Runner(fs::path templateDir, std::ostream& out, bool qtMode)
    : templateDir_(std::move(templateDir)), out_(out), qtMode_(qtMode) {}

// Returns the dialog log of whichever mode was started. Before 'start' neither exists, and the
// script stops.
ui::DialogLog& Runner::Log() const {
    if (s_->host)
        return *s_->host;
    if (s_->qt)
        return s_->qtLog;
    Stop("il programma non è avviato ('start')");
}

Runner::~Runner() = default;

// Reads in binary so the line endings reach the parser unchanged. An unreadable file is reported
// as an error total, and no State is created.
Totals Runner::RunFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out_ << path << ": impossibile leggere lo script\n";
        Totals t;
        t.error = true;
        return t;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return RunText(path, text.str());
}

Totals Runner::RunText(const std::string& name, const std::string& text) {
    // A fresh State for every script; the previous run's State was already reset at its end.
    s_ = std::make_unique<State>();
    s_->file = name;
    // The regional settings are process-wide. They are saved here and restored at the end, and
    // each script starts under Italian settings whatever the caller had.
    const text::RegionalSettings savedRegional = text::Regional();
    text::SetRegional(text::RegionalSettings::Italian());
    // Updated only by the outer loop, for errors that are not ScriptErrors.
    int currentLine = 0;
    try {
        s_->lines = ParseScript(text);
        s_->dir = MakeTempDir();
        CopyProgramFolder(templateDir_, s_->dir);
        // Execute may consume further lines itself through RunUntilClosed, so the loop re-reads
        // the cursor each time instead of iterating over the vector.
        while (s_->next < s_->lines.size()) {
            const Line& line = s_->lines[s_->next++];
            currentLine = line.number;
            Execute(line);
        }
        // A modal window still open after the last line means the script ended inside it, which is
        // an error.
        if (s_->program && !s_->program->app.ModalStack().empty())
            Stop("lo script finisce con la finestra " +
                 s_->program->app.ModalStack().back()->Name() + " aperta");
    } catch (const ScriptSyntaxError& e) {
        out_ << name << ":" << e.LineNumber() << ": errore: " << e.what() << "\n";
        s_->totals.error = true;
    } catch (const ScriptError& e) {
        // For a ScriptError the line comes from the cursor. A stop raised inside a nested modal
        // loop belongs to the last line taken, which may be later than currentLine.
        if (s_->next > 0 && s_->next <= s_->lines.size())
            currentLine = s_->lines[s_->next - 1].number;
        out_ << name << ":" << currentLine << ": errore: " << e.message << "\n";
        s_->totals.error = true;
    } catch (const std::exception& e) {
        out_ << name << ":" << currentLine << ": errore: " << e.what() << "\n";
        s_->totals.error = true;
    }
    // Copied before teardown, because s_ is destroyed below.
    Totals totals = s_->totals;
    // The Qt views go first, then the program, then the driver and the scripted host that the
    // program was built on.
    if (s_->qt)
        s_->qt->Reset();
    s_->program.reset();
    s_->qt.reset();
    s_->host.reset();
    // Removal errors land in ec and are ignored, so cleanup never changes the script's result.
    std::error_code ec;
    if (!s_->dir.empty())
        fs::remove_all(s_->dir, ec);
    s_.reset();
    text::SetRegional(savedRegional);
    return totals;
}

// Relative paths resolve under the script's folder, with backslashes turned into slashes:
// Dati\x.txt becomes <dir>/Dati/x.txt.
fs::path Runner::ProgramPath(const std::string& rel) const {
    fs::path p(rel);
    if (p.is_absolute())
        return p;
    std::string r = rel;
    std::replace(r.begin(), r.end(), '\\', '/');
    return s_->dir / r;
}

void Runner::Pass() {
    ++s_->totals.passed;
}

// Prefers the running program's own connection, so checks read through the same handle the program
// uses. Without one, it opens the database file directly.
std::shared_ptr<store::Database> Runner::ProgramConnection() {
    if (s_->program && s_->program->dmModuloDati)
        if (const auto& db = s_->program->dmModuloDati->Connection())
            return db;
    return store::Database::Open((s_->dir / "Dati" / "Velcaro.db").string());
}

// Counts a failure and prints it, and the script goes on, unlike Stop.
void Runner::Fail(int line, const std::string& expected, const std::string& got) {
    ++s_->totals.failed;
    out_ << s_->file << ":" << line << ": expected " << expected << ", got " << got << "\n";
}

// Before 'start' there is no log to read, and Log would stop the script.
void Runner::ReportUnansweredDialogs(int line) {
    if (!s_->host && !s_->qt)
        return;
    // Only the dialogs logged since the last call are examined. One marked unanswered, meaning no
    // answer was queued for it, fails on the line that produced it.
    auto& dialogs = Log().Dialogs();
    for (; s_->dialogsSeen < dialogs.size(); ++s_->dialogsSeen) {
        const auto& d = dialogs[s_->dialogsSeen];
        if (d.unanswered)
            Fail(line, "an answer queued for the dialog " + Quote(d.text),
                 std::string("none (answered ") + ui::DialogButtonName(d.answer) + ")");
    }
}

// The script drives the modal loop: the open window pulls the next lines from the shared cursor
// until it has a modal result or is hidden, and in Qt mode also until its widget is no longer
// shown.
void Runner::RunUntilClosed(Form& form) {
    auto open = [&] {
        if (form.ModalResult() != ui::mrNone || !form.Visible())
            return false;
        return !s_->qt || s_->qt->FormShown(form);
    };
    while (open()) {
        // Running out of lines while the window is open is a script error rather than a hang.
        if (s_->next >= s_->lines.size())
            Stop("lo script finisce con la finestra " + form.Name() + " aperta");
        const Line& line = s_->lines[s_->next++];
        Execute(line);
    }
}

// A modal window under the real widgets runs inside a Qt event handler, which lets no
// exception through: a script error there closes the window, is kept, and stops the script
// once the action that opened the window returns.
void Runner::RunModalInQt(Form& form) {
    try {
        RunUntilClosed(form);
    } catch (const ScriptError& e) {
        // Only the first error is kept; a later one from a nested window is dropped.
        if (!s_->pendingStop)
            s_->pendingStop = e.message;
        // Giving the window a modal result ends its loop, so the Qt handler returns normally.
        form.SetModalResult(ui::mrCancel);
    }
}

// The message is cleared before stopping, so it is not raised a second time.
void Runner::RethrowPendingStop() {
    if (s_->pendingStop) {
        const std::string message = *s_->pendingStop;
        s_->pendingStop.reset();
        Stop(message);
    }
}

// The progress window processes events after each step: a STOP click the script placed
// after step K is seen then, and its question answered ahead of the queued answers.
void Runner::DeliverStop() {
    // Called from the program's event processing between steps. It does nothing unless a stop is
    // pending and a progress window exists.
    report::TProgress* found = s_->program ? s_->program->app.Find<report::TProgress>() : nullptr;
    if (!s_->stopAt || !found)
        return;
    report::TProgress& progress = *found;
    // Acts only when the window is visible and exactly at the step: 'stop-at 3 Yes' clicks STOP
    // when Posizione() reads 3.
    if (!progress.Visible() || progress.Posizione() != s_->stopAt->step)
        return;
    // Copied and cleared before the click runs program code, so a re-entry through event
    // processing finds nothing pending.
    const State::StopAt stop = *s_->stopAt;
    s_->stopAt.reset();
    // Queued ahead of the script's other answers, so the STOP question takes this one.
    Log().QueueAnswerFirst(stop.answer);
    if (s_->qt)
        s_->qt->Click(progress.cmStop);
    else
        progress.App().Dispatch([&] { progress.cmStop.UserClick(); });
}

// Set-up commands and 'expect' have their own handlers. Every other word is treated as an action,
// and an unknown one stops inside Action.
void Runner::Execute(const Line& line) {
    const std::string& cmd = line.words[0].text;
    if (cmd == "locale" || cmd == "database" || cmd == "sql" || cmd == "file" || cmd == "remove" ||
        cmd == "pipe" || cmd == "start")
        Setup(line);
    else if (cmd == "expect")
        Check(line);
    else
        Action(line);
    // An error kept by a Qt modal window surfaces here, once the action that opened the window has
    // returned.
    if (s_->qt)
        RethrowPendingStop();
    // Runs after every line, including the lines run inside modal loops.
    ReportUnansweredDialogs(line.number);
}

// ---- set-up ----------------------------------------------------------------------------

void Runner::Setup(const Line& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0].text;
    const Args arg{line};
    const fs::path db = s_->dir / "Dati" / "Velcaro.db";
    if (cmd == "locale") {
        if (arg(1) == "it")
            text::SetRegional(text::RegionalSettings::Italian());
        else if (arg(1) == "en")
            text::SetRegional(text::RegionalSettings::English());
        else
            Stop("locale sconosciuto: " + arg(1));
    } else if (cmd == "database") {
        // The database file is replaced on disk, which has to happen before the program opens it.
        if (s_->started)
            Stop("'database' va dato prima di 'start'");
        if (arg(1) == "sample") {
            // Copies the template's database over whatever the folder copy already placed there.
            fs::copy_file(templateDir_ / "Dati" / "Velcaro.db", db,
                          fs::copy_options::overwrite_existing);
        } else if (arg(1) == "empty") {
            tools::CreateEmptyDatabase(db.string());
        } else if (arg(1) == "none") {
            // fs::remove returns false for a missing file, so 'database none' with no database
            // file is not an error.
            fs::remove(db);
        } else {
            Stop("database sconosciuto: " + arg(1));
        }
    } else if (cmd == "sql") {
        // A separate connection straight on the file. Nothing here checks 'start', so it may run
        // before or after the program starts.
        auto database = store::Database::Open(db.string());
        database->Exec(arg(1));
    } else if (cmd == "file") {
        const fs::path p = ProgramPath(arg(1));
        fs::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        // Written in Windows-1252, the encoding that 'expect file =' reads back.
        out << text::Utf8ToCp1252(arg(2));
        // Checked after the write, so both a failed open and a failed write stop the script.
        if (!out)
            Stop("impossibile scrivere " + p.string());
    } else if (cmd == "remove") {
        fs::remove(ProgramPath(arg(1)));
    } else if (cmd == "pipe") {
        // A named pipe in place of the file, with no writer: reading it the ordinary way waits.
        const fs::path p = ProgramPath(arg(1));
        // Removed first because mkfifo fails on an existing name; a missing file is fine here.
        fs::remove(p);
        if (::mkfifo(p.c_str(), 0600) != 0)
            Stop("impossibile creare la pipe " + arg(1));
    } else if (cmd == "start") {
        if (s_->started)
            Stop("'start' ripetuto");
        // Set before anything starts, so a failed start cannot be retried.
        s_->started = true;
        app::StartOptions options;
        options.splashDelay = false;
        if (qtMode_) {
            // The driver reports its own script errors through Stop, as a ScriptError.
            s_->qt = std::make_unique<QtDriver>(s_->qtLog, [](const std::string& m) { Stop(m); });
            // The program is built on the driver's host, so the driver must outlive the program.
            s_->program = std::make_unique<app::Program>(s_->qt->Host(), s_->dir.string());
            // Modal windows run the following script lines inside Qt's event handling, and the
            // between-steps hook delivers the 'stop-at' clicks.
            s_->qt->Install(
                *s_->program, options, [this](Form& f) { RunModalInQt(f); },
                [this] { DeliverStop(); });
        } else {
            s_->host = std::make_unique<ui::ScriptedHost>();
            // In scripted mode a modal window simply runs the following lines until it closes.
            s_->host->modalDriver = [this](Form& f) { RunUntilClosed(f); };
            s_->host->onProcessMessages = [this] { DeliverStop(); };
            s_->program = std::make_unique<app::Program>(*s_->host, s_->dir.string());
        }
        // Help requests go to the recorder that 'expect help' reads.
        s_->program->app.SetHelp(&s_->help);
        s_->program->Start(options);
        if (s_->qt) {
            // Lets the start-up's pending events and timers run before the first command.
            s_->qt->Settle();
        } else if (auto* progress = s_->program->app.Find<report::TProgress>();
                   progress && progress->Export) {
            // The export's pictures and PDF, which the program's views give it (Qt painting).
            report::InstallQtDocuments(*progress->Export);
        }
    }
}

// ---- look-ups --------------------------------------------------------------------------

Form* Runner::FindForm(const std::string& name) const {
    if (!s_->program)
        Stop("il programma non è avviato ('start')");
    Form* f = s_->program->app.FindForm(name);
    if (!f)
        Stop("finestra sconosciuta: " + name);
    return f;
}

// A reference is FORM.CONTROL, split at the first dot so the control part may hold dots. A bare
// name is looked up on the active window.
Control* Runner::FindControl(const std::string& reference) const {
    if (!s_->program)
        Stop("il programma non è avviato ('start')");
    const auto dot = reference.find('.');
    Form* form = nullptr;
    std::string name = reference;
    if (dot != std::string::npos) {
        form = FindForm(reference.substr(0, dot));
        name = reference.substr(dot + 1);
    } else {
        form = s_->program->app.ActiveForm();
        if (!form)
            Stop("nessuna finestra aperta per " + reference);
    }
    Control* c = form->FindControl(name);
    if (!c)
        Stop("controllo sconosciuto: " + form->Name() + "." + name);
    return c;
}

Control* Runner::FindEnabledControl(const std::string& reference) const {
    Control* c = FindControl(reference);
    // A user reaches only the controls of a window on screen, and while a modal window is
    // open only that window's.
    const ui::Form& owner = c->Owner();
    if (!owner.Visible())
        Stop("la finestra " + owner.Name() + " non è aperta");
    const auto& modal = owner.App().ModalStack();
    // Only the top of the modal stack takes input. Controls of any other window are refused even
    // while it is visible.
    if (!modal.empty() && modal.back() != &owner)
        Stop("la finestra " + owner.Name() + " è dietro la finestra modale " +
             modal.back()->Name());
    // Checked before visibility, so a control that is both disabled and hidden is reported as
    // disabled.
    if (!c->Enabled())
        Stop("il controllo " + c->Owner().Name() + "." + c->Name() + " è disattivato");
    // A control on a page behind another is out of reach, as on screen; a page's tab is
    // clickable while the page control shows.
    const bool showing = c->Kind() == ControlKind::TabSheet
                             ? c->Visible() && (!c->Parent() || c->Parent()->Showing())
                             : c->Showing();
    if (!showing)
        Stop("il controllo " + c->Owner().Name() + "." + c->Name() + " è nascosto");
    return c;
}

store::Table* Runner::FindCursor(const std::string& reference) const {
    if (!s_->program)
        Stop("il programma non è avviato ('start')");
    std::string name = reference;
    // Accepts an optional "dmModuloDati." prefix, and its 13 characters are cut off.
    if (name.rfind("dmModuloDati.", 0) == 0)
        name = name.substr(13);
    store::Table* t = s_->program->dmModuloDati->FindCursor(name);
    if (!t)
        Stop("cursore sconosciuto: " + reference);
    return t;
}

store::DataSource* Runner::FindDataSource(const std::string& reference) const {
    if (!s_->program)
        Stop("il programma non è avviato ('start')");
    std::string name = reference;
    if (name.rfind("dmModuloDati.", 0) == 0)
        name = name.substr(13);
    // May return null. The caller uses that to fall back from data-source states to forms and
    // controls.
    return s_->program->dmModuloDati->FindDataSource(name);
}

// ---- actions ---------------------------------------------------------------------------

void Runner::Action(const Line& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0].text;
    const Args arg{line};
    // Actions run through the application's dispatcher, as user input would, so the program's own
    // errors become error boxes instead of escaping.
    auto dispatch = [&](const std::function<void()>& f) { s_->program->app.Dispatch(f); };

    // 'answer' may queue several buttons in order, each for a later dialog.
    if (cmd == "answer") {
        if (w.size() < 2)
            Stop("'answer' senza pulsanti");
        for (size_t i = 1; i < w.size(); ++i) {
            auto b = ButtonByName(w[i].text);
            if (!b)
                Stop("pulsante sconosciuto: " + w[i].text);
            // A bad word stops the script after the earlier buttons are already queued.
            Log().QueueAnswer(*b);
        }
        return;
    }
    if (cmd == "savefile" || cmd == "openfile") {
        // Both commands queue the same thing: the path the next file dialog returns, inside the
        // script folder unless it is absolute.
        Log().QueueFile(ProgramPath(arg(1)).string());
        return;
    }
    if (cmd == "cancelfile") {
        // nullopt queues a file dialog that is cancelled.
        Log().QueueFile(std::nullopt);
        return;
    }
    if (cmd == "stop-at") {
        // Called only for its stop when the program has not started.
        Log(); // only once started
        auto b = ButtonByName(arg(2));
        if (!b || (*b != ui::DialogButton::Yes && *b != ui::DialogButton::No))
            Stop("'stop-at' vuole Yes o No");
        // The button is checked first, so a bad button is reported before a bad step number.
        s_->stopAt = State::StopAt{ToInt(arg(1)), *b};
        return;
    }
    if (cmd == "key") {
        Form* f = FindForm(arg(1));
        const std::string key = arg(2);
        if (s_->qt)
            s_->qt->Key(*f, key);
        else
            dispatch([&] { f->UserKey(key); });
        return;
    }
    if (cmd == "close") {
        Form* f = FindForm(arg(1));
        if (s_->qt)
            s_->qt->Close(*f);
        else
            dispatch([&] { f->Close(); });
        return;
    }
    // The forms are find TEXT [options] and replace TEXT WITH once|all [options], where up, case
    // and word may come in any order. 'replace "a" "b" all case' sets replaceAll and matchCase and
    // searches down.
    if (cmd == "find" || cmd == "replace") {
        if (!s_->program)
            Stop("il programma non è avviato ('start')");
        ui::FindOptions o;
        o.text = arg(1);
        size_t i = 2;
        if (cmd == "replace") {
            o.replaceWith = arg(2);
            const std::string& how = arg(3);
            if (how != "once" && how != "all")
                Stop("'replace' vuole once o all");
            o.replaceAll = how == "all";
            i = 4;
        }
        for (; i < w.size(); ++i) {
            if (w[i].text == "up")
                o.down = false;
            else if (w[i].text == "case")
                o.matchCase = true;
            else if (w[i].text == "word")
                o.wholeWord = true;
            else
                Stop("opzione sconosciuta: " + w[i].text);
        }
        // A button of a dialog on screen: the find dialog's "find next" (or, when only the
        // replace dialog is open, that one's), the replace dialog's replace buttons.
        if (s_->qt) {
            // Qt mode presses the dialog buttons over the top window, and the driver finds the
            // dialogs itself.
            Form* top = s_->program->app.ActiveForm();
            if (!top)
                Stop("nessuna finestra aperta per la ricerca");
            if (cmd == "find")
                s_->qt->Find(*top, o);
            else
                s_->qt->Replace(*top, o);
            return;
        }
        // In scripted mode 'replace' needs the replace dialog, while 'find' falls back to the
        // replace dialog when no find dialog is open.
        ui::ScriptedHost::FindDialog* d = s_->host->OpenFindDialog(cmd == "replace");
        if (!d && cmd == "find")
            d = s_->host->OpenFindDialog(true);
        if (!d)
            Stop(cmd == "find" ? "nessuna finestra di ricerca aperta"
                               : "nessuna finestra di sostituzione aperta");
        // What the user types and ticks in the dialog, then the button.
        ui::FindOptions& shown = *d->state;
        shown.text = o.text;
        // 'find' leaves the replace text the dialog already holds.
        if (cmd == "replace")
            shown.replaceWith = o.replaceWith;
        shown.down = o.down;
        shown.matchCase = o.matchCase;
        shown.wholeWord = o.wholeWord;
        shown.replaceAll = o.replaceAll;
        ui::FindReplaceTarget* target = d->target;
        dispatch([&] {
            if (cmd == "find")
                target->FindNext(shown);
            else
                target->Replace(shown);
        });
        return;
    }

    // Commands on one control.
    Control* c = FindEnabledControl(arg(1));
    if (s_->qt) {
        QtAction(line, *c);
        return;
    }
    // The outcome of the kind-neutral actions; an action the program's own error stopped
    // (a box shown) counts as done.
    auto act = [&](const std::function<ui::UserOutcome()>& action) {
        ui::UserOutcome outcome = ui::UserOutcome::Done;
        dispatch([&] { outcome = action(); });
        return outcome;
    };
    if (cmd == "type") {
        const std::string t = arg(2);
        if (act([&] { return c->UserTypeText(t); }) == ui::UserOutcome::Refused)
            Stop("non si può scrivere in " + c->Name() + ": " + Quote(t));
    } else if (cmd == "focus") {
        dispatch([&] { c->Owner().FocusControl(c); });
    } else if (cmd == "leave") {
        // Focus goes to the control first, so there is something to leave. It is cleared only if
        // the focus actually arrived, since the program may refuse it or move it.
        dispatch([&] {
            c->Owner().FocusControl(c);
            if (c->Owner().ActiveControl() == c)
                c->Owner().FocusControl(nullptr);
        });
    } else if (cmd == "click") {
        dispatch([&] { c->UserClick(); });
    } else if (cmd == "tick" || cmd == "untick") {
        const bool v = cmd == "tick";
        if (act([&] { return c->UserTick(v); }) == ui::UserOutcome::Refused)
            Stop(c->Name() + " non è una casella di spunta");
    } else if (cmd == "choose") {
        if (w.size() < 3)
            Stop("'choose' senza elemento");
        const Word& item = w[2];
        ui::ItemName name{item.text, std::nullopt};
        // An unquoted #N picks by index, so a quoted "#3" is the item named #3. Example: #2 gives
        // index 2 alongside the text "#2".
        if (!item.quoted && !item.text.empty() && item.text[0] == '#')
            name.index = ToInt(item.text.substr(1));
        switch (act([&] { return c->UserChooseItem(name); })) {
        case ui::UserOutcome::Refused:
            Stop(c->Name() + " non è una lista");
        case ui::UserOutcome::NoSuchItem:
            Stop(c->Name() + " non ha l'elemento " + Quote(item.text));
        case ui::UserOutcome::Done:
            break;
        }
    } else if (cmd == "dropdown") {
        if (act([&] { return c->UserDropDownList(); }) == ui::UserOutcome::Refused)
            Stop(c->Name() + " non è una lista a discesa");
    } else if (cmd == "spin") {
        // Needs a spin edit. up and down spin one step, and any other word must be a number, which
        // is set directly.
        auto* se = dynamic_cast<ui::SpinEdit*>(c);
        if (!se)
            Stop(c->Name() + " non è una casella numerica");
        const std::string how = arg(2);
        if (how == "up")
            dispatch([&] { se->UserSpinUp(); });
        else if (how == "down")
            dispatch([&] { se->UserSpinDown(); });
        else {
            const int v = ToInt(how);
            dispatch([&] { se->UserSetValue(v); });
        }
    } else if (cmd == "nav") {
        auto* nav = dynamic_cast<ui::DBNavigator*>(c);
        if (!nav)
            Stop(c->Name() + " non è un navigatore");
        const std::string b = arg(2);
        for (const auto& [n, nb] : kNavButtons)
            if (b == n) {
                // A disabled button is a script error, because a user could not press it.
                if (!nav->ButtonEnabled(nb))
                    Stop("il pulsante " + b + " di " + c->Name() + " è disattivato");
                dispatch([&] { nav->UserPress(nb); });
                return;
            }
        // Reached only when no button name matched.
        Stop("pulsante del navigatore sconosciuto: " + b);
    } else if (cmd == "row") {
        auto* grid = dynamic_cast<ui::DBGrid*>(c);
        if (!grid)
            Stop(c->Name() + " non è una griglia");
        const int row = ToInt(arg(2));
        dispatch([&] { grid->UserClickRow(row); });
    } else {
        Stop("comando sconosciuto: " + cmd);
    }
}

// The same commands as real input on the widgets.
void Runner::QtAction(const Line& line, Control& c) {
    const auto& w = line.words;
    const std::string& cmd = w[0].text;
    const Args arg{line};
    // Takes the same words as Action, but each one becomes real input on the widgets through the
    // driver.
    QtDriver& qt = *s_->qt;
    if (cmd == "type")
        qt.Type(c, arg(2));
    else if (cmd == "focus")
        qt.Focus(c);
    else if (cmd == "leave")
        qt.Leave(c);
    else if (cmd == "click")
        qt.Click(c);
    else if (cmd == "tick" || cmd == "untick")
        qt.SetChecked(c, cmd == "tick");
    else if (cmd == "choose") {
        if (w.size() < 3)
            Stop("'choose' senza elemento");
        // The whole word goes to the driver, quoted flag included.
        qt.Choose(c, w[2]);
    } else if (cmd == "dropdown")
        qt.DropDown(c);
    else if (cmd == "spin")
        qt.Spin(c, arg(2));
    else if (cmd == "nav") {
        const std::string b = arg(2);
        for (const auto& [n, nb] : kNavButtons)
            if (b == n) {
                qt.Nav(c, nb);
                return;
            }
        Stop("pulsante del navigatore sconosciuto: " + b);
    } else if (cmd == "row")
        qt.Row(c, ToInt(arg(2)));
    else
        Stop("comando sconosciuto: " + cmd);
}

// ---- checks ----------------------------------------------------------------------------

void Runner::Check(const Line& line) {
    const auto& w = line.words;
    const int n = line.number;
    // Like Args but returns the Word, so callers can test whether it was quoted. It stops with one
    // fixed message.
    auto arg = [&](size_t i) -> const Word& {
        if (i >= w.size())
            Stop("'expect' incompleto");
        return w[i];
    };
    auto compare = [&](const std::string& expected, const std::string& got) {
        if (expected == got)
            Pass();
        else
            Fail(n, Quote(expected), Quote(got));
    };
    const std::string& what = arg(1).text;

    if (what == "focus") {
        Control* c = FindControl(arg(2).text);
        Control* active = c->Owner().ActiveControl();
        // With the real widgets the keys must go where the program says the focus is.
        const auto elsewhere = s_->qt && active == c ? s_->qt->KeysElsewhere(*c) : std::nullopt;
        if (active == c && !elsewhere)
            Pass();
        else if (active == c)
            Fail(n, "keys to " + c->Name(), "keys to " + *elsewhere);
        else
            Fail(n, "focus on " + c->Name(), active ? active->Name() : std::string("none"));
        return;
    }
    if (what == "shown" || what == "hidden") {
        Form* f = FindForm(arg(2).text);
        // Qt mode asks the widget, while scripted mode reads the program's flag.
        const bool shown = s_->qt ? s_->qt->FormShown(*f) : f->Visible();
        if (shown == (what == "shown"))
            Pass();
        else
            Fail(n, f->Name() + " " + what, shown ? "shown" : "hidden");
        return;
    }
    if (what == "nodialog") {
        // The oldest dialog not yet matched. On failure every dialog is marked checked, so a stray
        // dialog fails only once.
        if (auto* d = Log().OldestUnchecked()) {
            Fail(n, "no dialog", std::string(ui::DialogKindName(d->kind)) + " " + Quote(d->text));
            for (auto& dd : Log().Dialogs())
                dd.checked = true;
        } else {
            Pass();
        }
        return;
    }
    if (what == "dialog") {
        const std::string kind = arg(2).text;
        bool contains = false;
        size_t ti = 3;
        // An unquoted ~ before the text switches to substring matching; a quoted "~" is the text
        // itself.
        if (!arg(3).quoted && arg(3).text == "~") {
            contains = true;
            ti = 4;
        }
        const std::string textWanted = arg(ti).text;
        static const std::vector<std::string> kinds = {"error", "warning", "information",
                                                       "confirmation", "message"};
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            Stop("tipo di dialogo sconosciuto: " + kind);
        auto* d = Log().OldestUnchecked();
        const std::string expected = kind + (contains ? " ~ " : " ") + Quote(textWanted);
        if (!d) {
            Fail(n, expected, "no dialog");
            return;
        }
        // Marked checked even on a mismatch, so the next expect looks at the next dialog.
        d->checked = true;
        const bool kindOk = kind == ui::DialogKindName(d->kind);
        const bool textOk =
            contains ? d->text.find(textWanted) != std::string::npos : d->text == textWanted;
        if (kindOk && textOk)
            Pass();
        else
            Fail(n, expected, std::string(ui::DialogKindName(d->kind)) + " " + Quote(d->text));
        return;
    }
    if (what == "field") {
        // The field is the last part and the cursor is everything before it: dmModuloDati.tbX.NOME
        // gives the cursor dmModuloDati.tbX and the field NOME.
        const auto parts = Split(arg(2).text, '.');
        if (parts.size() < 2)
            Stop("'expect field' vuole cursore.CAMPO");
        store::Table* t = FindCursor(Join(parts, 0, parts.size() - 1, '.'));
        if (arg(3).text != "=")
            Stop("'expect field' vuole '='");
        store::Field* f = t->FindField(parts.back());
        if (!f)
            Stop("campo sconosciuto: " + parts.back());
        // A closed cursor reads as empty text.
        compare(arg(4).text, t->Active() ? f->AsString() : std::string());
        return;
    }
    if (what == "count") {
        store::Table* t = FindCursor(arg(2).text);
        const int expected = ToInt(arg(4).text);
        // A closed cursor counts as 0 and is marked "(closed)" in the report.
        const int got = t->Active() ? t->RecordCount() : 0;
        if (expected == got)
            Pass();
        else
            Fail(n, std::to_string(expected) + " records",
                 std::to_string(got) + (t->Active() ? "" : " (closed)"));
        return;
    }
    if (what == "rows") {
        const std::string table = arg(2).text;
        const int expected = ToInt(arg(4).text);
        auto db = ProgramConnection();
        // FindTable maps the name, without its extension, to the table actually in the database;
        // an empty result means there is none.
        const std::string actual = db->FindTable(store::TableNameWithoutExtension(table));
        if (actual.empty()) {
            Fail(n, std::to_string(expected) + " rows in " + table, "no such table");
            return;
        }
        // Any quote inside the name is doubled to make it a SQLite identifier, so a"b becomes
        // "a""b".
        std::string quoted = "\"";
        for (char ch : actual)
            quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        quoted += "\"";
        // Stays -1 when the count cannot be prepared or stepped, so it fails against any
        // non-negative expectation.
        int got = -1;
        if (store::Statement count(db->Handle(), "SELECT count(*) FROM " + quoted);
            count && sqlite3_step(count.get()) == SQLITE_ROW)
            got = sqlite3_column_int(count.get(), 0);
        if (got == expected)
            Pass();
        else
            Fail(n, std::to_string(expected) + " rows", std::to_string(got));
        return;
    }
    if (what == "query") {
        // An extension: the rows of a query on the database file, columns joined with ";",
        // rows with "|", an empty value for NULL.
        auto db = ProgramConnection();
        // Another program holding the file's lock makes SQLite say "busy" after the
        // connection's wait: the query is tried again, for up to a minute, rather than read
        // as an empty result or a wrong query.
        std::string got;
        // Starts as BUSY to enter the loop. The loop ends after 20 attempts or on any code other
        // than busy or locked.
        int rc = SQLITE_BUSY;
        for (int attempt = 0; attempt < 20 && (rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
             ++attempt) {
            // Each attempt starts from empty, so a lock met midway leaves no partial rows behind.
            got.clear();
            store::Statement query(db->Handle(), arg(2).text);
            if (!query) {
                rc = sqlite3_errcode(db->Handle());
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    continue;
                // A preparation error other than a lock is a script error, not a failed check.
                Stop(std::string("query non valida: ") + sqlite3_errmsg(db->Handle()));
            }
            sqlite3_stmt* st = query.get();
            bool firstRow = true;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                if (!firstRow)
                    got += '|';
                firstRow = false;
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    if (c)
                        got += ';';
                    // A NULL column gives a null pointer and adds nothing, so it shows as an empty
                    // value between the separators.
                    if (const unsigned char* t = sqlite3_column_text(st, c))
                        got += reinterpret_cast<const char*>(t);
                }
            }
        }
        // rc is SQLITE_DONE only when every row was read. Still being busy after the last attempt
        // is reported as a lock.
        if (rc != SQLITE_DONE) {
            Fail(n, "the rows of the query",
                 rc == SQLITE_BUSY || rc == SQLITE_LOCKED
                     ? std::string("the database locked by another program")
                     : std::string(sqlite3_errstr(rc)));
            return;
        }
        // The '=' is checked only after the query has run.
        if (arg(3).text != "=")
            Stop("'expect query' vuole '='");
        compare(arg(4).text, got);
        return;
    }
    if (what == "record") {
        if (!s_->program)
            Stop("il programma non è avviato ('start')");
        const auto parts = Split(arg(2).text, '.');
        if (parts.size() != 2)
            Stop("'expect record' vuole RECORD.CAMPO");
        // The value is a string, a 32-bit integer or a double. Numbers are compared as doubles.
        auto v = data::ReadRecordField(s_->program->state, parts[0], parts[1]);
        if (!v)
            Stop("campo di record sconosciuto: " + arg(2).text);
        const Word& want = arg(4);
        if (auto* str = std::get_if<std::string>(&*v)) {
            compare(want.text, *str);
            return;
        }
        const double got = std::holds_alternative<std::int32_t>(*v)
                               ? static_cast<double>(std::get<std::int32_t>(*v))
                               : std::get<double>(*v);
        // The script writes its numbers with a point under any locale: from_chars, not strtod.
        double expected = 0;
        const char* last = want.text.data() + want.text.size();
        const auto parsed = std::from_chars(want.text.data(), last, expected);
        if (parsed.ec != std::errc() || parsed.ptr != last || want.text.empty())
            Stop("numero non valido: " + want.text);
        // A relative tolerance: expected 100 and got 100.00000001 differ by 1e-8, under a tol of
        // 1e-7, so the check passes. When both are zero, tol is 0 and the test is exact.
        const double tol = 1e-9 * std::max(std::fabs(expected), std::fabs(got));
        std::ostringstream g;
        // 17 significant digits, so the reported value is the very double that was compared.
        g.precision(17);
        g << got;
        if (std::fabs(expected - got) <= tol)
            Pass();
        else
            Fail(n, want.text, g.str());
        return;
    }
    if (what == "drawing") {
        // expect drawing FORM.FIGURE = VALUE: a figure of what the window draws.
        // The figure's own name may hold dots ("pallet.strati").
        const std::string& ref = arg(2).text;
        // Split at the first dot, so the rest, dots included, is the figure name.
        const auto dot = ref.find('.');
        if (dot == std::string::npos || dot + 1 == ref.size() || arg(3).text != "=")
            Stop("'expect drawing' vuole FINESTRA.FIGURA = VALORE");
        const std::string parts[2] = {ref.substr(0, dot), ref.substr(dot + 1)};
        Form* f = FindForm(parts[0]);
        // The program's own figures, replaced in Qt mode by what the panel paints whenever the
        // window has one.
        std::vector<std::pair<std::string, std::string>> figures = f->DrawingFigures();
        if (s_->qt) {
            if (auto shown = s_->qt->ShownDrawingFigures(*f))
                figures = *shown;
        }
        const auto it = std::find_if(figures.begin(), figures.end(),
                                     [&](const auto& p) { return p.first == parts[1]; });
        if (it != figures.end())
            compare(arg(4).text, it->second);
        else
            Fail(n, parts[1] + " = " + Quote(arg(4).text),
                 figures.empty() ? "no drawing" : "no figure " + parts[1]);
        return;
    }
    if (what == "flag") {
        if (!s_->program)
            Stop("il programma non è avviato ('start')");
        auto v = s_->program->Flag(arg(2).text);
        if (!v)
            Stop("flag sconosciuto: " + arg(2).text);
        // The flag is compared as the words true or false.
        compare(arg(4).text, *v ? "true" : "false");
        return;
    }
    if (what == "help") {
        if (arg(2).text == "context") {
            // 'none' when the last request was a topic or nothing at all.
            const std::string got =
                s_->help.lastContext ? std::to_string(*s_->help.lastContext) : std::string("none");
            compare(arg(3).text, got);
        } else if (arg(2).text == "topic") {
            compare(arg(3).text, s_->help.lastTopic.value_or("none"));
        } else {
            Stop("'expect help' vuole context o topic");
        }
        return;
    }
    if (what == "file") {
        // An unquoted = after the path selects the content form; any other third word must be
        // exists.
        if (!arg(3).quoted && arg(3).text == "=") {
            // An extension: the file's bytes are exactly CONTENT in Windows-1252, as 'file'
            // writes it.
            std::ifstream in(ProgramPath(arg(2).text), std::ios::binary);
            if (!in) {
                Fail(n, arg(2).text + " = " + Quote(arg(4).text), "no such file");
                return;
            }
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // Compared as text read back from Windows-1252: a file written as UTF-8 shows
            // its multi-byte characters as two or three.
            compare(arg(4).text, text::Cp1252ToUtf8(bytes.str()));
            return;
        }
        if (arg(3).text != "exists")
            Stop("'expect file' vuole exists");
        const fs::path p = ProgramPath(arg(2).text);
        // A name the system refuses (too long, say) is a failed check, not a stop.
        std::error_code ec;
        // The error_code overload, so a refused name lands in ec instead of throwing.
        if (fs::exists(p, ec))
            Pass();
        else
            Fail(n, arg(2).text + " exists", ec ? "missing (" + ec.message() + ")" : "missing");
        return;
    }

    // expect <control> = "TEXT" | ~ "TEXT" | <control>.PROP = VALUE
    const std::string& target = what;
    const std::string& op = arg(2).text;
    if (op != "=" && op != "~")
        Stop("operatore sconosciuto: " + op);
    const std::string& wanted = arg(3).text;
    const auto parts = Split(target, '.');
    // The property form needs at least two parts with a known property last, as in fmX.edY.caption
    // or fmX.caption.
    if (parts.size() >= 2 && IsProperty(parts.back())) {
        const std::string prop = parts.back();
        const std::string owner = Join(parts, 0, parts.size() - 1, '.');
        std::optional<std::string> got;
        // 'state' is tried on data sources first; a name that is no data source goes on to forms
        // and controls.
        if (store::DataSource* ds = (prop == "state") ? FindDataSource(owner) : nullptr) {
            got = StateName(ds->State());
        } else if (parts.size() == 2 && s_->program && s_->program->app.FindForm(owner) &&
                   !s_->program->app.ActiveForm()->FindControl(owner)) {
            // Two parts naming a window with no control of that name on the active window give
            // window properties: tag, visible or caption. Any other property leaves got empty and
            // stops.
            Form* f = FindForm(owner);
            if (s_->qt && (prop == "caption" || prop == "visible"))
                got = s_->qt->ShownFormProperty(*f, prop);
            else if (prop == "tag")
                got = std::to_string(f->Tag());
            else if (prop == "visible")
                got = f->Visible() ? "true" : "false";
            else if (prop == "caption")
                got = f->Caption();
        } else {
            Control* c = FindControl(owner);
            // The program's value comes first. The widget's reading replaces it only when the
            // program has the property.
            got = c->Property(prop);
            if (got && s_->qt) {
                if (auto shown = s_->qt->ShownProperty(*c, prop))
                    got = shown;
            }
        }
        if (!got)
            Stop(owner + " non ha la proprietà " + prop);
        // In Qt mode, a #RRGGBB colour read from the widget that differs from the program's value
        // is checked as shown on screen.
        if (prop == "color" && s_->qt && !got->empty() && (*got)[0] == '#' &&
            Lower(*got) != Lower(FindControl(owner)->Property("color").value_or(""))) {
            // The widget shows another colour than the program gave it.
            if (Lower(wanted) == Lower(*got))
                Pass();
            else
                Fail(n, wanted, *got + " (on screen)");
            return;
        }
        if (prop == "color") {
            // A named colour may also be written as #RRGGBB and the other way round.
            Control* c = FindControl(owner);
            const ui::Color color = c->GetColor();
            char hex[16];
            // Takes the bytes from high to low: 0x00FF8000 gives #FF8000.
            std::snprintf(
                hex, sizeof hex, "#%02X%02X%02X", static_cast<unsigned>((color >> 16) & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>(color & 0xFF));
            // A negative colour is compared only by its text.
            if (Lower(wanted) == Lower(*got) || (color >= 0 && Lower(wanted) == Lower(hex)))
                Pass();
            else
                Fail(n, wanted, *got);
            return;
        }
        compare(wanted, *got);
        return;
    }
    // Without a property the target is a control, and its text is compared.
    Control* c = FindControl(target);
    std::string shown = c->Text();
    if (c->Kind() == ControlKind::Memo)
        shown = ScreenLines(shown); // as the widget shows it: one "\r" a line break
    if (s_->qt) {
        if (auto t = s_->qt->ShownText(*c))
            shown = *t;
    }
    // ~ trims both sides before comparing; = compares them exactly.
    if (op == "=")
        compare(wanted, shown);
    else
        compare(text::Trim(wanted), text::Trim(shown));
}

} // namespace velcaro::scenario
