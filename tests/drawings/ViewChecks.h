#pragma once
// Checks every view must pass: what it counts lies in its room (or says it does not),
// rectangles overlap only where the view marks an interpenetration, and the free room
// overlaps nothing.
#include "drawings/Drawing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace velcaro::drawings::prova {

// The pieces or units of `tipi` in `v`, and every rectangle with a size.
std::vector<Elemento> DiTipo(const Vista& v, std::initializer_list<Tipo> tipi);

// Every rectangle of `tipi` (and every sheet) is inside the view's room, unless marked
// `fuori` and truly outside; two of them overlap only inside one Compenetrazione band; the
// free room is disjoint from them and from itself.
::testing::AssertionResult VistaCoerente(const Vista& v, std::initializer_list<Tipo> tipi,
                                         bool ammettiFuori = false);

} // namespace velcaro::drawings::prova
