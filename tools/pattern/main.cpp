// velcaro-pattern L W l w
// Prints the best pattern of boxes l × w on the rectangle L × W (mm) as one line of JSON:
// {"count":…,"upper_bound":…,"proven_optimal":…,"placements":[[x,y,alongL,alongW],…]}
#include "stowage/pattern/Pattern.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// A whole decimal number and nothing else; std::nullopt for anything else (also overflow).
std::optional<int> ParseSize(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

std::string ToJson(const velcaro::pattern::Result& r) {
    std::string out = "{\"count\":" + std::to_string(r.count) +
                      ",\"upper_bound\":" + std::to_string(r.upperBound) +
                      ",\"proven_optimal\":" + (r.provenOptimal ? "true" : "false") +
                      ",\"placements\":[";
    for (std::size_t k = 0; k < r.placements.size(); ++k) {
        const auto& p = r.placements[k];
        if (k > 0)
            out += ',';
        out += '[' + std::to_string(p.x) + ',' + std::to_string(p.y) + ',' +
               std::to_string(p.alongL) + ',' + std::to_string(p.alongW) + ']';
    }
    return out + "]}";
}

} // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "uso: velcaro-pattern L W l w   (dimensioni intere in mm: piano "
                                   "L × W, scatola l × w)\n";
    if (argc != 5) {
        std::cerr << "velcaro-pattern: servono quattro dimensioni.\n" << kUsage;
        return 2;
    }
    int sizes[4] = {};
    for (int k = 0; k < 4; ++k) {
        const auto v = ParseSize(argv[k + 1]);
        if (!v) {
            std::cerr << "velcaro-pattern: '" << argv[k + 1] << "' non è un numero intero valido.\n"
                      << kUsage;
            return 2;
        }
        sizes[k] = *v;
    }
    try {
        const auto result = velcaro::pattern::Solve(sizes[0], sizes[1], sizes[2], sizes[3]);
        std::cout << ToJson(result) << '\n';
        return 0;
    } catch (const std::invalid_argument& e) {
        std::cerr << "velcaro-pattern: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "velcaro-pattern: errore interno: " << e.what() << '\n';
        return 1;
    }
}
