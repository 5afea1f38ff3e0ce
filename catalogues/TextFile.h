#pragma once
// Text files on disk: the family lists and the files of the text editor. They are read as
// Windows-1252, or as UTF-8 when their bytes are valid UTF-8, and written as Windows-1252
// with CR LF line breaks. Inside the program the text is UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace velcaro::catalogues {

// The bytes of a text file as UTF-8: taken as they are when they are valid UTF-8, converted
// from Windows-1252 otherwise. A NUL byte ends the text.
std::string DecodeTextFile(std::string_view bytes);

// Splits at CR, LF and CR LF, each one line break. Always at least one line: the text after
// the last line break is a line, empty when the text ends with a break (or is empty).
std::vector<std::string> SplitLines(std::string_view text);

// All the bytes of a regular file. A file that cannot be opened, a folder, a pipe or a
// device throws velcaro::Error naming shownName with the reason; a pipe never blocks.
std::string ReadTextFileBytes(const std::string& path, const std::string& shownName);

// A file for the editor: its text in the program's form, each line break as "\r\n".
std::string ReadEditorText(const std::string& path, const std::string& shownName);

// Writes text (UTF-8; CR, LF or CR LF each a line break) to path as Windows-1252 with CR LF,
// adding no line break of its own. The file is replaced whole or not at all: the bytes go to
// a new file in the same folder, which then takes the target's name. A character that
// Windows-1252 cannot hold is refused before anything is written; a file that cannot be
// written throws velcaro::Error naming shownName with the system's reason.
void WriteEditorText(const std::string& path, const std::string& shownName, std::string_view text);

} // namespace velcaro::catalogues
