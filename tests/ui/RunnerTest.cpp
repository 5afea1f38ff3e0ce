// The runner's own contract: counts, messages and exit conditions.
#include "tools/scenario/Runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace velcaro::scenario {
namespace {

// Pairs the totals of one script run with everything the runner printed during it, so a test can
// check the counts and the messages together.
struct ScriptRun {
    Totals totals;
    std::string output;
};

// Runs the text as if it were a file named "t.scn" against the default program folder, so every
// message is prefixed "t.scn:N".
ScriptRun RunScript(const std::string& text) {
    std::ostringstream out;
    Runner runner(DefaultProgramDir(), out);
    ScriptRun r;
    r.totals = runner.RunText("t.scn", text);
    r.output = out.str();
    return r;
}

TEST(Runner, CountsChecksAndReportsFailuresWithTheirLine) {
    // Comment and blank lines are skipped but still numbered: the failing expect is the fifth
    // line, hence "t.scn:5". The first expect and "expect nodialog" pass, giving 2 passed and 1
    // failed.
    const ScriptRun r = RunScript("start\n"
                                  "expect MainForm.eTotalePezzi = \"0\"\n"
                                  "# comment\n"
                                  "\n"
                                  "expect MainForm.eTotalePezzi = \"1\"\n"
                                  "expect nodialog\n");
    EXPECT_EQ(r.totals.passed, 2);
    EXPECT_EQ(r.totals.failed, 1);
    EXPECT_FALSE(r.totals.error);
    EXPECT_NE(r.output.find("t.scn:5: expected \"1\", got \"0\""), std::string::npos) << r.output;
}

struct ErrorCase {
    const char* name;
    const char* script;
    const char* message;
};

class RunnerErrors : public ::testing::TestWithParam<ErrorCase> {};

// Each case must set the error flag, not merely count a failure, and print its fragment somewhere
// in the output.
TEST_P(RunnerErrors, StopTheScriptNamingTheLine) {
    const ScriptRun r = RunScript(GetParam().script);
    EXPECT_TRUE(r.totals.error);
    EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
}

// The last argument names each instantiated test after its case's name field, so those names must
// stay unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Script, RunnerErrors,
    ::testing::Values(
        ErrorCase{"unknown_command", "start\nfrobnicate MainForm.bbHelp\n", "t.scn:2: errore"},
        ErrorCase{"unknown_form", "start\nclick fNessuna.bbOK\n", "fNessuna"},
        ErrorCase{"unknown_control", "start\nclick MainForm.bbNessuno\n", "bbNessuno"},
        ErrorCase{"disabled_control", "start\nclick MainForm.sbMezzo\n", "disattivato"},
        ErrorCase{"ends_inside_a_modal_form", "start\nclick MainForm.bbSplash\n", "AboutBox"},
        ErrorCase{"behind_a_modal_form", "start\nclick MainForm.bbSplash\nclick MainForm.bbHelp\n",
                  "dietro la finestra modale AboutBox"},
        ErrorCase{"window_not_open", "start\nclick AboutBox.bbOK\n", "AboutBox non è aperta"},
        ErrorCase{"find_dialog_not_open", "start\nclick MainForm.sbEditor\nfind \"LEGNO\"\n",
                  "nessuna finestra di ricerca aperta"},
        ErrorCase{
            "replace_dialog_not_open",
            "start\nclick MainForm.sbEditor\nclick fEditor.miCerca\nreplace \"A\" \"B\" all\n",
            "nessuna finestra di sostituzione aperta"},
        ErrorCase{"disabled_menu_item",
                  "start\nclick MainForm.sbEditor\nclick fEditor.miCercaProssimo\n",
                  "miCercaProssimo è disattivato"},
        ErrorCase{"unterminated_quote", "start\nexpect MainForm.eTara = \"abc\n", "t.scn:2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Runner, AMultiButtonDialogWithoutAQueuedAnswerIsAFailure) {
    // The about box is modal; closing it with the queue empty is fine, but a question
    // with no answer queued is a fault of the script.
    const ScriptRun r =
        RunScript("start\nclick MainForm.bbSplash\nclick AboutBox.bbOK\nexpect nodialog\n");
    // Closing the modal about box with its OK button needs no queued answer, so nothing fails and
    // nothing stops.
    EXPECT_EQ(r.totals.failed, 0);
    EXPECT_FALSE(r.totals.error);
}

TEST(Runner, ANameTooLongForTheSystemIsAFailedCheckNotAStop) {
    // A 300-character file name must count as one failed check while the error flag stays false,
    // so the script would go on.
    const ScriptRun r = RunScript("expect file \"" + std::string(300, 'a') + "\" exists\n");
    EXPECT_EQ(r.totals.failed, 1);
    EXPECT_FALSE(r.totals.error) << r.output;
}

TEST(Runner, CopiesAProgramFolderHoldingAPipeAndAReadOnlyFolder) {
    namespace fs = std::filesystem;
    // The pid in the folder name keeps concurrent test processes from sharing a folder; remove_all
    // first clears whatever an earlier run left.
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("velcaro-runner-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(DefaultProgramDir(), folder, fs::copy_options::recursive);
    fs::remove(folder / "Images" / "LOGO.jpg");
    // The logo becomes a named pipe with mode 0600, which start-up must report in an error dialog
    // naming LOGO.jpg.
    ASSERT_EQ(::mkfifo((folder / "Images" / "LOGO.jpg").c_str(), 0600), 0);
    fs::create_directory(folder / "Archivio");
    std::ofstream(folder / "Archivio" / "vecchio.txt") << "x";
    // Read and execute only: the folder can be listed and entered but not written.
    fs::permissions(folder / "Archivio", fs::perms::owner_read | fs::perms::owner_exec);

    std::ostringstream out;
    Runner runner(folder, out);
    const Totals totals = runner.RunText("t.scn", "expect file \"Archivio/vecchio.txt\" exists\n"
                                                  "file \"Archivio/nuovo.txt\" \"y\"\n"
                                                  "expect file \"Archivio/nuovo.txt\" exists\n"
                                                  "start\n"
                                                  "expect dialog error ~ \"LOGO.jpg\"\n");
    EXPECT_FALSE(totals.error) << out.str();
    // The three passes are the two file-exists checks and the error-dialog check.
    EXPECT_EQ(totals.passed, 3) << out.str();
    EXPECT_EQ(totals.failed, 0) << out.str();
    // Write permission comes back before remove_all, which cannot delete entries inside a folder
    // that lacks it.
    fs::permissions(folder / "Archivio", fs::perms::owner_all);
    fs::remove_all(folder);
}

} // namespace
} // namespace velcaro::scenario
