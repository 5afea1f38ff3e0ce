// A file found sound is not read through again while it stays as it was; any change to it,
// and a note written too soon after a change, makes the next start check it again.
#include "data/SoundFile.h"
#include "TestProgramDir.h"
#include "data/uModuloDati.h"
#include "platform/Error.h"
#include "platform/store/Database.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace velcaro::data {
namespace {

namespace fs = std::filesystem;
using testing::TestProgramDir;

// The file as if last written an hour ago, as a catalogue left from an earlier session is.
void Settle(const fs::path& file) {
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
}

// Overwrites bytes inside the file, its size unchanged.
void Scribble(const fs::path& file, std::streamoff at) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write("rovinato", 8);
}

TEST(SoundFile, ANoteHoldsOnlyWhileTheFileStaysAsItWas) {
    struct Case {
        const char* fault;
        std::function<void(const fs::path&)> change; // after the note
        bool stillKnown;
    } cases[] = {
        {"an unchanged file is checked again", [](const fs::path&) {}, true},
        {"a write through SQLite went unseen",
         [](const fs::path& f) {
             store::Database::Open(f.string())->Exec("DELETE FROM Automezzi");
         },
         false},
        {"bytes overwritten went unseen", [](const fs::path& f) { Scribble(f, 5000); }, false},
        {"a file cut short went unseen", [](const fs::path& f) { fs::resize_file(f, 4096); },
         false},
        {"a file gone is taken for sound", [](const fs::path& f) { fs::remove(f); }, false},
        {"a lost note is taken for sound", [](const fs::path& f) { fs::remove(SoundNoteOf(f)); },
         false},
    };
    for (const Case& c : cases) {
        TestProgramDir p;
        const fs::path db = p.DbPath();
        Settle(db);
        NoteSound(db);
        ASSERT_TRUE(KnownSound(db)) << "a settled file was not noted";
        c.change(db);
        EXPECT_EQ(KnownSound(db), c.stillKnown) << c.fault;
    }
}

TEST(SoundFile, AFileJustWrittenIsNotNoted) {
    // Written within the same tick of the file system's clock, a second change would leave
    // the same time behind it: such a file is checked at the next start.
    TestProgramDir p;
    const fs::path db = p.DbPath();
    store::Database::Open(db.string())->Exec("DELETE FROM Automezzi");
    NoteSound(db);
    EXPECT_FALSE(KnownSound(db));
    EXPECT_FALSE(fs::exists(SoundNoteOf(db)));
}

// Overwrites the first records of the containers' table: the check finds it.
void DamageContainers(const fs::path& file) {
    std::int64_t root = 0, pageSize = 0;
    {
        auto db = store::Database::Open(file.string());
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db->Handle(),
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                           "sqlite_master WHERE name = 'Contenitori'",
                           -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            root = sqlite3_column_int64(stmt, 0);
            pageSize = sqlite3_column_int64(stmt, 1);
        }
        sqlite3_finalize(stmt);
    }
    ASSERT_GT(root, 1);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>((root - 1) * pageSize));
    for (int i = 0; i < 600; ++i)
        f.put(static_cast<char>(i * 37 + 11));
}

struct Session {
    std::string told;   // by the check at the opening
    std::string failed; // by a cursor that read a damaged page
    explicit Session(const std::string& dir, const std::function<void()>& meanwhile = {}) {
        TdmModuloDati dm(dir);
        dm.OnDamagedFile = [this](const std::string& m) { told = m; };
        try {
            dm.OpenCursors();
        } catch (const Error& e) {
            failed = e.what();
        }
        if (meanwhile)
            meanwhile();
        dm.CloseCursors();
    }
};

TEST(SoundFile, TheProgramChecksAFileOnceAndAgainOnlyAfterAChange) {
    TestProgramDir p;
    const fs::path db = p.DbPath();
    Settle(db);
    EXPECT_EQ(Session(p.Dir()).told, "");
    ASSERT_TRUE(KnownSound(db)) << "a file found sound was not noted";

    // Damage that leaves all the note holds as it was (size, time, header) is not looked
    // for: the note is what spares the reading of every page. A page read is still checked.
    const auto noted = fs::last_write_time(db);
    DamageContainers(db);
    fs::last_write_time(db, noted);
    const Session skipped(p.Dir());
    EXPECT_EQ(skipped.told, "");
    EXPECT_NE(skipped.failed.find("danneggiato"), std::string::npos) << skipped.failed;
    EXPECT_FALSE(KnownSound(db)) << "damage met in a read left the file noted sound";
    fs::last_write_time(db, noted);

    // Any change to the file, and the damage is found.
    fs::last_write_time(db, noted + std::chrono::seconds(1));
    EXPECT_NE(Session(p.Dir()).told, "");
    EXPECT_FALSE(KnownSound(db));
}

TEST(SoundFile, AFileWrittenByAnotherProgramMeanwhileIsNotVouchedFor) {
    TestProgramDir p;
    const fs::path db = p.DbPath();
    Settle(db);
    Session first(p.Dir());
    ASSERT_TRUE(KnownSound(db));
    Settle(db);
    NoteSound(db);
    Session(p.Dir(), [&] {
        store::Database::Open(db.string())->Exec("DELETE FROM Automezzi");
        Settle(db);
    });
    EXPECT_FALSE(KnownSound(db));
}

} // namespace
} // namespace velcaro::data
