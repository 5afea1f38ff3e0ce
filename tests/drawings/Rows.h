#pragma once
// A solution row of the calculation as the drawings take it.
#include "analysis/Calculation.h"
#include "drawings/Container.h"

namespace velcaro::drawings::prova {

inline RigaSoluzione DaCalcolo(const analysis::RigaSoluzione& r, bool riempita = false) {
    return {r.ID,        r.ContenitoreA, r.ContenitoreB, r.ContenitoreH, r.PezzoA,
            r.PezzoB,    r.PezzoH,       r.CompenetraA,  r.CompenetraB,  r.CompenetraH,
            r.QuantitaA, r.QuantitaB,    r.QuantitaH,    riempita};
}

} // namespace velcaro::drawings::prova
