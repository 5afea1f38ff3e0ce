#pragma once
// Seeded mutation runs inside GoogleTest, as the Dorvik tests make them: CI runs a few
// thousand inputs; VELCARO_FUZZ_ITERATIONS (and VELCARO_FUZZ_SEED for other inputs) make a
// long run (docs/robustness.md). The sanitizer build watches every read.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace velcaro::fuzz {

struct FuzzRun {
    std::uint64_t seed;
    std::uint64_t iterations;
};

inline std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return otherwise;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0')
        throw std::invalid_argument(std::string(name) + " is not a number: " + text);
    return value;
}

inline FuzzRun Settings(std::uint64_t iterations) {
    FuzzRun run{FromEnvironment("VELCARO_FUZZ_SEED", 20240611),
                FromEnvironment("VELCARO_FUZZ_ITERATIONS", iterations)};
    std::cout << "fuzz seed " << run.seed << ", " << run.iterations << " iterations\n";
    return run;
}

// Printable, with the other bytes spelt out.
template <class Input> std::string Shown(const Input& input) {
    std::ostringstream out;
    for (const auto unit : input) {
        const auto c =
            static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<decltype(unit)>>(unit));
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out << static_cast<char>(c);
        else
            out << "\\x" << std::hex << std::setw(2) << std::setfill('0') << c << std::dec;
    }
    return out.str();
}

// One to four changes of the kinds that break parsers: a unit replaced by a random or a
// meaningful one, units inserted, a range cut out or repeated, a piece of another input
// spliced in, the end cut off.
template <class Input>
Input Mutate(Input input, const std::vector<Input>& corpus, const Input& meaningful,
             std::mt19937_64& random) {
    using Unit = typename Input::value_type;
    auto below = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    auto someUnit = [&] {
        return below(2) && !meaningful.empty() ? meaningful[below(meaningful.size())]
                                               : static_cast<Unit>(random());
    };
    const std::size_t changes = 1 + below(4);
    for (std::size_t n = 0; n < changes; ++n) {
        switch (below(7)) {
        case 0:
        case 1:
            if (!input.empty())
                input[below(input.size())] = someUnit();
            break;
        case 2:
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                         someUnit());
            break;
        case 3: {
            const std::size_t from = below(input.size() + 1);
            const std::size_t count = below(std::min<std::size_t>(input.size() - from, 64) + 1);
            input.erase(input.begin() + static_cast<std::ptrdiff_t>(from),
                        input.begin() + static_cast<std::ptrdiff_t>(from + count));
            break;
        }
        case 4: {
            const std::size_t from = below(input.size() + 1);
            const std::size_t count = below(std::min<std::size_t>(input.size() - from, 64) + 1);
            const Input piece(input.begin() + static_cast<std::ptrdiff_t>(from),
                              input.begin() + static_cast<std::ptrdiff_t>(from + count));
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                         piece.begin(), piece.end());
            break;
        }
        case 5: {
            const Input& other = corpus[below(corpus.size())];
            const std::size_t from = below(other.size() + 1);
            const std::size_t count = below(other.size() - from + 1);
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                         other.begin() + static_cast<std::ptrdiff_t>(from),
                         other.begin() + static_cast<std::ptrdiff_t>(from + count));
            break;
        }
        default:
            input.resize(below(input.size() + 1));
            break;
        }
    }
    return input;
}

// An input of the corpus mutated, or now and then random units with no shape at all.
template <class Input>
Input NextInput(std::uint64_t i, const std::vector<Input>& corpus, const Input& meaningful,
                std::mt19937_64& random) {
    if (i % 8 == 7) {
        Input input(std::uniform_int_distribution<std::size_t>(0, 200)(random), 0);
        for (auto& unit : input)
            unit = static_cast<typename Input::value_type>(random());
        return input;
    }
    return Mutate(corpus[i % corpus.size()], corpus, meaningful, random);
}

} // namespace velcaro::fuzz
