// "Esporta" through the whole program: the save dialog proposes the program's export folder
// (the installed program's is the user's Documents), and the folder the user then goes to is
// proposed the next time and handed on to be kept.
#include "analysis/uMain.h"
#include "app/Program.h"
#include "stowage/uCostoTrasporto.h"
#include "tests/report/ExportFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace velcaro;

namespace {

class ExportFolder : public ::testing::Test {
protected:
    // mkdtemp rewrites the XXXXXX in place, so the buffer it changed becomes the test's folder.
    // The program then runs on a copy of the default program folder, so whatever it writes there
    // stays in that copy.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velcaro-export-dir-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::copy(VELCARO_PROGRAM_DIR_DEFAULT, dir / "V", fs::copy_options::recursive);
        program = std::make_unique<app::Program>(host, (dir / "V").string());
        app::StartOptions options;
        options.splashDelay = false;
        program->Start(options);
        // Filled report records are set after Start, so the export has data to write.
        program->state = report::testing::FilledRecords();
        // The transport cost window gets 900 and OK; every other modal window is closed
        // unanswered.
        host.modalDriver = [this](ui::Form& form) {
            auto& cost = program->Window<stowage::TfCostoTrasporto>();
            if (&form == &cost) {
                cost.meCostoTrasporto.UserType("900");
                cost.bbOK.UserClick();
            } else {
                form.Close();
            }
        };
    }
    void TearDown() override {
        // The program goes first so it no longer uses the folder. The error_code overload keeps a
        // failed removal from throwing in teardown.
        program.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // One export saved as `file` ("Desideri aprire il File?": No); the folder proposed.
    fs::path ExportTo(const fs::path& file) {
        // Each export must open exactly one save dialog. Its initial folder is the folder
        // proposed, returned for the test to check.
        const size_t before = host.FileDialogs().size();
        host.QueueFile(file.string());
        host.QueueAnswer(ui::DialogButton::No);
        program->Window<analysis::TMainForm>().bbStampa.UserClick();
        EXPECT_EQ(host.FileDialogs().size(), before + 1);
        EXPECT_TRUE(fs::exists(file)) << file;
        return host.FileDialogs().back().initialDir;
    }

    ui::ScriptedHost host;
    fs::path dir;
    std::unique_ptr<app::Program> program;
};

} // namespace

// The first save into the proposed folder reports nothing. A save elsewhere is still proposed
// Documenti but reports Ufficio once. The next export proposes Ufficio, and saving there again
// reports nothing new.
TEST_F(ExportFolder, TheFolderProposedThenTheOneTheUserWentTo) {
    const fs::path documents = dir / "Documenti";
    const fs::path elsewhere = dir / "Ufficio";
    fs::create_directories(documents);
    fs::create_directories(elsewhere);
    std::vector<std::string> kept;
    auto& main = program->Window<analysis::TMainForm>();
    main.ExportDir = documents.string();
    main.OnExportDirChosen = [&](const std::string& d) { kept.push_back(d); };

    EXPECT_EQ(ExportTo(documents / "primo.xlsx"), documents);
    EXPECT_TRUE(kept.empty()) << "the folder proposed is no new choice";
    EXPECT_EQ(ExportTo(elsewhere / "secondo.xlsx"), documents);
    EXPECT_EQ(kept, std::vector<std::string>{elsewhere.string()});
    EXPECT_EQ(ExportTo(elsewhere / "terzo.xlsx"), elsewhere);
    EXPECT_EQ(kept.size(), 1u);
}

TEST_F(ExportFolder, AProgramFolderProposesItsOwnExcelFolder) {
    // With no export folder set, the program proposes EXCEL under its own folder and then keeps
    // that folder as ExportDir.
    EXPECT_EQ(ExportTo(dir / "V" / "EXCEL" / "viaggio.xlsx"), dir / "V" / "EXCEL");
    EXPECT_EQ(program->Window<analysis::TMainForm>().ExportDir, (dir / "V" / "EXCEL").string());
}
