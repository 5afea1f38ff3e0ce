#include "platform/DurableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace velcaro::durable {

namespace fs = std::filesystem;

namespace {

// What follows the target's name in a temporary file's name; mkstemp fills the X's with letters
// and digits. No user names a file like this, and nothing else of the program does.
constexpr std::string_view kMarker = ".velcaro~partial~";
constexpr std::size_t kRandom = 6;
// Room for the marker and the random part within a file name's 255 bytes.
constexpr std::size_t kLongestNamePart = 200;

fs::path FolderOf(const fs::path& target) {
    return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// The process's umask without changing it for a moment (umask(2) would, for every thread).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    return 022;
}

} // namespace

std::string FailureReason(int error, const std::string& folder) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "il disco è pieno";
    case EIO:
        return "errore di scrittura sul disco";
    case EACCES:
    case EPERM:
        return "non si ha il permesso di scrivere nella cartella \"" + folder + "\"";
    case EROFS:
        return "la cartella \"" + folder + "\" è su un disco di sola lettura";
    case ENOENT:
    case ENOTDIR:
        // Creating a file in a folder found a moment ago: it takes no files, or just vanished.
        return "non si possono creare file nella cartella \"" + folder + "\"";
    case EISDIR:
        return "esiste già una cartella con questo nome";
    case ENAMETOOLONG:
        return "il nome del file è troppo lungo";
    case EMFILE:
    case ENFILE:
        return "troppi file aperti";
    case EFBIG:
        return "il file è troppo grande";
    case EBUSY:
    case ETXTBSY:
        return "il file è in uso da un altro programma";
    default:
        return "errore di sistema " + std::to_string(error);
    }
}

WriteFailure::WriteFailure(Step step, int error, const fs::path& folder)
    : std::runtime_error(FailureReason(error, folder.string())), step_(step), error_(error) {}

DurableFile::DurableFile(const fs::path& target) : target_(target), folder_(FolderOf(target)) {
    const std::string name = target.filename().string();
    if (name.empty())
        throw WriteFailure(Step::Create, EISDIR, folder_);
    std::string pattern = (folder_ / ("." + name.substr(0, kLongestNamePart))).string();
    pattern += kMarker;
    pattern += std::string(kRandom, 'X');
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw WriteFailure(Step::Create, errno, folder_);
    temporary_ = pattern;
    // mkstemp makes the file private; the replaced file's permissions, or the usual ones.
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)
                            ? old.st_mode & 07777
                            : 0666 & ~CurrentUmask();
    if (::fchmod(fd_, mode) != 0) {
        const int error = errno;
        ::close(fd_);
        ::unlink(temporary_.c_str());
        throw WriteFailure(Step::Create, error, folder_);
    }
}

DurableFile::~DurableFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

void DurableFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw WriteFailure(Step::Write, errno, folder_);
        }
        if (n == 0)
            throw WriteFailure(Step::Write, ENOSPC, folder_);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void DurableFile::Commit() {
    // A library that wrote to the name must have written to our file, not put another in its
    // place (that one would be synced by nobody).
    struct stat ours {};
    struct stat named {};
    if (::fstat(fd_, &ours) != 0 || ::lstat(temporary_.c_str(), &named) != 0 ||
        ours.st_ino != named.st_ino || ours.st_dev != named.st_dev)
        throw WriteFailure(Step::Write, EIO, folder_);

    // On the disk before it takes the name: a power cut must not leave the name on an empty
    // file.
    if (::fsync(fd_) != 0)
        throw WriteFailure(Step::Sync, errno, folder_);
    const int fd = fd_;
    fd_ = -1;
    // Some file systems (network ones) report a failed write only here.
    if (::close(fd) != 0)
        throw WriteFailure(Step::Close, errno, folder_);
    // The old file stays reachable under a second name of ours until the new name is on the
    // disk, so that a folder that cannot be synced gets it back.
    const fs::path kept = KeepOldFile();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        if (!kept.empty())
            ::unlink(kept.c_str());
        throw WriteFailure(Step::Rename, error, folder_);
    }
    committed_ = true;

    // The new name must survive a power cut too. A file system that cannot sync a folder says
    // EINVAL: nothing more can be done there.
    if (const int error = SyncFolder(); error != 0 && error != EINVAL) {
        // When the old file cannot be put back either, the whole new one stays and its second
        // name goes: the user is told the save failed, and no leftover is left to clean.
        if (!kept.empty() && ::rename(kept.c_str(), target_.c_str()) != 0)
            ::unlink(kept.c_str());
        else if (kept.empty())
            ::unlink(target_.c_str());
        SyncFolder();
        throw WriteFailure(Step::SyncFolder, error, folder_);
    }
    if (!kept.empty())
        ::unlink(kept.c_str());
}

fs::path DurableFile::KeepOldFile() const {
    struct stat st {};
    if (::lstat(target_.c_str(), &st) != 0)
        return {};
    // A fresh name of our pattern; link() never takes one that exists. Without it the save
    // goes on; only the undoing after a failed folder sync is lost.
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    try {
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
        for (int attempt = 0; attempt < 16; ++attempt) {
            std::string name = temporary_.string();
            for (std::size_t i = name.size() - kRandom; i < name.size(); ++i)
                name[i] = kLetters[pick(random)];
            if (::link(target_.c_str(), name.c_str()) == 0)
                return name;
            if (errno != EEXIST)
                return {};
        }
    } catch (const std::exception&) {
        // No source of randomness: no second name.
    }
    return {};
}

int DurableFile::SyncFolder() const {
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    int error = ::fsync(dir) == 0 ? 0 : errno;
    if (::close(dir) != 0 && error == 0)
        error = errno;
    return error;
}

void WriteFile(const fs::path& target, std::string_view bytes) {
    DurableFile file(target);
    file.Write(bytes);
    file.Commit();
}

bool IsTemporaryName(std::string_view name) {
    if (name.size() < 1 + kMarker.size() + kRandom || name.front() != '.')
        return false;
    const std::string_view random = name.substr(name.size() - kRandom);
    const std::string_view marker =
        name.substr(name.size() - kRandom - kMarker.size(), kMarker.size());
    return marker == kMarker && std::all_of(random.begin(), random.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

void RemoveStaleTemporaries(const fs::path& folder, std::chrono::seconds age) {
    const auto now = std::chrono::system_clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path path = it->path();
        if (!IsTemporaryName(path.filename().string()))
            continue;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const auto changed = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
        if (now - changed > age)
            ::unlink(path.c_str());
    }
}

} // namespace velcaro::durable
