#include "platform/DurableFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velcaro::durable {
namespace {

namespace fs = std::filesystem;

class DurableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "durable-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Path(const std::string& name) const { return dir_ / name; }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(DurableFileTest, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingElse) {
    Put("riepilogo.pdf", "vecchio");
    ::chmod(Path("riepilogo.pdf").c_str(), 0640);
    WriteFile(Path("riepilogo.pdf"), "nuovo contenuto");
    EXPECT_EQ(Get("riepilogo.pdf"), "nuovo contenuto");
    struct stat st {};
    ASSERT_EQ(::stat(Path("riepilogo.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"riepilogo.pdf"});
}

TEST_F(DurableFileTest, ANewFileGetsTheUsualPermissionsNotThePrivateOnesOfItsTemporary) {
    const mode_t mask = ::umask(022);
    WriteFile(Path("nuovo.txt"), "x");
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(Path("nuovo.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(DurableFileTest, AbandonedBeforeCommitTheOldFileStaysAndTheTemporaryGoes) {
    Put("a.txt", "vecchio");
    {
        DurableFile file(Path("a.txt"));
        file.Write("mezzo");
        EXPECT_TRUE(IsTemporaryName(file.TemporaryPath().filename().string()));
        EXPECT_EQ(file.TemporaryPath().parent_path(), dir_);
    }
    EXPECT_EQ(Get("a.txt"), "vecchio");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(DurableFileTest, AWriteThatFailsKeepsTheOldFileAndSaysWhyInItalian) {
    // A file size limit makes the kernel refuse the write itself (EFBIG), as a full disk would.
    Put("a.txt", "vecchio");
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &before);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string reason;
    Step step = Step::Create;
    try {
        WriteFile(Path("a.txt"), "troppo lungo per il limite");
    } catch (const WriteFailure& e) {
        reason = e.what();
        step = e.step();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_EQ(reason, "il file è troppo grande");
    EXPECT_EQ(step, Step::Write);
    EXPECT_EQ(Get("a.txt"), "vecchio");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(DurableFileTest, AMissingFolderFailsAtCreationWithItsName) {
    try {
        WriteFile(Path("manca/a.txt"), "x");
        FAIL() << "no error";
    } catch (const WriteFailure& e) {
        EXPECT_EQ(e.step(), Step::Create);
        EXPECT_EQ(std::string(e.what()),
                  "non si possono creare file nella cartella \"" + Path("manca").string() + "\"");
    }
}

TEST(FailureReason, DiskErrorsReadAsTheUserUnderstandsThem) {
    const struct {
        const char* fault;
        int error;
        const char* text;
    } rows[] = {
        {"FullDisk", ENOSPC, "il disco è pieno"},
        {"QuotaIsAFullDisk", EDQUOT, "il disco è pieno"},
        {"FailingDisk", EIO, "errore di scrittura sul disco"},
        {"ReadOnlyDisk", EROFS, "la cartella \"/d\" è su un disco di sola lettura"},
        {"NoPermission", EACCES, "non si ha il permesso di scrivere nella cartella \"/d\""},
        {"UnknownKeepsTheNumberNotEnglish", EXDEV, "errore di sistema 18"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FailureReason(r.error, "/d"), r.text) << r.fault;
}

TEST(TemporaryName, OnlyTheNamesOfOurOwnTemporaryFiles) {
    const struct {
        const char* name;
        bool ours;
    } rows[] = {
        {".riepilogo.pdf.velcaro~partial~aB3x9Z", true},
        {".Riepilogo.xlsx.velcaro~partial~000000", true},
        // A user's hidden files, whatever follows the extension.
        {".preventivo.xlsx.backup", false},
        {".listino.XLSX.131226", false},
        {".Riepilogo.xlsx.aB3x9Z", false},
        // Near misses of our own pattern.
        {"riepilogo.pdf.velcaro~partial~aB3x9Z", false},
        {".riepilogo.pdf.velcaro~partial~aB3x9", false},
        {".riepilogo.pdf.velcaro~partial~aB3x9Z.bak", false},
        {".riepilogo.pdf.velcaro~partial~aB3-9Z", false},
        {".velcaro~partial~", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(IsTemporaryName(r.name), r.ours) << r.name;
}

TEST_F(DurableFileTest, CleaningUpTakesOnlyOldTemporaryFilesOfOurs) {
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const struct {
        const char* name;
        bool old;
        bool stays;
    } files[] = {
        {".Riepilogo.xlsx.velcaro~partial~aB3x9Z", true, false}, // a save that never finished
        {".Altro.pdf.velcaro~partial~Zz99Yy", false, true},      // another copy saving now
        {".preventivo.xlsx.backup", true, true},                 // the user's
        {".listino.XLSX.131226", true, true},
        {".Riepilogo.xlsx.aB3x9Z", true, true},
    };
    for (const auto& f : files) {
        Put(f.name, "PK");
        if (f.old)
            fs::last_write_time(Path(f.name), anHourAgo);
    }
    // Our name on a link or a folder is not ours either.
    fs::create_symlink(Path(".preventivo.xlsx.backup"), Path(".x.velcaro~partial~LINK00"));
    fs::create_directory(Path(".y.velcaro~partial~DIR000"));
    RemoveStaleTemporaries(dir_);
    for (const auto& f : files)
        EXPECT_EQ(fs::exists(Path(f.name)), f.stays) << f.name;
    EXPECT_TRUE(fs::is_symlink(Path(".x.velcaro~partial~LINK00")));
    EXPECT_TRUE(fs::is_directory(Path(".y.velcaro~partial~DIR000")));
    EXPECT_EQ(Get(".preventivo.xlsx.backup"), "PK");
}

TEST_F(DurableFileTest, ALongNameStillGetsATemporaryFileBesideIt) {
    const std::string name(250, 'n');
    WriteFile(Path(name), "x");
    EXPECT_EQ(Get(name), "x");
    EXPECT_EQ(Names(), std::vector<std::string>{name});
}

} // namespace
} // namespace velcaro::durable
