#pragma once
// The stowage as the drawings take it: the loaded pallet and the loaded vehicle from the
// numbers the stowage and dislocation windows show, and the figures of those drawings by name
// for the scenario scripts. No toolkit.
#include "drawings/Stowage.h"
#include "stowage/pattern/Pattern.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velcaro::stowage {

using FigureNominate = std::vector<std::pair<std::string, std::string>>;

// The association's four numbers (pack sides p1, p2 along owner sides o1, o2) on a base of
// the given length and width; none while the association is not made (its numbers still 0)
// or does not name the base's two sides.
std::optional<drawings::Disposizione> Associazione(std::int32_t p1, std::int32_t p2,
                                                   std::int32_t o1, std::int32_t o2,
                                                   std::int32_t lunghezza, std::int32_t larghezza);

// The saturated pattern's placements on a base of the given length and width (the solver
// lays its x along the longer side: turned when the length is the shorter one); the pack's
// sides p1, p2 as the association names them.
drawings::Disposizione Saturata(const pattern::Result& schema, std::int32_t p1, std::int32_t p2,
                                std::int32_t lunghezza, std::int32_t larghezza);

// The figures, each name after `prefix`:
//   pallet: perPiano (containers on one layer), strati (layers), colli (containers on it)
//   mezzo:  perPiano (units on the floor), impilati (units on each other), unita (all of
//           them), pallet ("true" when the units are loaded pallets)
FigureNominate FigurePallet(const drawings::DatiPallet& d, const std::string& prefix = {});
FigureNominate FigureMezzo(const drawings::DatiMezzo& d, const std::string& prefix = {});

} // namespace velcaro::stowage
