#pragma once
// Writing a file whole or not at all: the one way every program of the project replaces a file
// (workbook, PDF, editor texts, Dorvik's files, notes beside the database).
//
// The new contents go into a temporary file created exclusively beside the target, under a
// name no user would give (".NAME.velcaro~partial~XXXXXX"). Every write, the sync of the file,
// its close, the rename over the target and the sync of the folder are checked; Commit returns
// only when all of them succeeded. On any failure the target is left as it was (after the
// rename, by putting the old file back) and the temporary file is removed. Standard library and
// POSIX only, so that Dorvik, which links nothing else of Velcaro, uses the same module.
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velcaro::durable {

// The step of a save that failed.
enum class Step { Create, Write, Sync, Close, Rename, SyncFolder };

// A failed save. what() is the Italian reason (FailureReason), without the file's name, so that
// every caller can put it in its own sentence.
class WriteFailure : public std::runtime_error {
public:
    WriteFailure(Step step, int error, const std::filesystem::path& folder);
    Step step() const { return step_; }
    int error() const { return error_; }

private:
    Step step_;
    int error_;
};

// The Italian reason for an errno met while saving into `folder`: "il disco è pieno", ...
std::string FailureReason(int error, const std::string& folder);

// One replacement of one file. Owns the temporary file until Commit; destroying it before
// (an exception, an early return) removes the temporary file and leaves the target as it was.
class DurableFile {
public:
    // Creates the temporary file beside `target`. The new file gets the permissions of the file
    // it replaces, or the usual ones (0666 less the umask) for a new name. Throws WriteFailure.
    explicit DurableFile(const std::filesystem::path& target);
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    const std::filesystem::path& Target() const { return target_; }
    // For a library that writes to a file name (libxlsxwriter): it must open this name, truncate
    // and write it, and close it; Commit then syncs what it wrote.
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

    // Appends bytes; a short write, ENOSPC or EIO throws WriteFailure.
    void Write(std::string_view bytes);

    // Syncs and closes the temporary file, renames it over the target, syncs the folder.
    // Throws WriteFailure and leaves the target as it was: when the folder cannot be synced
    // after the rename, the old file is put back (a new name is taken away again).
    void Commit();

private:
    // A second name for the file being replaced (empty when there is none or it cannot be had).
    std::filesystem::path KeepOldFile() const;
    // errno of syncing the folder, or 0.
    int SyncFolder() const;

    std::filesystem::path target_;
    std::filesystem::path folder_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

// Replaces `target` with `bytes` through a DurableFile.
void WriteFile(const std::filesystem::path& target, std::string_view bytes);

// Is this file name one a DurableFile gives its temporary files? Only such names are ever
// removed by the program as leftovers.
bool IsTemporaryName(std::string_view fileName);

// Removes the temporary files a save killed half-way left in `folder`: only names
// IsTemporaryName accepts, regular files (not links) of this user, older than `age` (a younger
// one may be another copy of the program saving now). Errors are ignored: what cannot go now
// goes at another save.
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            std::chrono::seconds age = std::chrono::minutes(10));

} // namespace velcaro::durable
