#pragma once
// Paints a view of velcaro_drawings on any Qt paint device (a widget, an image, a PDF page):
// to scale, the same number of logical units for a millimetre across and up; the dimension
// lines in millimetres beside the figure; the title above and the counts below; the colours
// of the quantity window (the sky blue of the plan counts for the pieces, the yellow of void
// filling for the strip).
//
// Crisp at any device pixel ratio: every rectangle's edges are rounded to whole device pixels
// and filled without antialiasing, so a piece is its colour up to its edge at 150 % as at
// 100 %; two pieces side by side keep a gap of the room's colour between them (one device
// pixel each side) when they are at least 8 device pixels across. Text is antialiased.
#include "drawings/Drawing.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

class QPainter;

namespace velcaro::drawings::qt {

struct Stile {
    QColor sfondo{255, 255, 255};         // behind the figure (Immagine only)
    QColor interno{255, 255, 255};        // the room, between pieces
    QColor pezzo{0xA6, 0xCA, 0xF0};       // sky blue (166, 202, 240)
    QColor riempimento{0xFF, 0xFF, 0x00}; // yellow (255, 255, 0)
    QColor riempimentoProposto{255, 255, 176};
    QColor ultimoStrato{150, 214, 150}; // a green that tells the top layers apart
    QColor tramezzo{190, 150, 96};      // corrugated board
    QColor parete{112, 112, 112};
    QColor spazioLibero{232, 232, 232};
    QColor compenetrazione{0, 0, 96, 80}; // laid over the nested pieces' overlap
    QColor pallet{160, 112, 64};
    QColor contenitore{222, 190, 140};
    QColor luce{255, 210, 210};
    QColor bordo{40, 52, 80}; // outlines of pieces and units
    QColor fuori{220, 0, 0};  // counted, but not inside the room
    QColor quote{70, 70, 70};
    QColor testo{0, 0, 0};
    QColor avviso{160, 0, 0};
    int pixelTesto = 11; // logical pixels
    bool titolo = true;
    bool quoteVisibili = true;
    bool didascalia = true;
};

// Where the millimetres of a view landed, in the painter's logical coordinates.
struct Mappa {
    double scala = 0; // logical units per millimetre
    QPointF origine;  // where (0, 0) of the view lies; y grows upwards in the view

    QPointF Punto(double x, double y) const {
        return {origine.x() + x * scala, origine.y() - y * scala};
    }
    QRectF Rettangolo(const Rett& r) const;
};

// The largest scale at which the view, with its title, dimension lines and caption, fits
// `area`; 0 for a view with nothing to draw (an `avviso`). Take the smallest over several
// views (leaving out the zeros) to draw them at one scale.
double ScalaAdatta(const Vista& v, const QRectF& area, const Stile& stile = {});

// Paints the view inside `area`, at `scala` (ScalaAdatta when 0 or less), the figure centred
// in the room the title, dimension lines and caption leave. A view with an `avviso` shows
// its title and the warning. Leaves the painter's state as it found it.
Mappa Disegna(QPainter& p, const Vista& v, const QRectF& area, const Stile& stile = {},
              double scala = 0);

// The view alone on a new image of `dimensione` logical pixels at device pixel ratio `dpr`,
// on the style's background. `mappa`, when given, receives where the figure landed.
QImage Immagine(const Vista& v, QSize dimensione, qreal dpr = 1.0, const Stile& stile = {},
                Mappa* mappa = nullptr);

} // namespace velcaro::drawings::qt
