#include "drawings/Drawing.h"

#include <algorithm>
#include <map>
#include <utility>

namespace velcaro::drawings {

Rett Intersezione(const Rett& a, const Rett& b) {
    const Mm x0 = std::max(a.x, b.x);
    const Mm y0 = std::max(a.y, b.y);
    const Mm x1 = std::min(a.Destra(), b.Destra());
    const Mm y1 = std::min(a.Alto(), b.Alto());
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

const char* NomeTipo(Tipo t) {
    switch (t) {
    case Tipo::Pezzo:
        return "Pezzo";
    case Tipo::PezzoRiempimento:
        return "Pezzo di riempimento";
    case Tipo::PezzoUltimoStrato:
        return "Pezzo degli ultimi strati";
    case Tipo::Tramezzo:
        return "Tramezzo";
    case Tipo::Parete:
        return "Parete";
    case Tipo::SpazioLibero:
        return "Spazio libero";
    case Tipo::Compenetrazione:
        return "Compenetrazione";
    case Tipo::Pallet:
        return "Pallet";
    case Tipo::Contenitore:
        return "Contenitore";
    case Tipo::Luce:
        return "Luce di manovra";
    }
    return "";
}

std::size_t Conta(const Vista& v, Tipo t) {
    return static_cast<std::size_t>(std::count_if(v.elementi.begin(), v.elementi.end(),
                                                  [t](const Elemento& e) { return e.tipo == t; }));
}

std::int64_t Quanti(const Vista& v, Tipo t) {
    std::int64_t n = 0;
    for (const Elemento& e : v.elementi)
        if (e.tipo == t)
            n += e.quanti;
    return n;
}

std::vector<Rett> Complemento(const Rett& ambito, const std::vector<Rett>& occupati) {
    if (ambito.Vuoto())
        return {};
    // The edges that fall inside the room cut it into a grid of cells.
    std::vector<Mm> xs{ambito.x, ambito.Destra()};
    std::vector<Mm> ys{ambito.y, ambito.Alto()};
    std::vector<Rett> dentro;
    dentro.reserve(occupati.size());
    for (const Rett& o : occupati) {
        const Rett r = Intersezione(o, ambito);
        if (r.Vuoto())
            continue;
        dentro.push_back(r);
        xs.push_back(r.x);
        xs.push_back(r.Destra());
        ys.push_back(r.y);
        ys.push_back(r.Alto());
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const std::size_t nx = xs.size() - 1;
    const std::size_t ny = ys.size() - 1;
    const auto indice = [](const std::vector<Mm>& v, Mm valore) {
        return static_cast<std::size_t>(std::lower_bound(v.begin(), v.end(), valore) - v.begin());
    };

    // Coverage by a two-dimensional difference table: each block adds 1 to its cells.
    std::vector<int> copertura((nx + 1) * (ny + 1), 0);
    const auto cella = [nx](std::size_t i, std::size_t j) -> std::size_t {
        return j * (nx + 1) + i;
    };
    for (const Rett& r : dentro) {
        const std::size_t i0 = indice(xs, r.x), i1 = indice(xs, r.Destra());
        const std::size_t j0 = indice(ys, r.y), j1 = indice(ys, r.Alto());
        ++copertura[cella(i0, j0)];
        --copertura[cella(i1, j0)];
        --copertura[cella(i0, j1)];
        ++copertura[cella(i1, j1)];
    }
    for (std::size_t j = 0; j <= ny; ++j)
        for (std::size_t i = 1; i <= nx; ++i)
            copertura[cella(i, j)] += copertura[cella(i - 1, j)];
    for (std::size_t j = 1; j <= ny; ++j)
        for (std::size_t i = 0; i <= nx; ++i)
            copertura[cella(i, j)] += copertura[cella(i, j - 1)];

    // Runs of free cells row by row; a run that repeats the one below grows it upwards.
    std::vector<Rett> liberi;
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> aperti; // run -> index in liberi
    for (std::size_t j = 0; j < ny; ++j) {
        std::map<std::pair<std::size_t, std::size_t>, std::size_t> riga;
        std::size_t i = 0;
        while (i < nx) {
            if (copertura[cella(i, j)] != 0) {
                ++i;
                continue;
            }
            const std::size_t inizio = i;
            while (i < nx && copertura[cella(i, j)] == 0)
                ++i;
            const auto chiave = std::make_pair(inizio, i);
            if (auto it = aperti.find(chiave); it != aperti.end()) {
                liberi[it->second].h = ys[j + 1] - liberi[it->second].y;
                riga[chiave] = it->second;
            } else {
                liberi.push_back({xs[inizio], ys[j], xs[i] - xs[inizio], ys[j + 1] - ys[j]});
                riga[chiave] = liberi.size() - 1;
            }
        }
        aperti = std::move(riga);
    }
    return liberi;
}

} // namespace velcaro::drawings
