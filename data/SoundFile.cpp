#include "data/SoundFile.h"

#include "platform/DurableFile.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace velcaro::data {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kSettledNanoseconds = 3'000'000'000;

struct FileState {
    std::int64_t size = 0;
    std::int64_t changedNs = 0; // last modification, nanoseconds since the epoch
    std::uint32_t counter = 0;  // SQLite's file change counter (header bytes 24–27)

    std::string Text() const {
        return std::to_string(size) + " " + std::to_string(changedNs) + " " +
               std::to_string(counter);
    }
};

std::optional<FileState> StateOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    FileState s;
    s.size = static_cast<std::int64_t>(st.st_size);
    s.changedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                  static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 28> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return std::nullopt; // shorter than a database header: no database to trust
    s.counter = (std::uint32_t{header[24]} << 24) | (std::uint32_t{header[25]} << 16) |
                (std::uint32_t{header[26]} << 8) | std::uint32_t{header[27]};
    return s;
}

} // namespace

fs::path SoundNoteOf(const fs::path& dbFile) {
    return fs::path(dbFile.string() + "-verificato");
}

bool KnownSound(const fs::path& dbFile) {
    const auto now = StateOf(dbFile);
    if (!now)
        return false;
    std::ifstream in(SoundNoteOf(dbFile));
    std::string noted;
    return in && std::getline(in, noted) && noted == now->Text();
}

void NoteSound(const fs::path& dbFile) {
    const auto now = StateOf(dbFile);
    if (!now)
        return;
    timespec clock{};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    const std::int64_t nowNs =
        static_cast<std::int64_t>(clock.tv_sec) * 1'000'000'000 + clock.tv_nsec;
    if (nowNs - now->changedNs < kSettledNanoseconds) {
        ForgetSound(dbFile);
        return;
    }
    // Written whole or not at all: a note cut short by a full disk is no note.
    try {
        durable::WriteFile(SoundNoteOf(dbFile), now->Text() + '\n');
    } catch (const durable::WriteFailure&) {
        ForgetSound(dbFile); // the next start reads the file through again
    }
}

void ForgetSound(const fs::path& dbFile) {
    std::error_code ignored;
    fs::remove(SoundNoteOf(dbFile), ignored);
}

} // namespace velcaro::data
