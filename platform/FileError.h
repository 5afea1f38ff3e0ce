#pragma once
// The text of a file error as the user reads it: the file as the program named it and
// the system's reason, in Italian. And the one way the program reads a file it is handed,
// so that a pipe, a device or a folder under a file's name is refused, never waited on.
#include <string>

namespace velcaro {

// Not an errno: the name is a pipe, a device or a socket rather than a file.
constexpr int kNotAFile = -1;

std::string FileErrorText(const std::string& fileName, int errorNumber);

// All the bytes of the regular file at path, into bytes; 0, or the reason it cannot be
// read: an errno, EISDIR for a folder, kNotAFile for a pipe, device or socket. Opening
// never blocks, whatever the name turns out to be.
int ReadRegularFile(const std::string& path, std::string& bytes);

// The same, throwing velcaro::Error with FileErrorText(shownName, reason) on failure.
std::string ReadRegularFileOrThrow(const std::string& path, const std::string& shownName);

} // namespace velcaro
