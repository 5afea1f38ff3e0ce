#pragma once
// What must hold for any input to the registry file parser and the PE version reader.
// Shared by the seeded mutation test (fuzz_test.cpp) and the libFuzzer entry points
// (fuzz_registry.cpp, fuzz_pe.cpp), so both check the same things. Crashes and
// out-of-bounds reads are left to the sanitizers; these return what else broke.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik::fuzz {

// The text is written back byte for byte; setting a value (an existing one, a new one
// in an existing key, one in a new key) reads back as set on the next parse, leaves
// every other value and key as it was and keeps every other line.
std::optional<std::string> RegistryTextProblem(std::string_view bytes);

// Reading the version resource of the image, and the usual entries of it, gives a
// block of sane size and texts of valid UTF-8.
std::optional<std::string> PeImageProblem(const std::vector<std::uint8_t>& image);

} // namespace dorvik::fuzz
