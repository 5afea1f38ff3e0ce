#pragma once
// Reading and replacing the files Dorvik works with. A path the user controls may name
// a named pipe, a device or a folder instead of a file; opening a pipe for reading
// waits for a writer that may never come, so anything that is not a regular file is
// refused before a byte is read and reads as a file that cannot be opened.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dorvik {

// A regular file open for reading; owns its descriptor.
class RegularFile {
public:
    // Nothing when the file is missing, cannot be opened or is not a regular file.
    static std::optional<RegularFile> Open(const std::filesystem::path& file);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The size when the file was opened.
    std::uint64_t Size() const { return size_; }

    // `count` bytes from `offset`; nothing when the file ends before or cannot be read.
    std::optional<std::vector<std::uint8_t>> ReadAt(std::uint64_t offset,
                                                    std::uint64_t count) const;

    // Everything from the start to the end as it is now; nothing on a read error.
    std::optional<std::string> ReadAll() const;

private:
    RegularFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

// Replaces the contents of `file` with `bytes` in one step: they go into a new file
// beside it, which then takes its name, so a write that fails half-way leaves the old
// contents as they were. Makes the folder when it is missing and keeps the permissions
// of the file it replaces. False when anything fails; no temporary file is left.
bool ReplaceFile(const std::filesystem::path& file, const std::string& bytes);

} // namespace dorvik
