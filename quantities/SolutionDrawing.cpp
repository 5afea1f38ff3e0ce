#include "quantities/SolutionDrawing.h"

namespace velcaro::quantities {

drawings::RigaSoluzione RigaDisegno(const data::TdmModuloDati& dm) {
    drawings::RigaSoluzione r;
    r.ID = dm.tbCalcoliID->AsInteger();
    r.ContenitoreA = dm.tbCalcoliContenitoreA->AsInteger();
    r.ContenitoreB = dm.tbCalcoliContenitoreB->AsInteger();
    r.ContenitoreH = dm.tbCalcoliContenitoreH->AsInteger();
    r.PezzoA = dm.tbCalcoliPezzoA->AsInteger();
    r.PezzoB = dm.tbCalcoliPezzoB->AsInteger();
    r.PezzoH = dm.tbCalcoliPezzoH->AsInteger();
    r.CompenetraA = dm.tbCalcoliCompenetraA->AsInteger();
    r.CompenetraB = dm.tbCalcoliCompenetraB->AsInteger();
    r.CompenetraH = dm.tbCalcoliCompenetraH->AsInteger();
    r.QuantitaA = dm.tbCalcoliQuantitaA->AsInteger();
    r.QuantitaB = dm.tbCalcoliQuantitaB->AsInteger();
    r.QuantitaH = dm.tbCalcoliQuantitaH->AsInteger();
    r.riempita = dm.tbCalcoliQuantitaSatura->AsInteger() != 0;
    return r;
}

FigureNominate FigureDisegno(const drawings::DatiContenitore& d) {
    const drawings::FigureContenitore f = drawings::Figure(d);
    const bool striscia = d.riga.riempita || d.mostraProposta;
    const std::int64_t riempimento = striscia ? f.pezziRiempimento : 0;
    return {{"soluzione", std::to_string(d.riga.ID)},
            {"strati", std::to_string(f.strati)},
            {"pezziStrato", std::to_string(f.pezziGriglia)},
            {"riempimento", std::to_string(riempimento)},
            {"proposta", !d.riga.riempita && riempimento != 0 ? "true" : "false"},
            {"ultimiStrati", std::to_string(f.ultimiStrati)},
            {"pezziUltimoStrato", std::to_string(f.pezziUltimoStrato)},
            {"tramezzi", std::to_string(f.tramezzi)},
            {"pezziTotali", std::to_string(f.pezziTotali)},
            {"vuotoH", std::to_string(f.spazioLiberoH)}};
}

} // namespace velcaro::quantities
