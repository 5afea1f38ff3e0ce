// libFuzzer entry point for the registry file parser (clang builds only).
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto problem =
        dorvik::fuzz::RegistryTextProblem({reinterpret_cast<const char*>(data), size});
    if (problem) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        std::abort();
    }
    return 0;
}
