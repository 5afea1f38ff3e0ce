#pragma once
// The figures of the stowage: how many containers stand on each other in the hold, how many
// loaded pallets, the layers and containers on a pallet and its load with the payload light,
// the grid count of the dislocation (ContaDislocazione), and the vehicle totals that the
// stowage window's OK writes to the main window.
//
// Pure functions of plain numbers: the windows read their texts (and convert them, with the
// conversion errors that brings) and pass the numbers. Sizes are whole mm, weights whole kg,
// counts whole numbers in 32 bits. Every product of counts is checked: a result that does
// not fit throws velcaro::OverflowError (an Italian text), never wraps. A division by a value
// of 0 throws velcaro::Error with an Italian text that names the value, except where the
// function documents a defined result.
#include "quantities/SolutionArithmetic.h"
#include "stowage/pattern/Pattern.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velcaro::stowage {

// Stack limit of the stackable quantity at activation: Hv div Hc, how many containers stand
// on each other in the hold. Empty when Hc is 0 (the limit is then left as it was).
std::optional<std::int32_t> LimiteImpilabile(std::int32_t altezzaMezzo,
                                             std::int32_t altezzaContenitore);

// The grid count of the dislocation: (o1 div p1) × (o2 div p2) × k, the pack's sides p1, p2
// laid along the owner's sides o1, o2, k layers stacked; "div" truncates toward zero. Empty
// when p1 or p2 is 0 (the division error: the window tells the user and counts 0).
std::optional<std::int32_t> ContaDislocazione(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                              std::int32_t o2, std::int32_t k);

// Per floor: (o1 div p1) × (o2 div p2); empty when p1 or p2 is 0.
std::optional<std::int32_t> PerPiano(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                     std::int32_t o2);

// The saturated count: the best pattern of pack items p1 × p2, each laid either way round,
// on the owner o1 × o2 (the pattern solver of stowage/pattern), rather than the grid of one
// orientation. The pattern does not depend on which owner side is called first: it is
// solved on the owner's longer side (x of the placements) and shorter side (y), with the
// pack's longer side first, so every caller gets the same count for the same four sizes.
// Empty when p1 or p2 is 0 (the grid's division error, reported the same way); an owner
// side of 0 or less holds nothing (count 0, no placements). A pack side below 0, a side
// above 1 000 000 mm, or more than a million items on one floor throw Error with the
// solver's Italian text.
std::optional<pattern::Result> SchemaSaturo(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                            std::int32_t o2);

// The saturated count of k floors: the pattern's count per floor × k; empty as above.
std::optional<std::int32_t> ContaSatura(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                        std::int32_t o2, std::int32_t k);

// Loaded pallets standing on each other in the hold: Hv div h. A loaded-pallet height of 0
// throws Error naming it.
std::int32_t LivelliPallet(std::int32_t altezzaMezzo, std::int32_t altezzaPalletCarico);

// The clearance that the forklift driver needs above a stack of pallets, mm.
inline constexpr std::int32_t kLuceCarrellista = 150;

// Highest loaded pallet that can still be stowed: Hv - 150 (negative when the vehicle is
// lower than the clearance).
std::int32_t AltezzaMassimaPallet(std::int32_t altezzaMezzo);

// Layers of containers on the pallet: (h - Hp) div Hc, h the loaded pallet's height, Hp the
// pallet's own. A container height of 0 throws Error naming it.
std::int32_t StratiPallet(std::int32_t altezzaPalletCarico, std::int32_t altezzaPallet,
                          std::int32_t altezzaContenitore);

// Containers on one pallet: layers × containers per layer.
std::int32_t ContenitoriPallet(std::int32_t strati, std::int32_t perStrato);

// The load of one pallet, kg: containers × gross weight of one container (the pallet's own
// tare is not part of it).
std::int32_t CaricoPallet(std::int32_t contenitori, std::int32_t pesoLordo);

// The pallet's payload light: green when the load is within the payload (equal included),
// red above it. Its picture is quantities::FileSemaforo's.
quantities::Semaforo SemaforoCarico(std::int32_t carico, std::int32_t portataMassima);

// --- The vehicle totals (ScriviTotaliStivaggio), step by step ---

// Containers in the vehicle: units × containers per unit.
std::int32_t ContenitoriStivati(std::int32_t unita, std::int32_t contenitoriPerUnita);
// Pieces in the vehicle: pieces per container × containers.
std::int32_t PezziStivati(std::int32_t pezziPerContenitore, std::int32_t contenitori);
// Weight of the full load, kg: (the unit's own weight + the load it carries) × units.
std::int32_t PesoCarico(std::int32_t pesoUnita, std::int32_t caricoUnita, std::int32_t unita);
// Volume of the full load, m³: units × (w/1000 × l/1000 × h/1000), in floating point.
double VolumeCarico(std::int32_t unita, std::int32_t larghezza, std::int32_t lunghezza,
                    std::int32_t altezza);
// The load's share of the vehicle volume, %: V ÷ volume × 100 rounded half to even, shown
// between 0 and 100. V is the whole m³ shown on the main window. A vehicle volume of 0
// throws Error naming it.
std::int32_t SaturazioneMezzo(std::int32_t volumeCaricoMostrato, double volumeMezzo);
// Pieces on one pallet: pieces per container × containers per pallet.
std::int32_t PezziPallet(std::int32_t pezziPerContenitore, std::int32_t contenitoriPallet);

// --- What OK refuses to write ---

// Height of a stack in the hold, mm: units on each other × the height of one unit (a loaded
// pallet, or a container).
std::int32_t AltezzaPila(std::int32_t impilati, std::int32_t altezzaUnita);

// The refusal of a stack above the roof: empty when impilati × altezzaUnita is within the
// vehicle's height (equal included), else the Italian text naming the stack, its height and
// the vehicle's. `pallet` whether the units are loaded pallets.
std::optional<std::string> PilaOltreIlMezzo(std::int32_t impilati, std::int32_t altezzaUnita,
                                            std::int32_t altezzaMezzo, bool pallet);

// The refusal of a pallet loaded over its payload: empty when the load is within it (equal
// included), else the Italian text naming the load and the payload.
std::optional<std::string> CaricoOltreLaPortata(std::int32_t caricoPallet,
                                                std::int32_t portataPallet);

} // namespace velcaro::stowage
