#pragma once
// The lines of a text whose line breaks are CR, LF or CR LF, as the family lists, the help
// file and the memos write them.
#include <string_view>
#include <vector>

namespace velcaro::text {

// A break ends the line before it: "a\r\nb" and "a\r\nb\r\n" both hold "a" and "b"; an empty
// text holds no line. The views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace velcaro::text
