/*
 * Checks ReadEditorText and WriteEditorText on real files in a fresh temporary folder for each
 * test. The fixture names the folder after the process and the test, clears it before and after,
 * and offers helpers to put, get and list files. Reading takes UTF-8 or Windows-1252 and gives
 * UTF-8 with every break as "\r\n"; writing gives Windows-1252 with "\r\n", keeps the file's mode
 * and a symbolic link, and leaves no other file in the folder. Characters the code page lacks,
 * missing folders, pipes and folders are each refused with a message naming the file.
 */
#include "catalogues/TextFile.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace velcaro::catalogues {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterized tests hold '/', which would turn the folder name into a nested
        // path.
        std::replace(test.begin(), test.end(), '/', '-');
        dir_ = fs::temp_directory_path() /
               ("velcaro-textfile-" + std::to_string(::getpid()) + "-" + test);
        // Clearing first removes what an earlier run that stopped midway left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        // Reads the bytes as they are; a file that cannot be opened gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The names in the folder: a save leaves nothing of its own beside the target.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The message of the velcaro::Error that f throws; empty when it throws none.
    template <class F> static std::string ErrorOf(F f) {
        try {
            f();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }

    fs::path dir_;
};

TEST_F(TextFileTest, FamilyListRoundTripKeepsWindows1252BytesAndCrLf) {
    // À, € and the undefined byte 0x81 are single bytes of the code page.
    const std::string bytes = "LEGNO\r\nPLASTICA\r\nCASSONE \xC0 PARETI\r\n\x80 PLUS \x81\r\n";
    Put("Famiglie Pallet.txt", bytes);
    const std::string text = ReadEditorText(Path("Famiglie Pallet.txt"), "Famiglie Pallet.txt");
    // The byte 0x81 has no character in the code page, yet it is read as U+0081, so that writing
    // it back yields the same byte.
    EXPECT_EQ(text, "LEGNO\r\nPLASTICA\r\nCASSONE À PARETI\r\n€ PLUS \u0081\r\n");
    WriteEditorText(Path("Famiglie Pallet.txt"), "Famiglie Pallet.txt", text);
    // The saved file must match the original byte for byte, and the listing shows nothing else was
    // left beside it.
    EXPECT_EQ(Get("Famiglie Pallet.txt"), bytes);
    EXPECT_EQ(Names(), std::vector<std::string>{"Famiglie Pallet.txt"});
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::string text;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFileRead : public TextFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TextFileRead, GivesTheProgramsText) {
    Put("a.txt", GetParam().bytes);
    EXPECT_EQ(ReadEditorText(Path("a.txt"), "a.txt"), GetParam().text);
}

// In the break case "\n\r" is two breaks (LF, then CR) and "\r\r\n" also two (CR, then CRLF),
// which is why empty lines appear before E and F.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TextFileRead,
    ::testing::Values(ReadCase{"utf8_taken_as_utf8", "CASSONE \xC3\x80 PARETI\n\xE2\x82\xAC\n",
                               "CASSONE À PARETI\r\n€\r\n"},
                      ReadCase{"windows_1252_converted", "CASSONE \xC0 PARETI\n",
                               "CASSONE À PARETI\r\n"},
                      ReadCase{"cr_lf_and_crlf_each_one_break", "A\rB\nC\r\nD\n\rE\r\r\nF",
                               "A\r\nB\r\nC\r\nD\r\n\r\nE\r\n\r\nF"},
                      ReadCase{"final_break_kept", "LEGNO\r\n", "LEGNO\r\n"},
                      ReadCase{"empty_file", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFileTest, SaveWritesWindows1252WithCrLfAndReplacesTheWholeFile) {
    Put("a.txt", std::string(500, 'x'));
    ::chmod(Path("a.txt").c_str(), 0640);
    // Lone "\n" and "\r" in the program's text are both written as "\r\n", and the 500 bytes
    // before are replaced, not partly overwritten.
    WriteEditorText(Path("a.txt"), "a.txt", "CASSONE À\nPIÙ €\rZ\r\n");
    EXPECT_EQ(Get("a.txt"), "CASSONE \xC0\r\nPI\xD9 \x80\r\nZ\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(Path("a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(TextFileTest, SavingThroughALinkKeepsTheLink) {
    Put("a.txt", "LEGNO\r\n");
    // The link is relative; after saving, the link must still be a link and the change must land
    // in the file it points to.
    fs::create_symlink("a.txt", dir_ / "link.txt");
    WriteEditorText(Path("link.txt"), "link.txt", "PINO\r\n");
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(Get("a.txt"), "PINO\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "link.txt"}));
}

TEST_F(TextFileTest, AnUnrepresentableCharacterIsRefusedAndNothingIsWritten) {
    Put("a.txt", "LEGNO\r\n");
    const std::string message =
        ErrorOf([&] { WriteEditorText(Path("a.txt"), "a.txt", "LEGNO\r\nPLASTICA → PINO\r\n"); });
    EXPECT_NE(message.find("«→»"), std::string::npos) << message;
    EXPECT_NE(message.find("U+2192, riga 2"), std::string::npos) << message;
    EXPECT_NE(message.find("\"a.txt\""), std::string::npos) << message;
    EXPECT_EQ(Get("a.txt"), "LEGNO\r\n");
    // The emoji is refused as well, and the listing shows that b.txt was never created.
    EXPECT_FALSE(ErrorOf([&] { WriteEditorText(Path("b.txt"), "b.txt", "😀"); }).empty());
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(TextFileTest, AFolderThatDoesNotExistIsNamedWithTheReason) {
    const std::string path = Path("manca/Famiglie Pallet.txt");
    EXPECT_EQ(ErrorOf([&] { ReadEditorText(path, "Famiglie Pallet.txt"); }),
              "Impossibile aprire il file \"Famiglie Pallet.txt\": il file non esiste.");
    EXPECT_EQ(ErrorOf([&] { WriteEditorText(path, "Famiglie Pallet.txt", "LEGNO"); }),
              "Impossibile salvare il file \"Famiglie Pallet.txt\": la cartella \"" +
                  Path("manca") + "\" non esiste.");
}

TEST_F(TextFileTest, APipeOrAFolderIsRefusedWithoutWaiting) {
    // Opening a FIFO for reading would block until a writer appears, which is why a pipe must be
    // refused before any opening.
    ASSERT_EQ(::mkfifo(Path("tubo").c_str(), 0600), 0);
    const std::string pipe = "Impossibile aprire il file \"tubo\": il nome non indica un file.";
    EXPECT_EQ(ErrorOf([&] { ReadEditorText(Path("tubo"), "tubo"); }), pipe);
    EXPECT_EQ(ErrorOf([&] { WriteEditorText(Path("tubo"), "tubo", "LEGNO"); }),
              "Impossibile salvare il file \"tubo\": il nome non indica un file.");
    // The refused save must leave the pipe as it was, not replace it with a regular file.
    EXPECT_TRUE(fs::is_fifo(Path("tubo")));

    const std::string folder = "Impossibile aprire il file \"Testo\": il nome indica una cartella.";
    EXPECT_EQ(ErrorOf([&] { ReadEditorText(dir_.string(), "Testo"); }), folder);
    EXPECT_EQ(ErrorOf([&] { WriteEditorText(dir_.string(), "Testo", "LEGNO"); }),
              "Impossibile salvare il file \"Testo\": il nome indica una cartella.");
    EXPECT_EQ(Names(), std::vector<std::string>{"tubo"});
}

} // namespace
} // namespace velcaro::catalogues
