#pragma once
// A database file read through and found sound need not be read through again at the next
// start while it stays as it was: the check reads every page, half a second for a catalogue
// of a million containers. What the file was is kept beside it, in "<file>-verificato": its
// size, the time of its last change and the change counter SQLite keeps in its header. Any
// write (this program's, another tool's, a copy over it) changes them, and the file is then
// read through again.
#include <filesystem>

namespace velcaro::data {

// The companion that holds what the file was when last found sound.
std::filesystem::path SoundNoteOf(const std::filesystem::path& dbFile);

// True when the file is as it was when last noted sound.
bool KnownSound(const std::filesystem::path& dbFile);

// Notes the file sound as it is now. A file changed in the last few seconds is not noted:
// a change within the same tick of the file system's clock (two seconds on some) would leave
// the same time behind. A note that cannot be written is no loss: the next start checks.
void NoteSound(const std::filesystem::path& dbFile);

void ForgetSound(const std::filesystem::path& dbFile);

} // namespace velcaro::data
