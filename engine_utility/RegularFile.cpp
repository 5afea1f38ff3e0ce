/*
 * Opens files with POSIX calls, refuses anything that is not a regular file, and reads with pread
 * at explicit offsets, so no read depends on or moves a shared file position. A RegularFile owns
 * one descriptor; a move hands it over and leaves -1 behind, so exactly one object closes it.
 * ReplaceFile makes the folder and leaves the writing to the durable writer.
 */
#include "RegularFile.h"

#include "platform/DurableFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace dorvik {

namespace {

namespace fs = std::filesystem;

// pread until `count` bytes are in or the file ends; the number of bytes read, or -1.
long long ReadFully(int descriptor, std::uint8_t* into, std::size_t count, off_t offset) {
    std::size_t done = 0;
    // pread may return fewer bytes than asked; an interrupted call is retried, and 0 means the
    // file has ended, so a short total is a short file.
    while (done < count) {
        const ssize_t got =
            ::pread(descriptor, into + done, count - done, offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

} // namespace

std::optional<RegularFile> RegularFile::Open(const fs::path& file) {
    // O_NONBLOCK makes opening a pipe return at once instead of waiting for a writer;
    // it is no longer needed once fstat has shown a regular file.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    // fstat looks at the descriptor, so the check applies to the file actually opened even when
    // the name has been changed meanwhile.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return RegularFile(descriptor, static_cast<std::uint64_t>(status.st_size));
}

// The source is left at -1, so its destructor closes nothing.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    // Without this test a self-move would close the descriptor it keeps.
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        size_ = other.size_;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::optional<std::vector<std::uint8_t>> RegularFile::ReadAt(std::uint64_t offset,
                                                             std::uint64_t count) const {
    // Written as a subtraction so offset + count cannot overflow: size 100, offset 90, count 20
    // gives 20 > 10 and nothing.
    if (offset > size_ || count > size_ - offset)
        return std::nullopt;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(count));
    // A file that shrank since it was opened reads short, which also gives nothing.
    if (count > 0 && ReadFully(descriptor_, data.data(), data.size(), static_cast<off_t>(offset)) !=
                         static_cast<long long>(count))
        return std::nullopt;
    return data;
}

std::optional<std::string> RegularFile::ReadAll() const {
    std::string text;
    std::uint8_t chunk[8192];
    // The size taken at open is not used; reading goes on until a chunk comes back short, so an
    // 8192-byte file takes a second read that returns 0.
    for (;;) {
        const long long got =
            ReadFully(descriptor_, chunk, sizeof chunk, static_cast<off_t>(text.size()));
        if (got < 0)
            return std::nullopt;
        text.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < sizeof chunk)
            return text;
    }
}

bool ReplaceFile(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);
    try {
        velcaro::durable::WriteFile(file, bytes);
        return true;
    } catch (const velcaro::durable::WriteFailure&) {
        return false;
    }
}

} // namespace dorvik
