#pragma once
// The container of a solution row, drawn: one layer in plan, and the layers from the side,
// along A and along B, with the separator sheets, the void-filling strip and the top layers
// of another orientation. Pure functions of plain numbers, the same figures the quantity
// window shows, so that the drawing always agrees with them:
//
// - Plan. The grid QuantitaA x QuantitaB from the corner (0, 0): along A the first piece takes
//   PezzoA and each further one PezzoA - CompenetraA (nested pieces overlap by the
//   interpenetration); the same along B. The room left over along A is a band at the far end
//   of A across the whole B size, and along B a band at the far end of B. The void-filling
//   strip is the one whose count the window shows for a layer: of the four strips (along A
//   with the piece as placed, along A turned, along B turned, along B as placed) the last one
//   that applies. A strip along A lies in the band left over along A and runs along B from
//   B = 0; a strip along B lies in the band along B and runs along A from A = 0. Both start
//   with a whole piece (no nesting with the grid) and nest among themselves like the grid.
// - Height, from the bottom: the bottom sheet (when ticked), the layers each PezzoH high with
//   one sheet between every two (the layers nest by CompenetraH instead when there are no
//   separators), the top sheet (when ticked); the height left over is then exactly the one
//   the window shows. Top layers of another orientation go above the layers: each with a
//   sheet beneath it, the top sheet moving up onto the last of them; the height they take is
//   the one the last-layer window shows ("Spazio Occ.") when as many layers as fit are added.
// - Side views are the front faces: along A the row of pieces at B = 0, along B the column
//   at A = 0. A strip shows in the view of its own axis.
//
// Sheet counts. The drawing has fondo + (layers - 1) + testa sheets for the layers alone,
// the sheets the net weight counts. The row's NumeroTramezzi counts one more for a single
// layer, and the last-layer window's TOTALE Tramezzi one less when top layers are added
// without a top sheet; the drawing keeps the sheets that the heights make room for.
//
// Input out of range (a negative size, a pitch that is not positive while pieces are
// counted, a size beyond kMaxMisura) gives a view with only its outline and an Italian
// `avviso`; nothing throws.
#include "drawings/Drawing.h"

#include <cstdint>
#include <optional>

namespace velcaro::drawings {

// One solution row as the quantity window has it.
struct RigaSoluzione {
    std::int32_t ID = 0;
    std::int32_t ContenitoreA = 0, ContenitoreB = 0, ContenitoreH = 0; // useful sizes, mm
    std::int32_t PezzoA = 0, PezzoB = 0, PezzoH = 0;                   // piece sides, mm
    std::int32_t CompenetraA = 0, CompenetraB = 0, CompenetraH = 0;    // interpenetrations
    std::int32_t QuantitaA = 0, QuantitaB = 0, QuantitaH = 0;          // pieces per axis
    bool riempita = false; // QuantitaSatura holds a value other than 0: the strip is stored
};

// The separator settings of the main window; without "considerati" the rest is ignored.
struct TramezziDisegno {
    bool considerati = false;
    std::int32_t spessore = 0; // S, mm
    bool fondo = false;
    bool testa = false;
};

// The top layers chosen with "Aggiungere": the row of the chosen orientation and how many
// of its layers (the value of seUltimoStrato).
struct UltimiStratiDisegno {
    RigaSoluzione riga;
    std::int32_t strati = 0;
};

// The container's external sizes along A, B, H (main window: length, width, height), to
// draw the walls and the floor. Without them only the useful outline is drawn.
struct EsterneContenitore {
    std::int32_t A = 0, B = 0, H = 0;
};

struct DatiContenitore {
    RigaSoluzione riga;
    // Layers to draw: the layer spin box while it is being changed; QuantitaH when empty.
    std::optional<std::int32_t> strati;
    TramezziDisegno tramezzi;
    // On a row not filled yet, draw the strip the window proposes, marked `proposto`.
    bool mostraProposta = false;
    std::optional<UltimiStratiDisegno> ultimiStrati;
    std::optional<EsterneContenitore> esterne;
};

// The void-filling strip of a row, as the window counts it for a layer.
struct Striscia {
    enum class Asse : std::uint8_t { A, B };
    Asse asse = Asse::A;
    bool ruotata = false;    // the piece turned in plan (strips along A turned and along B turned)
    std::int32_t n = 0;      // pieces across the strip: the count along its axis
    std::int32_t m = 0;      // pieces along the strip
    std::int64_t pezzi = 0;  // n x m: the extra pieces a layer gets (may be 0 or below)
    Mm latoX = 0, latoY = 0; // the piece's sides along A (x) and B (y)
    Mm passoX = 0, passoY = 0; // each further piece's step along A and B
    Mm x0 = 0, y0 = 0;         // the corner where the strip starts
    std::int64_t colonne = 0;  // pieces along A (n for a strip along A, m along B)
    std::int64_t righe = 0;    // pieces along B (m for a strip along A, n along B)
};

// The strip that the filling of `riga` uses, or nothing when none applies (no room left
// over wide enough). Uses the same four trials and integer arithmetic as the window: its
// `pezzi` equals the per-layer result of the void filling and its n the count on its axis.
std::optional<Striscia> StrisciaRiempimento(const RigaSoluzione& riga);

// The figures a drawing of the container is made of, as the views count them.
struct FigureContenitore {
    std::int32_t strati = 0;            // layers drawn
    std::int64_t pezziGriglia = 0;      // QuantitaA x QuantitaB
    std::int64_t pezziRiempimento = 0;  // per layer, 0 when no strip is drawn
    std::int64_t pezziUltimoStrato = 0; // per top layer
    std::int32_t ultimiStrati = 0;      // top layers drawn
    std::int64_t tramezzi = 0;          // sheets drawn
    Mm spazioA = 0, spazioB = 0;        // room left over in plan, before any strip
    Mm spazioH = 0;                     // height left over by the layers (Vuoto [H])
    Mm spazioUltimiStrati = 0;          // height the top layers take
    Mm spazioLiberoH = 0;               // height free at the top of everything
    std::int64_t pezziTotali = 0;       // every piece in the container
};
FigureContenitore Figure(const DatiContenitore& d);

Vista PiantaContenitore(const DatiContenitore& d);
// The plan of one top layer (the chosen orientation's grid and, when that row is filled,
// its strip), drawn with Tipo::PezzoUltimoStrato. Empty of pieces without top layers.
Vista PiantaUltimoStrato(const DatiContenitore& d);
Vista FiancoContenitoreA(const DatiContenitore& d);
Vista FiancoContenitoreB(const DatiContenitore& d);

struct VisteContenitore {
    Vista pianta;
    Vista lungoA;
    Vista lungoB;
};
VisteContenitore DisegnaContenitore(const DatiContenitore& d);

} // namespace velcaro::drawings
