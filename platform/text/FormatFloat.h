#pragma once
// Number patterns: "0" a digit always shown, "#" a digit shown when significant,
// "." the decimal separator, a "," anywhere turns on thousands grouping. The
// separators shown are the regional ones. "#,#" shows nothing for zero.
#include <string>
#include <string_view>

namespace velcaro::text {

std::string FormatFloat(std::string_view pattern, double value);

// The pattern that shows what `pattern` shows and, besides, every further decimal a value
// has (up to 15): "#,#" becomes "#,#.###############", so 21.5 shows as "21,5" where "#,#"
// would show "22", and what a box shows can be typed back as the same value. A pattern of
// several sections is returned as it is.
std::string WithAllDecimals(std::string_view pattern);

} // namespace velcaro::text
