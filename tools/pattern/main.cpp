// velcaro-pattern L W l w
// Prints the best pattern of boxes l × w on the rectangle L × W (mm) as one line of JSON:
// {"count":…,"upper_bound":…,"proven_optimal":…,"placements":[[x,y,alongL,alongW],…],
//  "proof":"area","bound_instance":[L,W,l,w],"reduced":[L,W,l,w],"gap":0}
// proof names the bound that proved the count ("none" when it is not proven), bound_instance
// the equivalent instance that bound was taken on, reduced the smallest equivalent instance,
// gap the most the count can be short of the optimum.
#include "stowage/pattern/Pattern.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage = "uso: velcaro-pattern L W l w   (dimensioni intere in mm: piano "
                               "L × W, scatola l × w)\n";

constexpr const char* kHelp =
    "uso: velcaro-pattern L W l w\n"
    "\n"
    "Calcola il massimo numero di scatole l × w (ruotate di 0° o 90°) su un piano L × W e le\n"
    "loro posizioni. Le quattro dimensioni sono numeri interi in mm, da 1 a 1000000.\n"
    "\n"
    "Stampa una riga JSON:\n"
    "  count           scatole nello schema\n"
    "  upper_bound     limite superiore dimostrato\n"
    "  proven_optimal  true se count raggiunge il limite\n"
    "  placements      [x, y, lungo L, lungo W] di ogni scatola\n"
    "  proof           il limite che dimostra l'ottimo: area, barnes, exhaustive,\n"
    "                  one_orientation, nothing_fits; none se non è dimostrato\n"
    "  bound_instance  l'istanza equivalente su cui è calcolato il limite\n"
    "  reduced         la più piccola istanza equivalente\n"
    "  gap             scatole che al più possono mancare all'ottimo\n"
    "\n"
    "Opzioni:\n"
    "  -h, --help      mostra questo aiuto ed esce\n"
    "\n"
    "Stato di uscita: 0 riuscito, 2 argomenti non validi, 1 errore interno.\n";

// A whole decimal number and nothing else; std::nullopt for anything else (also overflow).
std::optional<int> ParseSize(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

std::string ToJson(const velcaro::pattern::Instance& i) {
    return '[' + std::to_string(i.L) + ',' + std::to_string(i.W) + ',' + std::to_string(i.l) + ',' +
           std::to_string(i.w) + ']';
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
    out += "],\"proof\":\"";
    out += velcaro::pattern::ProofName(r.proof);
    out += "\",\"bound_instance\":" + ToJson(r.boundInstance) +
           ",\"reduced\":" + ToJson(r.reduced) + ",\"gap\":" + std::to_string(r.Gap());
    return out + "}";
}

} // namespace

int main(int argc, char** argv) {
    // Options first: a number never starts with '-' here (sizes are positive), so anything
    // that does is an option.
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "-h" || arg == "--help") {
            std::cout << kHelp;
            return 0;
        }
    }
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg.size() > 1 && arg[0] == '-' && (arg[1] < '0' || arg[1] > '9')) {
            std::cerr << "velcaro-pattern: opzione sconosciuta: " << arg << '\n' << kUsage;
            return 2;
        }
    }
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
