#pragma once
// Numbers a calculation reads from the catalogue, which another program may have written:
// an empty field, a text, a number the calculation cannot hold (1E308, 3e9), zero or a
// negative size. Each is refused before the calculation starts, with a message naming the
// catalogue, the record's code and the field, rather than an English conversion error at
// "Calcola" or a workbook of zeros after it. The catalogue's own rules (CatalogueChecks.h)
// are the same ones its window applies to what the user types.
#include "platform/store/Table.h"

namespace velcaro::data {

// The container the calculation uses (the record current in `record`, a Contenitori cursor).
void CheckContenitoreForCalculation(store::Table& record);
// The separator sheet the calculation uses (a Separatori cursor).
void CheckSeparatoreForCalculation(store::Table& record);
// The pallet the stowage uses (a Pallet cursor).
void CheckPalletForCalculation(store::Table& record);
// The vehicle the stowage uses (an Automezzi cursor).
void CheckAutomezzoForCalculation(store::Table& record);

} // namespace velcaro::data
