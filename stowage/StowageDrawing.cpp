#include "stowage/StowageDrawing.h"

namespace velcaro::stowage {

std::optional<drawings::Disposizione> Associazione(std::int32_t p1, std::int32_t p2,
                                                   std::int32_t o1, std::int32_t o2,
                                                   std::int32_t lunghezza, std::int32_t larghezza)
{
    if (p1 <= 0 || p2 <= 0 || lunghezza <= 0 || larghezza <= 0)
        return std::nullopt;
    return drawings::DaDislocazione(p1, p2, o1, o2, lunghezza, larghezza);
}

FigureNominate FigurePallet(const drawings::DatiPallet& d, const std::string& prefix)
{
    const std::int64_t perPiano = d.piano.PerPiano();
    const std::int64_t strati = drawings::StratiPallet(d);
    return {{prefix + "perPiano", std::to_string(perPiano)},
            {prefix + "strati", std::to_string(strati)},
            {prefix + "colli", std::to_string(perPiano * strati)}};
}

FigureNominate FigureMezzo(const drawings::DatiMezzo& d, const std::string& prefix)
{
    const std::int64_t perPiano = d.piano.PerPiano();
    return {{prefix + "perPiano", std::to_string(perPiano)},
            {prefix + "impilati", std::to_string(d.impilati)},
            {prefix + "unita", std::to_string(perPiano * d.impilati)},
            {prefix + "pallet", d.pallet ? "true" : "false"}};
}

} // namespace velcaro::stowage
