#pragma once
// What a drawing is made of, whatever it shows: rectangles in millimetres, each with what it
// is, the dimension lines to write beside the figure, a title and the counts as text.
//
// A view is plain data. The geometry functions (Container.h, Stowage.h) build it from plain
// numbers; a painter (drawings/qt) turns it into pixels, a PDF page or a workbook picture.
// Nothing here knows a toolkit.
//
// Coordinates: x to the right, y upwards, whole millimetres, 64 bits (no sum of sizes can
// wrap). In a plan x runs along the container's A axis (or the pallet's or vehicle's length)
// and y along B (the width); in a side view x runs along the axis named by the view and y up
// the height.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velcaro::drawings {

using Mm = std::int64_t;

// A rectangle: lower-left corner (x, y) and its size (w along x, h along y).
struct Rett {
    Mm x = 0;
    Mm y = 0;
    Mm w = 0;
    Mm h = 0;

    Mm Destra() const { return x + w; }
    Mm Alto() const { return y + h; }
    bool Vuoto() const { return w <= 0 || h <= 0; }
    // Whether `altro` lies wholly inside this rectangle (edges may touch).
    bool Contiene(const Rett& altro) const {
        return altro.x >= x && altro.y >= y && altro.Destra() <= Destra() && altro.Alto() <= Alto();
    }
    friend bool operator==(const Rett&, const Rett&) = default;
};

// The common part of two rectangles (empty when they only touch or are apart).
Rett Intersezione(const Rett& a, const Rett& b);

// What a rectangle of a view is.
enum class Tipo : std::uint8_t {
    Pezzo,             // a piece of the solution's grid QuantitaA x QuantitaB
    PezzoRiempimento,  // a piece of the void-filling strip (turned in plan when `ruotato`)
    PezzoUltimoStrato, // a piece of a top layer of another orientation
    Tramezzo,          // a separator sheet
    Parete,            // a wall (or floor) of the container, outside its useful sizes
    SpazioLibero,      // room left over
    Compenetrazione,   // where two nested pieces overlap (the interpenetration)
    Pallet,            // a pallet (its deck seen from above, or its height from the side)
    Contenitore,       // a container as a unit: on a pallet, or on the vehicle floor
    Luce,              // the forklift clearance under the vehicle's roof
};
const char* NomeTipo(Tipo t); // Italian, for legends and messages

struct Elemento {
    Tipo tipo = Tipo::Pezzo;
    Rett r;
    // How many pieces or units this rectangle stands for: 1, or more when a view with too
    // many to draw one by one shows a whole block as one rectangle (see Vista::ridotta).
    std::int64_t quanti = 1;
    // The number written on it (the stack count of a unit on the vehicle floor); 0: none.
    std::int32_t numero = 0;
    bool ruotato = false;  // a void-filling piece laid with its sides swapped in plan
    bool proposto = false; // a void-filling piece only proposed: the row is not filled yet
    bool fuori = false;    // counted by the program's figures but not inside its room
};

// Where a dimension line goes: beside which edge of the figure.
enum class Lato : std::uint8_t { Sotto, Sopra, Sinistra, Destra };

// A dimension line from `da` to `a` (x for Sotto/Sopra, y for Sinistra/Destra), on lane
// `livello` (0 nearest the figure), with its text (the length in mm unless said otherwise).
struct Quota {
    Lato lato = Lato::Sotto;
    int livello = 0;
    Mm da = 0;
    Mm a = 0;
    std::string testo;
};

// A text written inside a rectangle of the view, when it fits there.
struct Scritta {
    Rett dove;
    std::string testo;
};

struct Vista {
    std::string titolo;
    std::vector<std::string> didascalia; // the counts, one line each
    std::string asseX, asseY;            // "A", "B", "H", "Lunghezza", ...
    Rett contorno; // the room: container useful sizes, pallet deck, vehicle floor or hold
    Rett ambito;   // everything drawn, walls included: what a painter scales to fit
    std::vector<Elemento> elementi; // in painting order
    std::vector<Quota> quote;
    std::vector<Scritta> scritte;
    // Too many pieces to draw one by one: blocks stand for them (Elemento::quanti > 1).
    bool ridotta = false;
    // Not drawable as given (a size or count out of range); the text says why, in Italian.
    // The view then holds at most its outline.
    std::string avviso;
};

// Rectangles of kind t, and the pieces or units they stand for.
std::size_t Conta(const Vista& v, Tipo t);
std::int64_t Quanti(const Vista& v, Tipo t);

// Most rectangles a view draws one by one; above it a grid becomes one block per grid.
inline constexpr std::int64_t kMaxElementi = 20'000;
// Largest size accepted, in millimetres (a kilometre): beyond it a view only warns.
inline constexpr Mm kMaxMisura = 1'000'000;

// The room not covered by any of `occupati` inside `ambito`, as few rectangles (rows of the
// grid that the edges make, merged upwards where they match). At most a few hundred
// rectangles in `occupati`: every caller passes blocks, never single pieces.
std::vector<Rett> Complemento(const Rett& ambito, const std::vector<Rett>& occupati);

} // namespace velcaro::drawings
