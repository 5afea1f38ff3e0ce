#pragma once
// The loaded pallet and the loaded vehicle, drawn from the stowage window's numbers:
//
// - the pallet in plan: its deck (length along x, width along y) with the containers of one
//   layer as "IMBALLO -> PALLET" lays them; from the side: the pallet, the layers of
//   containers, the loaded height, and under the vehicle's roof the 150 mm that the forklift
//   driver needs to stack the pallets (the loaded pallet may reach the roof less 150 mm);
// - the vehicle floor in plan (length along x, width along y) with the pallets or containers
//   as "PALLET -> MEZZO" (or the containers' own association) lays them, the stack count
//   written on each; from the side: the stacks under the roof.
//
// Units lie in a grid from the corner (0, 0), as the counts of the stowage window assume:
// (base side div unit side) along each side of the base. A list of placements can take the
// grid's place (a pattern that mixes both orientations). Side views are the front faces: the
// units that touch y = 0 (along the length) or x = 0 (along the width).
//
// Input out of range gives a view with its `avviso` and no units; nothing throws.
#include "drawings/Drawing.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velcaro::drawings {

// The clearance under the vehicle's roof that stacking pallets needs, mm.
inline constexpr Mm kLuceCarrellista = 150;

// A unit placed on a base: its corner, and its sides along the base's length and width.
struct Posa {
    Mm x = 0, y = 0;
    Mm lungoLunghezza = 0, lungoLarghezza = 0;
    friend bool operator==(const Posa&, const Posa&) = default;
};

// Identical units on a rectangular base seen from above.
struct Disposizione {
    Mm lunghezzaBase = 0, larghezzaBase = 0;             // pallet deck or vehicle floor, mm
    Mm unitaLungoLunghezza = 0, unitaLungoLarghezza = 0; // the unit's sides laid along them
    // When not empty, these placements instead of the grid.
    std::vector<Posa> pose;

    std::int64_t PerLunghezza() const; // units along the length (grid)
    std::int64_t PerLarghezza() const; // units along the width (grid)
    std::int64_t PerPiano() const;     // units on the base: the grid's product, or the placements
    std::vector<Posa> Pose() const;    // every placement, grid or given
};

// The association's four numbers (pack side p1 along owner side o1, p2 along o2, as the
// dislocation window writes "1°"/"2°") on a base of the given length and width: which pack
// side lies along the length. Empty when o1 and o2 are not the base's two sides. On a square
// base p1 goes along the length.
std::optional<Disposizione> DaDislocazione(Mm p1, Mm p2, Mm o1, Mm o2, Mm lunghezzaBase,
                                           Mm larghezzaBase);

struct DatiPallet {
    Disposizione piano;        // the containers of one layer on the deck
    Mm altezzaPallet = 0;      // the pallet's own height
    Mm altezzaContenitore = 0; // the container's external height
    Mm altezzaCarico = 0;      // the loaded pallet's height, pallet included ("h Max")
    Mm altezzaMezzo = 0;       // the vehicle's height (its roof); 0 when not known
};

// Layers of containers on the pallet: (loaded height - pallet height) div container height,
// 0 when that is not a positive division.
std::int64_t StratiPallet(const DatiPallet& d);

Vista PiantaPallet(const DatiPallet& d);
Vista FiancoPallet(const DatiPallet& d, bool lungoLunghezza = true);

struct DatiMezzo {
    Disposizione piano;        // the units on the floor
    Mm altezzaMezzo = 0;       // the hold's height (the roof)
    Mm altezzaUnita = 0;       // one unit: the container's height, or the loaded pallet's
    std::int32_t impilati = 1; // units standing on top of each other ("Q.tà impilabile")
    bool pallet = false;       // the units are loaded pallets
    // With pallets, to draw each unit as its pallet and its layers of containers:
    Mm altezzaPallet = 0;
    Mm altezzaContenitore = 0;
    std::int32_t stratiPallet = 0;
};

Vista PiantaMezzo(const DatiMezzo& d);
Vista FiancoMezzo(const DatiMezzo& d, bool lungoLunghezza = true);

} // namespace velcaro::drawings
