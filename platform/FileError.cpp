/*
 * Turns an errno from opening or reading a file into the Italian sentence the user sees, and reads
 * a whole regular file through a descriptor that a scoped wrapper closes on every return path.
 * ReadRegularFile reports a failure as a number (an errno, EISDIR or kNotAFile) instead of
 * throwing, and ReadRegularFileOrThrow passes that number to FileErrorText and throws.
 */
#include "platform/FileError.h"

#include "platform/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velcaro {

// kNotAFile is -1, so it cannot clash with an errno case; any code not listed falls back to the
// system's own strerror text.
std::string FileErrorText(const std::string& fileName, int errorNumber) {
    std::string reason;
    switch (errorNumber) {
    case kNotAFile:
        reason = "il nome non indica un file";
        break;
    case ENOENT:
        reason = "il file non esiste";
        break;
    case EACCES:
    case EPERM:
        reason = "accesso negato";
        break;
    case EISDIR:
        reason = "il nome indica una cartella";
        break;
    case ENOTDIR:
        reason = "il percorso non è valido";
        break;
    case ENAMETOOLONG:
        reason = "il nome è troppo lungo";
        break;
    case ELOOP:
        reason = "il percorso gira in tondo tra collegamenti";
        break;
    case EMFILE:
    case ENFILE:
        reason = "troppi file aperti";
        break;
    case EIO:
        reason = "errore di lettura del disco";
        break;
    default:
        reason = std::strerror(errorNumber);
        break;
    }
    return "Impossibile aprire il file \"" + fileName + "\": " + reason + ".";
}

namespace {

// Closes the descriptor when the scope ends, so each early return in ReadRegularFile releases it;
// copying is deleted so that no two owners close the same number.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

int ReadRegularFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // O_NONBLOCK lets a pipe open at once (a plain open waits for a writer that never
    // comes) and O_NOCTTY keeps a terminal from becoming ours; fstat then turns either away.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return kNotAFile;
    // The fstat size only sizes the reservation; the loop reads until end of file, so the result
    // does not depend on that size being exact.
    if (st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than reported as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string ReadRegularFileOrThrow(const std::string& path, const std::string& shownName) {
    std::string bytes;
    if (const int reason = ReadRegularFile(path, bytes))
        throw Error(FileErrorText(shownName, reason));
    return bytes;
}

} // namespace velcaro
