#include "stowage/StowageDrawing.h"

#include <algorithm>

namespace velcaro::stowage {

std::optional<drawings::Disposizione> Associazione(std::int32_t p1, std::int32_t p2,
                                                   std::int32_t o1, std::int32_t o2,
                                                   std::int32_t lunghezza, std::int32_t larghezza) {
    if (p1 <= 0 || p2 <= 0 || lunghezza <= 0 || larghezza <= 0)
        return std::nullopt;
    return drawings::DaDislocazione(p1, p2, o1, o2, lunghezza, larghezza);
}

drawings::Disposizione Saturata(const pattern::Result& schema, std::int32_t p1, std::int32_t p2,
                                std::int32_t lunghezza, std::int32_t larghezza) {
    drawings::Disposizione d;
    d.lunghezzaBase = lunghezza;
    d.larghezzaBase = larghezza;
    d.unitaLungoLunghezza = std::max(p1, p2);
    d.unitaLungoLarghezza = std::min(p1, p2);
    const bool girato = lunghezza < larghezza;
    d.pose.reserve(schema.placements.size());
    for (const pattern::Placement& p : schema.placements)
        d.pose.push_back(girato ? drawings::Posa{p.y, p.x, p.alongW, p.alongL}
                                : drawings::Posa{p.x, p.y, p.alongL, p.alongW});
    return d;
}

FigureNominate FigurePallet(const drawings::DatiPallet& d, const std::string& prefix) {
    const std::int64_t perPiano = d.piano.PerPiano();
    const std::int64_t strati = drawings::StratiPallet(d);
    return {{prefix + "perPiano", std::to_string(perPiano)},
            {prefix + "strati", std::to_string(strati)},
            {prefix + "colli", std::to_string(perPiano * strati)}};
}

FigureNominate FigureMezzo(const drawings::DatiMezzo& d, const std::string& prefix) {
    const std::int64_t perPiano = d.piano.PerPiano();
    return {{prefix + "perPiano", std::to_string(perPiano)},
            {prefix + "impilati", std::to_string(d.impilati)},
            {prefix + "unita", std::to_string(perPiano * d.impilati)},
            {prefix + "pallet", d.pallet ? "true" : "false"}};
}

} // namespace velcaro::stowage
