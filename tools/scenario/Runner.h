#pragma once
// velcaro-scenario: runs scenario scripts against the real program logic through the
// scripted host, each on a fresh copy of the program folder.
#include "tools/scenario/Script.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace velcaro::analysis {
class Program;
}
namespace velcaro::ui {
class Control;
class Form;
class ScriptedHost;
class DialogLog;
} // namespace velcaro::ui
namespace velcaro::store {
class Table;
class DataSource;
class Database;
} // namespace velcaro::store

namespace velcaro::scenario {

struct Totals {
    int passed = 0;
    int failed = 0;
    bool error = false; // a script stopped on an error of its own (exit status 2)
};

class Runner {
public:
    // templateDir: the built program folder copied for every script. qtMode: the real Qt
    // views, offscreen, instead of the scripted host (a QApplication must exist).
    Runner(std::filesystem::path templateDir, std::ostream& out, bool qtMode = false);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    Totals RunFile(const std::string& path);
    Totals RunText(const std::string& name, const std::string& text);

private:
    struct State;
    void Execute(const Line& line);
    void RunUntilClosed(ui::Form& form);
    void RunModalInQt(ui::Form& form);
    void RethrowPendingStop();
    void Setup(const Line& line);
    void Action(const Line& line);
    void Check(const Line& line);
    void QtAction(const Line& line, ui::Control& c);

    ui::Form* FindForm(const std::string& name) const;
    ui::Control* FindControl(const std::string& reference) const;
    ui::Control* FindEnabledControl(const std::string& reference) const;
    store::Table* FindCursor(const std::string& reference) const;
    store::DataSource* FindDataSource(const std::string& reference) const;

    void Pass();
    void Fail(int line, const std::string& expected, const std::string& got);
    // The running program's own connection, which sees its private results tables; a
    // connection of its own to the file before the program has opened one.
    std::shared_ptr<store::Database> ProgramConnection();
    void ReportUnansweredDialogs(int line);
    std::filesystem::path ProgramPath(const std::string& rel) const;

    void DeliverStop();
    ui::DialogLog& Log() const;

    std::filesystem::path templateDir_;
    std::ostream& out_;
    bool qtMode_ = false;
    std::unique_ptr<State> s_;
};

// The program folder the build made; VELCARO_PROGRAM_DIR in the environment overrides it.
std::filesystem::path DefaultProgramDir();

} // namespace velcaro::scenario
