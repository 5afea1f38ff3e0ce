#include "drawings/Layout.h"

#include <algorithm>
#include <string>
#include <utility>

namespace velcaro::drawings {

void Griglia(Vista& v, Tipo tipo, Mm x0, Mm y0, Mm lx, Mm ly, Mm px, Mm py, std::int64_t nx,
             std::int64_t ny, const Rett& stanza, Segni segni) {
    if (nx <= 0 || ny <= 0 || lx <= 0 || ly <= 0)
        return;
    const Mm campataX = Campata(lx, px, nx);
    const Mm campataY = Campata(ly, py, ny);
    const auto elemento = [&](Rett r, std::int64_t quanti) {
        Elemento e;
        e.tipo = tipo;
        e.r = r;
        e.quanti = quanti;
        e.ruotato = segni.ruotato;
        e.proposto = segni.proposto;
        e.fuori = !stanza.Contiene(r);
        return e;
    };
    // nx and ny are at most kMaxMisura each, so their product fits.
    const std::int64_t pezzi = nx * ny;
    if (static_cast<std::int64_t>(v.elementi.size()) + pezzi > kMaxElementi) {
        v.ridotta = true;
        v.elementi.push_back(elemento({x0, y0, campataX, campataY}, pezzi));
        return;
    }
    v.elementi.reserve(v.elementi.size() + static_cast<std::size_t>(pezzi + nx + ny));
    for (std::int64_t j = 0; j < ny; ++j)
        for (std::int64_t i = 0; i < nx; ++i)
            v.elementi.push_back(elemento({x0 + i * px, y0 + j * py, lx, ly}, 1));
    Elemento banda;
    banda.tipo = Tipo::Compenetrazione;
    banda.quanti = 0;
    if (px < lx)
        for (std::int64_t i = 1; i < nx; ++i) {
            banda.r = {x0 + i * px, y0, lx - px, campataY};
            v.elementi.push_back(banda);
        }
    if (py < ly)
        for (std::int64_t j = 1; j < ny; ++j) {
            banda.r = {x0, y0 + j * py, campataX, ly - py};
            v.elementi.push_back(banda);
        }
}

void AggiungiQuota(Vista& v, Lato lato, int livello, Mm da, Mm a, std::string testo) {
    if (a <= da)
        return;
    if (testo.empty())
        testo = std::to_string(a - da);
    v.quote.push_back({lato, livello, da, a, std::move(testo)});
}

void Chiudi(Vista& v) {
    Mm x0 = v.contorno.x, y0 = v.contorno.y;
    Mm x1 = v.contorno.Destra(), y1 = v.contorno.Alto();
    for (const Elemento& e : v.elementi) {
        x0 = std::min(x0, e.r.x);
        y0 = std::min(y0, e.r.y);
        x1 = std::max(x1, e.r.Destra());
        y1 = std::max(y1, e.r.Alto());
    }
    v.ambito = {x0, y0, x1 - x0, y1 - y0};
}

} // namespace velcaro::drawings
