// A named pipe, or a folder, where Dorvik expects a file: opening a pipe for reading
// would wait for a writer for ever, so each is refused as a file that cannot be read.
// This program has a short CTest timeout of its own: a hang fails it quickly.

#include "PeVersion.h"
#include "RealWindow.h"
#include "RegistryFile.h"
#include "SqliteTable.h"

#include "RowPrinter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace dorvik {
namespace {

namespace fs = std::filesystem;
using testing::Installation;
using testing::RealWindow;
using testing::TempDir;

const std::string kDbOpen =
    "SOFTWARE\\Borland\\Database Engine\\Settings\\Drivers\\Intrbase\\Db Open";

enum class Special { Pipe, Folder };

// Creates the parent folders first. A pipe is a FIFO that only the owner may read and write.
// ASSERT in a void helper returns only from this helper, not from the test.
void MakeSpecial(const fs::path& path, Special kind) {
    fs::create_directories(path.parent_path());
    if (kind == Special::Pipe)
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    else
        fs::create_directory(path);
}

// One row gives the fault name used as the test name, which path is replaced, and what replaces
// it.
struct WindowRow {
    const char* fault;
    bool registryIsSpecial; // else the engine library is
    Special kind;
};

class DorvikSpecialFiles : public ::testing::TestWithParam<WindowRow> {};

TEST_P(DorvikSpecialFiles, WindowShowsTheFileAsNotFound) {
    Installation in;
    const fs::path bde = in.dir / "bde";
    // Either the registry file itself is special, or a valid registry points DLLPATH at a folder
    // whose IDAPI32.DLL is special.
    if (GetParam().registryIsSpecial) {
        MakeSpecial(in.registry, GetParam().kind);
    } else {
        in.WriteRegistry("[SOFTWARE\\Borland\\Database Engine]\nDLLPATH=" + bde.string() + "\n");
        MakeSpecial(bde / "IDAPI32.DLL", GetParam().kind);
    }
    RealWindow run(in.registry);
    run.Activate();
    // The library message joins the folder and file name with a backslash, as the window shows it.
    EXPECT_EQ(run.form.edtBDEVersion.Text, GetParam().registryIsSpecial
                                               ? "BDE registry entries not found."
                                               : bde.string() + "\\IDAPI32.DLL not found.");
    EXPECT_FALSE(run.form.cmbIBDialect.Enabled);
    // Both faults must show up as window text, not as errors reported to the host.
    EXPECT_TRUE(run.host.Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, DorvikSpecialFiles,
                         ::testing::Values(WindowRow{"RegistryPipeHung", true, Special::Pipe},
                                           WindowRow{"LibraryPipeHung", false, Special::Pipe},
                                           WindowRow{"LibraryFolder", false, Special::Folder}),
                         [](const auto& info) { return std::string(info.param.fault); });

TEST(DorvikSpecialFiles, RegistryPipeIsNeitherReadNorReplaced) {
    TempDir dir;
    const fs::path file = dir / "HKEY_LOCAL_MACHINE.reg";
    RegistryFile registry(file);
    auto key = registry.OpenKey(kDbOpen, true);
    ASSERT_NE(key, nullptr);
    // The key is opened while the file is still regular, then the file is swapped for a pipe, so
    // the later read and write meet the pipe.
    fs::remove(file);
    MakeSpecial(file, Special::Pipe);
    EXPECT_EQ(key->ReadString("SQLDIALECT"), "");
    EXPECT_THROW(key->WriteString("SQLDIALECT", "3"), std::runtime_error);
    // Opening the key again, even with creation allowed, now fails.
    EXPECT_EQ(registry.OpenKey(kDbOpen, true), nullptr);
    EXPECT_TRUE(fs::is_fifo(file)) << "what the user put there stays";
}

TEST(DorvikSpecialFiles, PipeUnderATemporaryNameIsNotWrittenThrough) {
    TempDir dir;
    const fs::path file = dir / "HKEY_LOCAL_MACHINE.reg";
    // A pipe takes the name with ".new" appended. The write must still reach the real file and
    // read back as "3".
    MakeSpecial(dir / "HKEY_LOCAL_MACHINE.reg.new", Special::Pipe);
    RegistryFile registry(file);
    auto key = registry.OpenKey(kDbOpen, true);
    ASSERT_NE(key, nullptr);
    key->WriteString("SQLDIALECT", "3");
    EXPECT_EQ(RegistryFile(file).OpenKey(kDbOpen, false)->ReadString("SQLDIALECT"), "3");
}

TEST(DorvikSpecialFiles, PeReaderRefusesAPipe) {
    TempDir dir;
    MakeSpecial(dir / "IDAPI32.DLL", Special::Pipe);
    EXPECT_EQ(pe::ReadVersionResource(dir / "IDAPI32.DLL"), std::nullopt);
}

TEST(DorvikSpecialFiles, ScratchTablePipeIsNoTable) {
    TempDir dir;
    SqliteTable table;
    table.SetTableName("DorvikTemporaryTestTable");
    table.SetDatabaseName(dir.path().string());
    // The pipe takes the place of the table's own file.
    MakeSpecial(table.FilePath(), Special::Pipe);
    EXPECT_TRUE(table.Exists()) << "offered for deletion like any leftover";
    EXPECT_THROW(table.Open(), EngineError);
    EXPECT_THROW(table.CreateTable({FieldDef{"tblTempField1", FieldType::SmallInt, true}}),
                 EngineError);
    table.DeleteTable();
    // symlink_status checks the directory entry itself, so nothing of any kind may remain at the
    // path.
    EXPECT_FALSE(fs::exists(fs::symlink_status(table.FilePath())));
}

} // namespace
} // namespace dorvik
