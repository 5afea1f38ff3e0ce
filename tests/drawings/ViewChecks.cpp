#include "ViewChecks.h"

#include <algorithm>
#include <sstream>

namespace velcaro::drawings::prova {

namespace {

std::string Descrivi(const Elemento& e) {
    std::ostringstream o;
    o << NomeTipo(e.tipo) << " [" << e.r.x << ", " << e.r.y << ", " << e.r.w << " x " << e.r.h
      << "]";
    return o.str();
}

} // namespace

std::vector<Elemento> DiTipo(const Vista& v, std::initializer_list<Tipo> tipi) {
    std::vector<Elemento> out;
    for (const Elemento& e : v.elementi)
        if (std::find(tipi.begin(), tipi.end(), e.tipo) != tipi.end())
            out.push_back(e);
    return out;
}

::testing::AssertionResult VistaCoerente(const Vista& v, std::initializer_list<Tipo> tipi,
                                         bool ammettiFuori) {
    if (!v.avviso.empty())
        return ::testing::AssertionFailure() << "avviso: " << v.avviso;
    std::vector<Elemento> pieni = DiTipo(v, tipi);
    for (const Elemento& e : DiTipo(v, {Tipo::Tramezzo}))
        pieni.push_back(e);
    const std::vector<Elemento> bande = DiTipo(v, {Tipo::Compenetrazione});
    const std::vector<Elemento> liberi = DiTipo(v, {Tipo::SpazioLibero});

    for (const Elemento& e : pieni) {
        if (e.r.Vuoto())
            return ::testing::AssertionFailure() << "empty " << Descrivi(e);
        const bool dentro = v.contorno.Contiene(e.r);
        if (!dentro && !(ammettiFuori && e.fuori))
            return ::testing::AssertionFailure() << Descrivi(e) << " outside the room";
        if (e.fuori && dentro && e.tipo != Tipo::Contenitore && e.tipo != Tipo::Pallet)
            return ::testing::AssertionFailure() << Descrivi(e) << " marked outside but inside";
        if (!v.ambito.Contiene(e.r))
            return ::testing::AssertionFailure() << Descrivi(e) << " beyond the ambito";
    }
    // Sweep along x: only neighbours can overlap.
    std::vector<Elemento> ordinati = pieni;
    std::sort(ordinati.begin(), ordinati.end(),
              [](const Elemento& a, const Elemento& b) { return a.r.x < b.r.x; });
    for (std::size_t i = 0; i < ordinati.size(); ++i)
        for (std::size_t j = i + 1; j < ordinati.size() && ordinati[j].r.x < ordinati[i].r.Destra();
             ++j) {
            const Rett comune = Intersezione(ordinati[i].r, ordinati[j].r);
            if (comune.Vuoto())
                continue;
            const bool segnata = std::any_of(bande.begin(), bande.end(), [&](const Elemento& b) {
                return b.r.Contiene(comune);
            });
            if (!segnata)
                return ::testing::AssertionFailure()
                       << Descrivi(ordinati[i]) << " overlaps " << Descrivi(ordinati[j]);
        }
    for (std::size_t i = 0; i < liberi.size(); ++i) {
        if (!v.contorno.Contiene(liberi[i].r))
            return ::testing::AssertionFailure() << Descrivi(liberi[i]) << " outside the room";
        for (std::size_t j = i + 1; j < liberi.size(); ++j)
            if (!Intersezione(liberi[i].r, liberi[j].r).Vuoto())
                return ::testing::AssertionFailure()
                       << Descrivi(liberi[i]) << " overlaps " << Descrivi(liberi[j]);
        for (const Elemento& e : pieni)
            if (!Intersezione(liberi[i].r, e.r).Vuoto())
                return ::testing::AssertionFailure()
                       << Descrivi(liberi[i]) << " overlaps " << Descrivi(e);
    }
    return ::testing::AssertionSuccess();
}

} // namespace velcaro::drawings::prova
