// The window logic on the real platform: a registry file, an engine library with a
// real version resource, and the SQLite scratch table in a temporary "TEMP".

#include "RealWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace dorvik {
namespace {

using testing::Box;
using testing::Installation;
using testing::RealWindow;
using testing::ScopedEnv;
using testing::TempDir;

std::string ReadText(const std::filesystem::path& file) {
    // Binary mode keeps the line ends exactly as written, which the search for "\n" below relies
    // on.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DorvikRealPlatform, EngineFolderWithARealLibraryShowsItsVersion) {
    Installation in;
    // The library's name in another letter case, the path with a trailing backslash.
    testing::WriteEngineLibrary(in.dir / "bde" / "idapi32.dll", u"5.2.0.2");
    // DLLPATH ends in a backslash, and the file on disk is spelt in lower case.
    in.WriteRegistry("[SOFTWARE\\Borland\\Database Engine]\nDLLPATH=" + (in.dir / "bde").string() +
                     "\\\nCONFIGFILE01=" + (in.dir / "bde" / "IDAPI.CFG").string() + "\n");
    RealWindow run(in.registry);
    run.Activate();
    // The path is shown without the trailing backslash.
    EXPECT_EQ(run.form.edtBDEPath.Text, (in.dir / "bde").string());
    EXPECT_EQ(run.form.edtBDEConfig.Text, (in.dir / "bde" / "IDAPI.CFG").string());
    EXPECT_EQ(run.form.edtBDEVersion.Text, "5.2.0.2");
    EXPECT_TRUE(run.form.cmbIBDialect.Enabled);

    // Item 1 is chosen, and the registry text checked below stores it as SQLDIALECT=3.
    run.form.cmbIBDialect.UserSelects(1);
    run.Close();
    EXPECT_EQ(run.host.Closed, 1);
    // The whole section header and value must appear with '\n' line ends. On failure the full file
    // is printed.
    EXPECT_NE(ReadText(in.registry)
                  .find("[SOFTWARE\\Borland\\Database Engine\\Settings\\"
                        "Drivers\\Intrbase\\Db Open]\nSQLDIALECT=3\n"),
              std::string::npos)
        << ReadText(in.registry);

    // A second window on the same file shows that the written choice is read back on activation.
    RealWindow next(in.registry);
    next.Activate();
    EXPECT_EQ(next.form.cmbIBDialect.ItemIndex(), 1) << "the written dialect is read back";
}

TEST(DorvikRealPlatform, WindowsStylePathIsFoundWithoutRegardToCase) {
    Installation in;
    testing::WriteEngineLibrary(in.dir / "Borland" / "bde" / "IDAPI32.DLL", u"5.1.1.1");
    // A Windows-style path in upper case, while the folders on disk are spelt Borland/bde.
    std::string dllPath = in.dir.path().string() + "\\BORLAND\\BDE";
    in.WriteRegistry("[SOFTWARE\\Borland\\Database Engine]\nDLLPATH=" + dllPath + "\n");
    RealWindow run(in.registry);
    run.Activate();
    EXPECT_EQ(run.form.edtBDEVersion.Text, "5.1.1.1");
    EXPECT_FALSE(run.form.cmbIBDialect.Enabled);
}

TEST(DorvikRealPlatform, NoRegistryFileMeansNoEngine) {
    Installation in;
    RealWindow run(in.registry);
    run.Activate();
    EXPECT_EQ(run.form.edtBDEVersion.Text, "BDE registry entries not found.");
    run.Close();
    EXPECT_FALSE(std::filesystem::exists(in.registry)) << "nothing chosen, nothing written";
}

TEST(DorvikRealPlatform, LibraryWithoutVersionIsNotFound) {
    Installation in;
    std::filesystem::create_directories(in.dir / "bde");
    // A file that is not a PE image is reported in the same way as a missing library.
    std::ofstream(in.dir / "bde" / "IDAPI32.DLL") << "not a library";
    in.WriteRegistry("[SOFTWARE\\Borland\\Database Engine]\nDLLPATH=" + (in.dir / "bde").string() +
                     "\n");
    RealWindow run(in.registry);
    run.Activate();
    EXPECT_EQ(run.form.edtBDEVersion.Text, (in.dir / "bde").string() + "\\IDAPI32.DLL not found.");
}

TEST(DorvikRealPlatform, EngineTestInTempThenLeftoverThenAgain) {
    Installation in;
    std::filesystem::create_directories(in.dir / "temp");
    // TEMP points at an empty folder inside the installation, so leftovers can be checked for.
    ScopedEnv temp("TEMP", (in.dir / "temp").string());
    RealWindow run(in.registry);
    const Box working{
        MsgDlgType::mtInformation, "The BDE is installed and working properly.", {MsgDlgBtn::mbOK}};

    run.TestEngine();
    EXPECT_EQ(run.host.Boxes.back(), working);
    EXPECT_TRUE(std::filesystem::is_empty(in.dir / "temp")) << "the scratch table is gone";

    // A table left by a run that was killed half-way.
    std::ofstream(in.dir / "temp" / "DorvikTemporaryTestTable.db") << "half written";
    run.host.Boxes.clear();
    run.TestEngine();
    // The second of the two boxes asks to delete the leftover. Afterwards the leftover file is
    // gone.
    ASSERT_EQ(run.host.Boxes.size(), 2u);
    EXPECT_EQ(run.host.Boxes[1].Text,
              "Temporary Paradox table already exists.\rDelete it so you can run the text again?");
    EXPECT_FALSE(std::filesystem::exists(in.dir / "temp" / "DorvikTemporaryTestTable.db"));

    run.host.Boxes.clear();
    run.TestEngine();
    EXPECT_EQ(run.host.Boxes.back(), working);
    EXPECT_TRUE(run.host.Errors.empty());
}

TEST(DorvikRealPlatform, TempThatIsNoFolderGivesTheCreationError) {
    Installation in;
    // TEMP names a folder that does not exist, so the scratch table cannot be created.
    ScopedEnv temp("TEMP", (in.dir / "no such folder").string());
    RealWindow run(in.registry);
    run.TestEngine();
    ASSERT_EQ(run.host.Boxes.size(), 2u);
    EXPECT_EQ(run.host.Boxes[1].Text, "Unable to create temporary Paradox table.");
    EXPECT_TRUE(run.host.Errors.empty());
}

TEST(DorvikRealPlatform, DiskPathTurnsBackslashesIntoFolders) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Engine" / "Bin");
    std::ofstream(dir / "Engine" / "Bin" / "IdApi32.Dll") << "x";
    // Each backslash-separated part is matched against existing entries ignoring case and takes
    // the on-disk spelling. From the first missing part on, the given spelling is kept, so
    // "missing" and the file name stay as written.
    EXPECT_EQ(DiskPath(dir.path().string() + "\\engine\\BIN\\IDAPI32.DLL"),
              dir / "Engine" / "Bin" / "IdApi32.Dll");
    EXPECT_EQ(DiskPath(dir.path().string() + "\\engine\\missing\\IDAPI32.DLL"),
              dir / "Engine" / "missing" / "IDAPI32.DLL");
}

} // namespace
} // namespace dorvik
