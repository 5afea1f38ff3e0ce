#pragma once
// The labels of the sheet "Riepilogo Imballo" that no value writes over, as the sheet's own
// tests and the PDF summary's check them.
#include <string>
#include <utility>
#include <vector>

namespace velcaro::report::testing {

// The labels nothing writes over (cell, text).
inline const std::vector<std::pair<std::string, std::string>> kFixedLabels = {
    {"B2", "CONTENITORE"}, {"B3", "Tipo Contenitore"}, {"B6", "COSTO di ACQUISTO"},
    {"B7", "Dimensioni Contenitore"}, {"D7", "Esterne"}, {"E7", "Utili"},
    {"B8", "Larghezza [mm]"}, {"B9", "Lunghezza [mm]"}, {"B10", "Altezza [mm]"},
    {"B11", "Portata Contenitore"}, {"B12", "Tara [Kg]"}, {"B13", "P.ta max [Kg]"},
    {"B14", "N° di Pezzi in Contenitore"}, {"B15", "Colli"}, {"B16", "N° di Contenitori IMPILATI"},
    {"B17", "N° di Contenitori STIVATI"},
    {"G2", "TRAMEZZI"}, {"G3", "Caratteristiche Tramezzi"}, {"G4", "Considerare"},
    {"G5", "Spessore [mm]"}, {"G6", "Grammatura [gr/m²]"}, {"G9", "COSTO [€/m²]"},
    {"G10", "Dislocazione Tramezzi"}, {"G11", "Fondo"}, {"G12", "Testa"},
    {"G13", "N° TRAMEZZI in Contenitore"},
    {"K2", "PALLET"}, {"K3", "Tipo Pallet"}, {"K6", "COSTO di ACQUISTO"}, {"K7", "Dimensioni Pallet"},
    {"K8", "Larghezza [mm]"}, {"K9", "Lunghezza [mm]"}, {"K10", "Altezza [mm]"},
    {"K11", "Portata Pallet"}, {"K12", "Tara [Kg]"}, {"K13", "P.ta max [Kg]"},
    {"K14", "Dislocazione nel Pallet"}, {"M14", "Colli"}, {"N14", "Pallet"},
    {"K15", "1° COLLO / PALLET [mm]"}, {"K16", "2° COLLO / PALLET [mm]"}, {"K17", "N° COLLI / PALLET"},
    {"K18", "Dislocazione nel Mezzo"}, {"M18", "Pallet"}, {"N18", "Stiva"},
    {"K19", "1° PALLET / STIVA [mm]"}, {"K20", "2° PALLET / STIVA [mm]"},
    {"K21", "N° di PALLET Impilati"}, {"K22", "N° PALLET / STIVA"}, {"K23", "Dislocazione Contenitori"},
    {"K24", "N° Colli / Piano"}, {"K25", "N° di Piani"}, {"K26", "Altezza Pallet"},
    {"K27", "Peso del Pallet [Kg]"}, {"K28", "N° PEZZI / PALLET"},
    {"P2", "MEZZO di TRASPORTO"}, {"P3", "MEZZO di TRASPORTO"}, {"P5", "Larghezza [mm]"},
    {"P6", "Lunghezza [mm]"}, {"P7", "Altezza [mm]"}, {"P8", "COSTO TRASPORTO"},
    {"P9", "TATALE PEZZI TRASPORT."},
    {"P11", "COMPONENTE"}, {"P12", "Dimensioni del Pezzo"}, {"P13", "Peso Manufatto [gr]"},
    {"P14", "Larghezza [mm]"}, {"P15", "Lunghezza [mm]"}, {"P16", "Altezza [mm]"},
    {"P17", "Compenetra in..."}, {"P18", "LARGHEZZA [mm]"}, {"P19", "LUNGHEZZA [mm]"},
    {"P20", "ALTEZZA [mm]"}, {"P21", "Dislocazione ORDINATA"}, {"R21", "Pezzo"}, {"S21", "Contenit."},
    {"P22", "LARGHEZZA [mm]"}, {"P23", "LUNGHEZZA [mm]"}, {"P24", "ALTEZZA [mm]"},
    {"P25", "Dislocazione CASUALE"}, {"R25", "Q.tà"}, {"P26", "TOT. Pezzi in PIANTA"},
    {"P27", "TOT. Pezzi ULTIMO STRATO"}, {"P28", "Spazio Libero nel Contenitore"},
    {"P29", "LARGHEZZA [mm]"}, {"P30", "LUNGHEZZA [mm]"}, {"P31", "ALTEZZA [mm]"},
    {"P32", "Conformazione Imballo"}, {"P33", "Pezzi / Strato"}, {"P34", "N° di Strati"},
    {"P35", "Carico Distribuito [Kg/m²]"}, {"P36", "Peso Netto [Kg]"}, {"P37", "Peso Lordo [Kg]"},
    {"B29", "COSTI"}, {"B30", "CONTENITORE"}, {"B31", "TRAMEZZI"}, {"B32", "PALLET"},
    {"B33", "TRASPORTO"},
};

} // namespace velcaro::report::testing
