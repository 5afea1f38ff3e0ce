#pragma once
// The solution rows as the drawings take them, and the figures of a container drawing by
// name: what the quantity window's drawing panel shows, in words the scenario scripts check
// ("strati", "pezziTotali", ...). No toolkit.
#include "data/uModuloDati.h"
#include "drawings/Container.h"

#include <string>
#include <utility>
#include <vector>

namespace velcaro::quantities {

// The current record of the results cursor (tbCalcoli); filled when QuantitaSatura holds a
// value other than 0. Conversion errors of the fields pass through.
drawings::RigaSoluzione RigaDisegno(const data::TdmModuloDati& dm);

using FigureNominate = std::vector<std::pair<std::string, std::string>>;

// The figures of the drawing of d, as the views count them:
//   soluzione          the row's ID
//   strati             layers drawn
//   pezziStrato        pieces of the grid in one layer (QuantitaA x QuantitaB)
//   riempimento        pieces of the void-filling strip in one layer, stored or proposed
//   proposta           "true" while the strip is only proposed (the row is not filled)
//   ultimiStrati       top layers of another orientation drawn
//   pezziUltimoStrato  pieces in one of them
//   tramezzi           separator sheets drawn
//   pezziTotali        every piece in the container (a proposal not counted)
//   vuotoH             height free above everything, mm
FigureNominate FigureDisegno(const drawings::DatiContenitore& d);

} // namespace velcaro::quantities
