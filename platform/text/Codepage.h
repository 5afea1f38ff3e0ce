#pragma once
// Windows-1252 <-> UTF-8. The program keeps UTF-8 inside; family lists and editor files
// are single-byte Windows-1252 on disk.
#include <string>
#include <string_view>

namespace velcaro::text {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters Windows-1252 cannot hold become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
bool IsValidUtf8(std::string_view bytes);

// One code point written as UTF-8 (no check: the caller gives a valid one).
void AppendUtf8(std::string& out, char32_t c);
// Decodes the UTF-8 sequence at i and moves i past it; false, with i unmoved, for a malformed
// or overlong one, a surrogate, or a value beyond U+10FFFF.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& c);

} // namespace velcaro::text
