#include "drawings/qt/Painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace velcaro::drawings::qt {

namespace {

constexpr double kMargine = 4; // logical px around everything
// The smallest type a caption line is shrunk to before it is shortened, as a share of the usual.
constexpr double kRiduzioneMassima = 0.75;
constexpr double kStaccoQuote = 4; // between the figure and its first dimension lane
// Below this many device pixels across, a piece is drawn as a plain fill: no gap, no outline.
constexpr double kMinimoPerBordo = 8;

QString Testo(const std::string& s) {
    return QString::fromStdString(s);
}

QFont Carattere(const Stile& s, bool grassetto = false, int pixel = 0) {
    QFont f;
    f.setPixelSize(pixel > 0 ? pixel : s.pixelTesto);
    f.setBold(grassetto);
    return f;
}

// How much room the parts around the figure take, in logical px.
struct Cornice {
    double titolo = 0;
    double didascalia = 0;
    double corsia = 0;           // one lane of dimension lines
    std::array<int, 4> corsie{}; // per Lato: Sotto, Sopra, Sinistra, Destra
};

Cornice CorniceDi(const Vista& v, const Stile& s) {
    Cornice c;
    const QFontMetricsF fm(Carattere(s));
    const double riga = fm.height();
    if (s.titolo && !v.titolo.empty())
        c.titolo = QFontMetricsF(Carattere(s, true, s.pixelTesto + 2)).height() + 4;
    if (s.didascalia)
        c.didascalia =
            riga * static_cast<double>(v.didascalia.size()) + (v.didascalia.empty() ? 0 : 4);
    c.corsia = riga + 6;
    if (s.quoteVisibili)
        for (const Quota& q : v.quote) {
            int& n = c.corsie[static_cast<std::size_t>(q.lato)];
            n = std::max(n, q.livello + 1);
        }
    return c;
}

double Fascia(const Cornice& c, Lato l) {
    const int n = c.corsie[static_cast<std::size_t>(l)];
    return n > 0 ? kStaccoQuote + n * c.corsia : 0;
}

QRectF AreaFigura(const Cornice& c, const QRectF& area) {
    return area.adjusted(
        kMargine + Fascia(c, Lato::Sinistra), kMargine + c.titolo + Fascia(c, Lato::Sopra),
        -(kMargine + Fascia(c, Lato::Destra)), -(kMargine + c.didascalia + Fascia(c, Lato::Sotto)));
}

double Adatta(const Vista& v, const QRectF& figura) {
    if (v.ambito.Vuoto() || figura.width() <= 0 || figura.height() <= 0)
        return 0;
    return std::min(figura.width() / static_cast<double>(v.ambito.w),
                    figura.height() / static_cast<double>(v.ambito.h));
}

// Rounds logical rectangles to whole device pixels.
class Pixel {
public:
    explicit Pixel(const QPainter& p) : dev_(p.deviceTransform()), inv_(dev_.inverted()) {}

    // The device rectangle (whole pixels) that a logical rectangle covers; at least one
    // pixel each way when the rectangle has any size.
    QRect Dispositivo(const QRectF& r) const {
        const QRectF d = dev_.mapRect(r);
        int x0 = static_cast<int>(std::lround(d.left()));
        int y0 = static_cast<int>(std::lround(d.top()));
        int x1 = static_cast<int>(std::lround(d.right()));
        int y1 = static_cast<int>(std::lround(d.bottom()));
        if (x1 <= x0 && d.width() > 0)
            x1 = x0 + 1;
        if (y1 <= y0 && d.height() > 0)
            y1 = y0 + 1;
        return {QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)};
    }
    QRectF Logico(const QRect& d) const {
        return inv_.mapRect(QRectF(d.left(), d.top(), d.width(), d.height()));
    }
    // A point at the centre of its device pixel, for 1-pixel lines.
    QPointF Centro(const QPointF& p) const {
        const QPointF d = dev_.map(p);
        return inv_.map(QPointF(std::floor(d.x()) + 0.5, std::floor(d.y()) + 0.5));
    }

private:
    QTransform dev_;
    QTransform inv_;
};

bool IsPezzo(Tipo t) {
    return t == Tipo::Pezzo || t == Tipo::PezzoRiempimento || t == Tipo::PezzoUltimoStrato ||
           t == Tipo::Pallet || t == Tipo::Contenitore;
}

QColor Colore(const Elemento& e, const Stile& s) {
    switch (e.tipo) {
    case Tipo::Pezzo:
        return s.pezzo;
    case Tipo::PezzoRiempimento:
        return e.proposto ? s.riempimentoProposto : s.riempimento;
    case Tipo::PezzoUltimoStrato:
        return s.ultimoStrato;
    case Tipo::Tramezzo:
        return s.tramezzo;
    case Tipo::Parete:
        return s.parete;
    case Tipo::SpazioLibero:
        return s.spazioLibero;
    case Tipo::Compenetrazione:
        return s.compenetrazione;
    case Tipo::Pallet:
        return s.pallet;
    case Tipo::Contenitore:
        return s.contenitore;
    case Tipo::Luce:
        return s.luce;
    }
    return s.pezzo;
}

void DisegnaElemento(QPainter& p, const Pixel& px, const Mappa& m, const Elemento& e,
                     const Stile& s) {
    const QRect d = px.Dispositivo(m.Rettangolo(e.r));
    const QColor colore = Colore(e, s);
    if (!IsPezzo(e.tipo) || e.quanti > 1) {
        p.fillRect(px.Logico(d), colore);
        if (e.quanti > 1) // a block standing for many pieces: outlined as one
            for (const QRect& lato :
                 {QRect(d.left(), d.top(), d.width(), 1), QRect(d.left(), d.bottom(), d.width(), 1),
                  QRect(d.left(), d.top(), 1, d.height()),
                  QRect(d.right(), d.top(), 1, d.height())})
                p.fillRect(px.Logico(lato), s.bordo);
        return;
    }
    // A piece or unit: a gap of the room's colour around it, an outline, its fill.
    QRect r = d;
    if (d.width() >= kMinimoPerBordo && d.height() >= kMinimoPerBordo)
        r = d.adjusted(1, 1, -1, -1);
    const bool bordo = r.width() >= 4 && r.height() >= 4;
    const QColor contorno = e.fuori ? s.fuori : s.bordo;
    if (bordo) {
        p.fillRect(px.Logico(r), contorno);
        const int spessore = e.fuori ? 2 : 1;
        const QRect dentro = r.adjusted(spessore, spessore, -spessore, -spessore);
        if (dentro.width() > 0 && dentro.height() > 0)
            p.fillRect(px.Logico(dentro), colore);
        if (e.proposto) {
            // A proposal: a dashed outline over the fill.
            QPen tratto(s.bordo, 0, Qt::DashLine);
            p.setPen(tratto);
            p.setBrush(Qt::NoBrush);
            p.drawRect(px.Logico(r).adjusted(0, 0, -0.01, -0.01));
        }
    } else {
        p.fillRect(px.Logico(r), e.fuori ? s.fuori : colore);
    }
    if (e.numero != 0) {
        const QRectF l = px.Logico(r);
        const QString n = QString::number(e.numero);
        const int pixel = std::min(s.pixelTesto, static_cast<int>(l.height() * 0.8));
        if (pixel >= 6) {
            p.setFont(Carattere(s, true, pixel));
            const QFontMetricsF fm(p.font());
            if (fm.horizontalAdvance(n) <= l.width()) {
                p.setPen(s.testo);
                p.drawText(l, Qt::AlignCenter, n);
            }
        }
    }
}

void DisegnaQuota(QPainter& p, const Pixel& px, const Mappa& m, const Rett& ambito,
                  const Cornice& c, const Quota& q, const Stile& s) {
    const bool orizzontale = q.lato == Lato::Sotto || q.lato == Lato::Sopra;
    const double corsia = kStaccoQuote + (q.livello + 0.5) * c.corsia;
    const QPointF basso = m.Punto(static_cast<double>(ambito.x), static_cast<double>(ambito.y));
    const QPointF alto =
        m.Punto(static_cast<double>(ambito.Destra()), static_cast<double>(ambito.Alto()));
    QPointF a, b;
    if (orizzontale) {
        const double y = q.lato == Lato::Sotto ? basso.y() + corsia : alto.y() - corsia;
        a = {m.Punto(static_cast<double>(q.da), 0).x(), y};
        b = {m.Punto(static_cast<double>(q.a), 0).x(), y};
    } else {
        const double x = q.lato == Lato::Sinistra ? basso.x() - corsia : alto.x() + corsia;
        a = {x, m.Punto(0, static_cast<double>(q.da)).y()};
        b = {x, m.Punto(0, static_cast<double>(q.a)).y()};
    }
    const double tacca = c.corsia * 0.25;
    p.setPen(QPen(s.quote, 0));
    const QPointF a0 = px.Centro(a), b0 = px.Centro(b);
    if (orizzontale) {
        const double y = a0.y();
        p.drawLine(QPointF(a0.x(), y), QPointF(b0.x(), y));
        p.drawLine(QPointF(a0.x(), y - tacca), QPointF(a0.x(), y + tacca));
        p.drawLine(QPointF(b0.x(), y - tacca), QPointF(b0.x(), y + tacca));
    } else {
        const double x = a0.x();
        p.drawLine(QPointF(x, a0.y()), QPointF(x, b0.y()));
        p.drawLine(QPointF(x - tacca, a0.y()), QPointF(x + tacca, a0.y()));
        p.drawLine(QPointF(x - tacca, b0.y()), QPointF(x + tacca, b0.y()));
    }
    // The figure, when the segment has room for it.
    const QString t = Testo(q.testo);
    p.setFont(Carattere(s));
    const QFontMetricsF fm(p.font());
    const double lunghezza = orizzontale ? std::abs(b.x() - a.x()) : std::abs(b.y() - a.y());
    const double larghezza = fm.horizontalAdvance(t);
    if (larghezza + 2 > lunghezza)
        return;
    p.setPen(s.testo);
    const QPointF centro = (a + b) / 2;
    if (orizzontale) {
        p.drawText(QRectF(centro.x() - larghezza / 2 - 1, centro.y() - fm.height() - 1,
                          larghezza + 2, fm.height()),
                   Qt::AlignCenter, t);
        return;
    }
    p.save();
    p.translate(centro);
    p.rotate(-90);
    p.drawText(QRectF(-larghezza / 2 - 1, -fm.height() - 1, larghezza + 2, fm.height()),
               Qt::AlignCenter, t);
    p.restore();
}

} // namespace

QRectF Mappa::Rettangolo(const Rett& r) const {
    const QPointF a = Punto(static_cast<double>(r.x), static_cast<double>(r.Alto()));
    return {a.x(), a.y(), static_cast<double>(r.w) * scala, static_cast<double>(r.h) * scala};
}

double ScalaAdatta(const Vista& v, const QRectF& area, const Stile& stile) {
    return Adatta(v, AreaFigura(CorniceDi(v, stile), area));
}

Mappa Disegna(QPainter& p, const Vista& v, const QRectF& area, const Stile& s, double scala) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const Cornice c = CorniceDi(v, s);
    const QRectF figura = AreaFigura(c, area);
    Mappa m;

    if (s.titolo && !v.titolo.empty()) {
        p.setFont(Carattere(s, true, s.pixelTesto + 2));
        p.setPen(s.testo);
        p.drawText(QRectF(area.left() + kMargine, area.top() + kMargine,
                          area.width() - 2 * kMargine, c.titolo),
                   Qt::AlignLeft | Qt::AlignVCenter, Testo(v.titolo));
    }
    if (!v.avviso.empty()) {
        p.setFont(Carattere(s));
        p.setPen(s.avviso);
        p.drawText(area.adjusted(kMargine, kMargine + c.titolo, -kMargine, -kMargine),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Testo(v.avviso));
        p.restore();
        return m;
    }

    m.scala = scala > 0 ? scala : Adatta(v, figura);
    const double cx = static_cast<double>(v.ambito.x) + static_cast<double>(v.ambito.w) / 2;
    const double cy = static_cast<double>(v.ambito.y) + static_cast<double>(v.ambito.h) / 2;
    // Centred across, at the top of its room: the caption follows right under it.
    const double alto = static_cast<double>(v.ambito.h) * m.scala;
    m.origine = {figura.center().x() - cx * m.scala, figura.top() + alto / 2 + cy * m.scala};
    const Pixel px(p);

    if (m.scala > 0) {
        p.fillRect(px.Logico(px.Dispositivo(m.Rettangolo(v.contorno))), s.interno);
        for (const Elemento& e : v.elementi)
            DisegnaElemento(p, px, m, e, s);
        // The room's outline over everything: one device pixel.
        const QRect d = px.Dispositivo(m.Rettangolo(v.contorno));
        if (!v.contorno.Vuoto()) {
            p.setPen(QPen(s.bordo, 0));
            p.setBrush(Qt::NoBrush);
            const QRectF l = px.Logico(d);
            const QPointF a = px.Centro(l.topLeft());
            const QPointF b = px.Centro(l.bottomRight() - QPointF(0.01, 0.01));
            p.drawRect(QRectF(a, b));
        }
        if (s.quoteVisibili)
            for (const Quota& q : v.quote)
                DisegnaQuota(p, px, m, v.ambito, c, q, s);
        p.setFont(Carattere(s));
        p.setPen(s.testo);
        const QFontMetricsF fm(p.font());
        for (const Scritta& scritta : v.scritte) {
            const QRectF dove = m.Rettangolo(scritta.dove);
            const QString t = Testo(scritta.testo);
            if (fm.horizontalAdvance(t) + 4 <= dove.width() && fm.height() <= dove.height())
                p.drawText(dove, Qt::AlignCenter, t);
        }
    }

    if (s.didascalia && !v.didascalia.empty()) {
        p.setFont(Carattere(s));
        p.setPen(s.testo);
        const QFontMetricsF fm(p.font());
        // Under the figure and its dimension lines (at the bottom of the area for a view
        // with nothing to draw).
        double y =
            area.bottom() - kMargine - fm.height() * static_cast<double>(v.didascalia.size());
        if (m.scala > 0)
            y = std::min(y, m.Punto(0, static_cast<double>(v.ambito.y)).y() +
                                Fascia(c, Lato::Sotto) + 4);
        const double larga = area.width() - 2 * kMargine;
        for (const std::string& riga : v.didascalia) {
            // A line wider than the area is written in a smaller type rather than cut at the
            // edge; past a readable size it ends in an ellipsis.
            const QString testo = Testo(riga);
            p.save();
            const double serve = fm.horizontalAdvance(testo);
            QString scritto = testo;
            if (serve > larga && serve > 0) {
                const double fattore = std::max(kRiduzioneMassima, larga / serve);
                const QFont piccolo = Carattere(
                    s, false, std::max(1, static_cast<int>(std::floor(s.pixelTesto * fattore))));
                p.setFont(piccolo);
                scritto = QFontMetricsF(piccolo).elidedText(testo, Qt::ElideRight, larga);
            }
            p.drawText(QRectF(area.left() + kMargine, y, larga, fm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, scritto);
            p.restore();
            y += fm.height();
        }
    }
    p.restore();
    return m;
}

QImage Immagine(const Vista& v, QSize dimensione, qreal dpr, const Stile& stile, Mappa* mappa) {
    QImage img(QSize(static_cast<int>(std::ceil(dimensione.width() * dpr)),
                     static_cast<int>(std::ceil(dimensione.height() * dpr))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(stile.sfondo);
    QPainter p(&img);
    const Mappa m = Disegna(p, v, QRectF(QPointF(0, 0), QSizeF(dimensione)), stile);
    if (mappa)
        *mappa = m;
    return img;
}

} // namespace velcaro::drawings::qt
