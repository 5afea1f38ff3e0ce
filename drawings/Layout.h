#pragma once
// Steps shared by the views of the container, the pallet and the vehicle: laying a grid of
// identical rectangles, writing a dimension line, closing a view. Internal to the library.
#include "drawings/Drawing.h"

#include <cstdint>

namespace velcaro::drawings {

// The length n rectangles of side `lato` take when each further one adds `passo`.
inline Mm Campata(Mm lato, Mm passo, std::int64_t n) {
    return n <= 0 ? 0 : lato + (n - 1) * passo;
}

struct Segni {
    bool ruotato = false;
    bool proposto = false;
};

// nx x ny rectangles lx x ly from (x0, y0), each further one px to the right and py up;
// each marked `fuori` when not inside `stanza`. Where the steps are shorter than the sides
// the rectangles overlap: one Compenetrazione band per overlap, across the whole grid. When
// the view would pass kMaxElementi, the grid is one block standing for all its rectangles.
void Griglia(Vista& v, Tipo tipo, Mm x0, Mm y0, Mm lx, Mm ly, Mm px, Mm py, std::int64_t nx,
             std::int64_t ny, const Rett& stanza, Segni segni);

// A dimension line from `da` to `a`, its text the length in mm unless one is given.
void AggiungiQuota(Vista& v, Lato lato, int livello, Mm da, Mm a, std::string testo = {});

// The view's ambito: its outline and every rectangle, so that nothing drawn falls outside.
void Chiudi(Vista& v);

} // namespace velcaro::drawings
