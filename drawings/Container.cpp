#include "drawings/Container.h"

#include "drawings/Layout.h"

#include <algorithm>
#include <string>
#include <utility>

namespace velcaro::drawings {

namespace {

using std::int64_t;

// The arrangement of one layer in plan: the grid and the strip drawn with it.
struct Strato {
    Mm lx = 0, ly = 0; // piece sides along A and B
    Mm px = 0, py = 0; // steps along A and B
    int64_t nx = 0, ny = 0;
    std::optional<Striscia> striscia;
    bool proposta = false; // the strip is only proposed

    Mm CampataX() const { return Campata(lx, px, nx); }
    Mm CampataY() const { return Campata(ly, py, ny); }
    int64_t PezziStriscia() const { return striscia ? std::max<int64_t>(striscia->pezzi, 0) : 0; }
};

// Heights of the container from the bottom, all in mm.
struct Altezze {
    Mm s = 0; // sheet thickness (0 without separators)
    bool fondo = false, testa = false;
    int64_t strati = 0;   // layers of the row
    Mm base = 0;          // bottom of the first layer
    Mm passo = 0;         // layer to layer
    Mm altezzaStrato = 0; // PezzoH
    Mm cimaStrati = 0;    // top of the last layer (no top sheet)
    int64_t ultimi = 0;   // top layers of another orientation
    Mm passoUltimi = 0;   // their step: sheet + piece - interpenetration
    Mm altezzaUltimo = 0; // their PezzoH
    Mm cima = 0;          // top of everything, top sheet included
    int64_t fogli = 0;    // sheets

    Mm BaseStrato(int64_t l) const { return base + l * passo; }
    Mm BaseUltimo(int64_t j) const { return cimaStrati + j * passoUltimi + s; }
    // The height the top layers take, each with the sheet beneath it.
    Mm SpazioUltimi() const {
        return ultimi > 0 ? (ultimi - 1) * passoUltimi + altezzaUltimo + s : 0;
    }
};

std::string ControllaRiga(const RigaSoluzione& r) {
    const Mm misure[] = {r.ContenitoreA, r.ContenitoreB, r.ContenitoreH, r.PezzoA,     r.PezzoB,
                         r.PezzoH,       r.CompenetraA,  r.CompenetraB,  r.CompenetraH};
    for (Mm m : misure)
        if (m < 0 || m > kMaxMisura)
            return "Disegno non disponibile: una misura del contenitore o del pezzo è negativa "
                   "o supera " +
                   std::to_string(kMaxMisura) + " mm.";
    for (Mm n : {r.QuantitaA, r.QuantitaB, r.QuantitaH})
        if (n < 0 || n > kMaxMisura)
            return "Disegno non disponibile: un numero di pezzi è negativo o troppo grande.";
    const auto passoValido = [](Mm lato, Mm c, Mm n) { return n <= 1 || lato - c > 0; };
    if (!passoValido(r.PezzoA, r.CompenetraA, r.QuantitaA) ||
        !passoValido(r.PezzoB, r.CompenetraB, r.QuantitaB) ||
        !passoValido(r.PezzoH, r.CompenetraH, r.QuantitaH))
        return "Disegno non disponibile: la Compenetrazione deve essere minore del lato del "
               "Pezzo.";
    return {};
}

std::string Controlla(const DatiContenitore& d) {
    const char* const kCompenetrazione =
        "Disegno non disponibile: la Compenetrazione deve essere minore del lato del Pezzo.";
    if (std::string a = ControllaRiga(d.riga); !a.empty())
        return a;
    if (d.strati && (*d.strati < 0 || *d.strati > kMaxMisura))
        return "Disegno non disponibile: il numero di strati è negativo o troppo grande.";
    const Mm s = d.tramezzi.considerati ? d.tramezzi.spessore : 0;
    if (s < 0 || s > kMaxMisura)
        return "Disegno non disponibile: lo spessore del Tramezzo è negativo o troppo grande.";
    // Layers one above the other need a pitch, also when the spin box asks for more of them
    // than the row holds.
    if (d.strati.value_or(d.riga.QuantitaH) > 1 && d.riga.PezzoH + s - d.riga.CompenetraH <= 0)
        return kCompenetrazione;
    if (d.ultimiStrati) {
        const UltimiStratiDisegno& u = *d.ultimiStrati;
        if (std::string a = ControllaRiga(u.riga); !a.empty())
            return a;
        if (u.strati < 0 || u.strati > kMaxMisura)
            return "Disegno non disponibile: il numero degli ultimi strati è negativo o troppo "
                   "grande.";
        if (u.strati > 1 && u.riga.PezzoH + s - u.riga.CompenetraH <= 0)
            return kCompenetrazione;
    }
    return {};
}

// Room left over along one axis, as the window works it out (C - P - (n - 1)(P - c)).
Mm SpazioPiano(Mm P, Mm C, Mm c, Mm n) {
    return C - P - (n - 1) * (P - c);
}

Strato StratoDi(const RigaSoluzione& r, bool conStriscia, bool proposta) {
    Strato s;
    s.lx = r.PezzoA;
    s.ly = r.PezzoB;
    s.px = r.PezzoA - r.CompenetraA;
    s.py = r.PezzoB - r.CompenetraB;
    s.nx = r.QuantitaA;
    s.ny = r.QuantitaB;
    if (conStriscia) {
        s.striscia = StrisciaRiempimento(r);
        s.proposta = proposta;
    }
    return s;
}

Altezze AltezzeDi(const DatiContenitore& d) {
    const RigaSoluzione& r = d.riga;
    Altezze a;
    const bool considerati = d.tramezzi.considerati;
    a.s = considerati ? d.tramezzi.spessore : 0;
    a.strati = d.strati.value_or(r.QuantitaH);
    // Without layers there is nothing to lay sheets on.
    a.fondo = considerati && d.tramezzi.fondo && a.strati > 0;
    a.testa = considerati && d.tramezzi.testa && a.strati > 0;
    a.base = a.fondo ? a.s : 0;
    a.passo = r.PezzoH + a.s - r.CompenetraH;
    a.altezzaStrato = r.PezzoH;
    a.cimaStrati = a.strati > 0 ? a.BaseStrato(a.strati - 1) + r.PezzoH : 0;
    if (considerati && a.strati > 0)
        a.fogli = (a.fondo ? 1 : 0) + (a.strati - 1) + (a.testa ? 1 : 0);
    a.cima = a.cimaStrati + (a.testa ? a.s : 0);
    if (d.ultimiStrati && d.ultimiStrati->strati > 0 && a.strati > 0) {
        const RigaSoluzione& u = d.ultimiStrati->riga;
        a.ultimi = d.ultimiStrati->strati;
        a.passoUltimi = u.PezzoH + a.s - u.CompenetraH;
        a.altezzaUltimo = u.PezzoH;
        // Each added layer with the sheet beneath it; the top sheet goes on the last one.
        a.cima = a.BaseUltimo(a.ultimi - 1) + u.PezzoH + (a.testa ? a.s : 0);
        if (considerati)
            a.fogli += a.ultimi;
    }
    return a;
}

// The pieces of one layer in plan, with its strip; `tipo` for the grid.
void PosaStrato(Vista& v, const Strato& s, Tipo tipo, Tipo tipoStriscia, const Rett& stanza) {
    Griglia(v, tipo, 0, 0, s.lx, s.ly, s.px, s.py, s.nx, s.ny, stanza, {});
    if (s.PezziStriscia() > 0) {
        const Striscia& t = *s.striscia;
        Griglia(v, tipoStriscia, t.x0, t.y0, t.latoX, t.latoY, t.passoX, t.passoY, t.colonne,
                t.righe, stanza, {t.ruotata, s.proposta});
    }
}

std::vector<Rett> BlocchiStrato(const Strato& s) {
    std::vector<Rett> b;
    if (s.nx > 0 && s.ny > 0)
        b.push_back({0, 0, s.CampataX(), s.CampataY()});
    if (s.PezziStriscia() > 0) {
        const Striscia& t = *s.striscia;
        b.push_back({t.x0, t.y0, Campata(t.latoX, t.passoX, t.colonne),
                     Campata(t.latoY, t.passoY, t.righe)});
    }
    return b;
}

// Dimension lines along one edge: the pieces' span, what a strip takes, what is left.
void QuoteAsse(Vista& v, Lato lato, Mm campata, std::optional<std::pair<Mm, Mm>> striscia,
               Mm totale) {
    std::vector<Mm> tagli{0};
    if (campata > 0)
        tagli.push_back(campata);
    if (striscia) {
        tagli.push_back(striscia->first);
        tagli.push_back(striscia->second);
    }
    tagli.push_back(totale);
    std::sort(tagli.begin(), tagli.end());
    tagli.erase(std::unique(tagli.begin(), tagli.end()), tagli.end());
    tagli.erase(
        std::remove_if(tagli.begin(), tagli.end(), [totale](Mm t) { return t < 0 || t > totale; }),
        tagli.end());
    if (tagli.size() > 2)
        for (std::size_t i = 0; i + 1 < tagli.size(); ++i)
            AggiungiQuota(v, lato, 0, tagli[i], tagli[i + 1]);
    AggiungiQuota(v, lato, tagli.size() > 2 ? 1 : 0, 0, totale);
}

std::string Tramezzi(const Altezze& a, bool considerati) {
    if (!considerati)
        return "Tramezzi: non considerati";
    std::string t = "Tramezzi da " + std::to_string(a.s) + " mm: " + std::to_string(a.fogli);
    std::vector<std::string> parti;
    if (a.fondo)
        parti.push_back("fondo");
    if (a.strati > 1)
        parti.push_back(std::to_string(a.strati - 1) + " tra gli strati");
    if (a.ultimi > 0)
        parti.push_back(std::to_string(a.ultimi) + " sotto gli ultimi strati");
    if (a.testa)
        parti.push_back("testa");
    if (!parti.empty()) {
        t += " (";
        for (std::size_t i = 0; i < parti.size(); ++i)
            t += (i ? ", " : "") + parti[i];
        t += ")";
    }
    return t;
}

std::string Pezzi(int64_t n) {
    return std::to_string(n) + (n == 1 ? " pezzo" : " pezzi");
}

Vista Avviso(std::string titolo, const std::string& avviso) {
    Vista v;
    v.titolo = std::move(titolo);
    v.avviso = avviso;
    return v;
}

// The walls around a room W x H (plan) or W wide on a floor (side view).
void Pareti(Vista& v, Mm W, Mm H, Mm esternoW, Mm esternoH, bool pianta) {
    const Mm extraW = esternoW - W;
    const Mm extraH = esternoH - H;
    const Mm sx = extraW > 0 ? extraW / 2 : 0, dx = extraW > 0 ? extraW - sx : 0;
    if (pianta) {
        const Mm sotto = extraH > 0 ? extraH / 2 : 0, sopra = extraH > 0 ? extraH - sotto : 0;
        const auto parete = [&v](Rett r) {
            if (!r.Vuoto())
                v.elementi.push_back({Tipo::Parete, r});
        };
        parete({-sx, -sotto, sx, H + sotto + sopra});
        parete({W, -sotto, dx, H + sotto + sopra});
        parete({0, -sotto, W, sotto});
        parete({0, H, W, sopra});
        return;
    }
    // From the side: the two walls and the floor; the container is open at the top.
    const Mm fondo = extraH > 0 ? extraH : 0;
    for (Rett r : {Rett{-sx, -fondo, sx, H + fondo}, Rett{W, -fondo, dx, H + fondo},
                   Rett{0, -fondo, W, fondo}})
        if (!r.Vuoto())
            v.elementi.push_back({Tipo::Parete, r});
}

Vista Pianta(const DatiContenitore& d, bool ultimo) {
    const RigaSoluzione& r = d.riga;
    Vista v;
    v.titolo = ultimo ? "Pianta degli ultimi strati" : "Pianta del contenitore (1 strato)";
    v.asseX = "A";
    v.asseY = "B";
    if (std::string a = Controlla(d); !a.empty())
        return Avviso(v.titolo, a);
    const Rett stanza{0, 0, r.ContenitoreA, r.ContenitoreB};
    v.contorno = stanza;
    if (d.esterne)
        Pareti(v, r.ContenitoreA, r.ContenitoreB, d.esterne->A, d.esterne->B, true);

    const bool conUltimi = ultimo && d.ultimiStrati && d.ultimiStrati->strati > 0;
    if (ultimo && !conUltimi) {
        v.didascalia.push_back("Nessuno strato aggiunto");
        v.elementi.push_back({Tipo::SpazioLibero, stanza});
        Chiudi(v);
        return v;
    }
    const RigaSoluzione& riga = conUltimi ? d.ultimiStrati->riga : r;
    const Strato s =
        StratoDi(riga, riga.riempita || (!conUltimi && d.mostraProposta), !riga.riempita);
    for (const Rett& libero : Complemento(stanza, BlocchiStrato(s)))
        v.elementi.push_back({Tipo::SpazioLibero, libero});
    PosaStrato(v, s, conUltimi ? Tipo::PezzoUltimoStrato : Tipo::Pezzo,
               conUltimi ? Tipo::PezzoUltimoStrato : Tipo::PezzoRiempimento, stanza);

    std::optional<std::pair<Mm, Mm>> lungoA, lungoB;
    if (s.PezziStriscia() > 0) {
        const Striscia& t = *s.striscia;
        const Rett b = BlocchiStrato(s).back();
        if (t.asse == Striscia::Asse::A)
            lungoA = std::make_pair(b.x, b.Destra());
        else
            lungoB = std::make_pair(b.y, b.Alto());
    }
    QuoteAsse(v, Lato::Sotto, s.CampataX(), lungoA, r.ContenitoreA);
    QuoteAsse(v, Lato::Sinistra, s.CampataY(), lungoB, r.ContenitoreB);

    const int64_t griglia = s.nx * s.ny;
    std::string conti = "Q.tà [A] " + std::to_string(s.nx) + " × Q.tà [B] " + std::to_string(s.ny) +
                        " = " + Pezzi(griglia);
    if (conUltimi)
        conti = "Soluzione " + std::to_string(riga.ID) + ": " + conti;
    v.didascalia.push_back(conti + " per strato");
    if (s.striscia && s.PezziStriscia() > 0) {
        const Striscia& t = *s.striscia;
        std::string riemp = std::string(s.proposta ? "Riempimento proposto" : "Riempimento") +
                            " lungo " + (t.asse == Striscia::Asse::A ? "A" : "B") + ": " +
                            std::to_string(t.n) + " × " + std::to_string(t.m) + " = " +
                            Pezzi(s.PezziStriscia()) +
                            (t.ruotata ? (s.PezziStriscia() == 1 ? " ruotato" : " ruotati") : "");
        if (!s.proposta)
            riemp += ", " + std::to_string(griglia + s.PezziStriscia()) + " per strato";
        v.didascalia.push_back(riemp);
    }
    v.didascalia.push_back("Pezzo " + std::to_string(riga.PezzoA) + " × " +
                           std::to_string(riga.PezzoB) + " mm (A × B), compenetrazione " +
                           std::to_string(riga.CompenetraA) + " / " +
                           std::to_string(riga.CompenetraB));
    if (conUltimi)
        v.didascalia.push_back(d.ultimiStrati->strati == 1
                                   ? std::string("1 strato aggiunto")
                                   : std::to_string(d.ultimiStrati->strati) + " strati aggiunti");
    Chiudi(v);
    return v;
}

Vista Fianco(const DatiContenitore& d, Striscia::Asse asse) {
    const RigaSoluzione& r = d.riga;
    const bool lungoA = asse == Striscia::Asse::A;
    Vista v;
    v.titolo = lungoA ? "Vista lungo A" : "Vista lungo B";
    v.asseX = lungoA ? "A" : "B";
    v.asseY = "H";
    if (std::string a = Controlla(d); !a.empty())
        return Avviso(v.titolo, a);
    const Mm W = lungoA ? r.ContenitoreA : r.ContenitoreB;
    const Rett stanza{0, 0, W, r.ContenitoreH};
    v.contorno = stanza;
    if (d.esterne)
        Pareti(v, W, r.ContenitoreH, lungoA ? d.esterne->A : d.esterne->B, d.esterne->H, false);

    const Altezze a = AltezzeDi(d);
    const Strato s = StratoDi(r, r.riempita || d.mostraProposta, !r.riempita);
    std::optional<Strato> su;
    if (a.ultimi > 0)
        su = StratoDi(d.ultimiStrati->riga, d.ultimiStrati->riga.riempita, false);

    // One layer's front row: the grid's first row or column, and the strip when it starts
    // on that face.
    struct Fila {
        Mm lato = 0, passo = 0;
        int64_t n = 0;
        Mm x0 = 0;
        Mm latoS = 0, passoS = 0;
        int64_t nS = 0;
        bool ruotata = false;
    };
    const auto filaDi = [lungoA](const Strato& st) {
        Fila f;
        f.lato = lungoA ? st.lx : st.ly;
        f.passo = lungoA ? st.px : st.py;
        f.n = (st.nx > 0 && st.ny > 0) ? (lungoA ? st.nx : st.ny) : 0;
        if (st.PezziStriscia() > 0) {
            const Striscia& t = *st.striscia;
            const bool sulFronte = lungoA ? t.y0 == 0 : t.x0 == 0;
            if (sulFronte) {
                f.x0 = lungoA ? t.x0 : t.y0;
                f.latoS = lungoA ? t.latoX : t.latoY;
                f.passoS = lungoA ? t.passoX : t.passoY;
                f.nS = lungoA ? t.colonne : t.righe;
                f.ruotata = t.ruotata;
            }
        }
        return f;
    };
    const Fila fila = filaDi(s);

    std::vector<Rett> blocchi;
    std::vector<Elemento> fogli;
    const auto foglio = [&](Mm y) {
        const Rett f{0, y, W, a.s};
        if (f.Vuoto())
            return;
        Elemento e{Tipo::Tramezzo, f};
        e.fuori = !stanza.Contiene(f);
        fogli.push_back(e);
        blocchi.push_back(f);
    };
    // Blocks for the free room: consecutive layers with the same span make one block.
    const auto bloccoStrato = [&](Mm x, Mm y, Mm w, Mm h) {
        if (w <= 0 || h <= 0)
            return;
        if (!blocchi.empty()) {
            Rett& ultimo = blocchi.back();
            if (ultimo.x == x && ultimo.w == w && y >= ultimo.y && y <= ultimo.Alto()) {
                ultimo.h = std::max(ultimo.Alto(), y + h) - ultimo.y;
                return;
            }
        }
        blocchi.push_back({x, y, w, h});
    };

    if (a.fondo)
        foglio(0);
    for (int64_t l = 0; l < a.strati; ++l) {
        const Mm y = a.BaseStrato(l);
        bloccoStrato(0, y, Campata(fila.lato, fila.passo, fila.n), a.altezzaStrato);
        if (l + 1 < a.strati && a.s > 0)
            foglio(y + a.altezzaStrato);
    }
    if (fila.nS > 0)
        for (int64_t l = 0; l < a.strati; ++l)
            bloccoStrato(fila.x0, a.BaseStrato(l), Campata(fila.latoS, fila.passoS, fila.nS),
                         a.altezzaStrato);
    std::optional<Fila> filaSu;
    if (su) {
        filaSu = filaDi(*su);
        for (int64_t j = 0; j < a.ultimi; ++j) {
            if (a.s > 0)
                foglio(a.cimaStrati + j * a.passoUltimi);
            bloccoStrato(0, a.BaseUltimo(j), Campata(filaSu->lato, filaSu->passo, filaSu->n),
                         a.altezzaUltimo);
        }
        if (filaSu->nS > 0)
            for (int64_t j = 0; j < a.ultimi; ++j)
                bloccoStrato(filaSu->x0, a.BaseUltimo(j),
                             Campata(filaSu->latoS, filaSu->passoS, filaSu->nS), a.altezzaUltimo);
    }
    if (a.testa)
        foglio(a.cima - a.s);

    for (const Rett& libero : Complemento(stanza, blocchi))
        v.elementi.push_back({Tipo::SpazioLibero, libero});
    v.elementi.insert(v.elementi.end(), fogli.begin(), fogli.end());

    // The layers: each a row of pieces that nest along the axis, and along the height
    // (without separators) with the layer below.
    const auto posaStrati = [&](const Fila& f, Tipo tipo, Tipo tipoStriscia, int64_t strati,
                                Mm base, Mm passo, Mm altezza, bool proposta) {
        if (strati <= 0)
            return;
        Griglia(v, tipo, 0, base, f.lato, altezza, f.passo, passo, f.n, strati, stanza, {});
        if (f.nS > 0)
            Griglia(v, tipoStriscia, f.x0, base, f.latoS, altezza, f.passoS, passo, f.nS, strati,
                    stanza, {f.ruotata, proposta});
    };
    // Layers separated by sheets do not nest: lay them one by one so that a sheet lies
    // between every two.
    if (a.s > 0) {
        for (int64_t l = 0; l < a.strati; ++l)
            posaStrati(fila, Tipo::Pezzo, Tipo::PezzoRiempimento, 1, a.BaseStrato(l), a.passo,
                       a.altezzaStrato, s.proposta);
        if (filaSu)
            for (int64_t j = 0; j < a.ultimi; ++j)
                posaStrati(*filaSu, Tipo::PezzoUltimoStrato, Tipo::PezzoUltimoStrato, 1,
                           a.BaseUltimo(j), a.passoUltimi, a.altezzaUltimo, false);
    } else {
        posaStrati(fila, Tipo::Pezzo, Tipo::PezzoRiempimento, a.strati, a.base, a.passo,
                   a.altezzaStrato, s.proposta);
        if (filaSu)
            posaStrati(*filaSu, Tipo::PezzoUltimoStrato, Tipo::PezzoUltimoStrato, a.ultimi,
                       a.BaseUltimo(0), a.passoUltimi, a.altezzaUltimo, false);
    }

    // Dimension lines: along the axis as in plan; up the height the layers, the top layers
    // and the height left over.
    std::optional<std::pair<Mm, Mm>> striscia;
    if (fila.nS > 0)
        striscia = std::make_pair(fila.x0, fila.x0 + Campata(fila.latoS, fila.passoS, fila.nS));
    QuoteAsse(v, Lato::Sotto, Campata(fila.lato, fila.passo, fila.n), striscia, W);
    // Without top layers the layers' part ends over the top sheet, where the height left
    // over starts; with them, the part the added layers take is the last-layer window's
    // "Spazio Occ." (each with its sheet), the top sheet above it.
    std::vector<Mm> tagli{0};
    if (a.strati > 0)
        tagli.push_back(a.ultimi > 0 ? a.cimaStrati : a.cima);
    if (a.ultimi > 0) {
        tagli.push_back(a.cimaStrati + a.SpazioUltimi());
        tagli.push_back(a.cima);
    }
    tagli.push_back(r.ContenitoreH);
    std::sort(tagli.begin(), tagli.end());
    tagli.erase(std::unique(tagli.begin(), tagli.end()), tagli.end());
    if (tagli.size() > 2)
        for (std::size_t i = 0; i + 1 < tagli.size(); ++i)
            AggiungiQuota(v, Lato::Sinistra, 0, tagli[i], tagli[i + 1]);
    AggiungiQuota(v, Lato::Sinistra, tagli.size() > 2 ? 1 : 0, 0, r.ContenitoreH);
    if (a.strati > 0)
        AggiungiQuota(v, Lato::Destra, 0, a.base, a.base + a.altezzaStrato);

    const int64_t perStrato = fila.n + fila.nS;
    std::string conti =
        "N° Strati " + std::to_string(a.strati) + " × " + Pezzi(perStrato) + " lungo " + v.asseX;
    if (fila.nS > 0)
        conti += " (" + Pezzi(fila.nS) + " di riempimento" + (s.proposta ? ", proposto" : "") + ")";
    v.didascalia.push_back(conti);
    if (filaSu)
        v.didascalia.push_back("Ultimi strati: " + std::to_string(a.ultimi) + " × " +
                               Pezzi(filaSu->n + filaSu->nS) + " (soluzione " +
                               std::to_string(d.ultimiStrati->riga.ID) + "), " +
                               std::to_string(a.SpazioUltimi()) + " mm");
    v.didascalia.push_back(Tramezzi(a, d.tramezzi.considerati));
    v.didascalia.push_back("Vuoto [H] " + std::to_string(r.ContenitoreH - a.cima) + " mm");
    Chiudi(v);
    return v;
}

} // namespace

std::optional<Striscia> StrisciaRiempimento(const RigaSoluzione& r) {
    const Mm PA = r.PezzoA, PB = r.PezzoB, cA = r.CompenetraA, cB = r.CompenetraB;
    const Mm passoA = PA - cA, passoB = PB - cB;
    if (passoA <= 0 || passoB <= 0)
        return std::nullopt;
    const Mm dA = SpazioPiano(PA, r.ContenitoreA, cA, r.QuantitaA);
    const Mm dB = SpazioPiano(PB, r.ContenitoreB, cB, r.QuantitaB);
    // Pieces of side `lato` (each further one taking `passo`) in `spazio`, as the window
    // counts them: none when the side is longer than the room.
    const auto quanti = [](Mm spazio, Mm lato, Mm passo) {
        return spazio < lato ? Mm{0} : (spazio - lato) / passo + 1;
    };

    std::optional<Striscia> scelta;
    const auto prova = [&](Striscia::Asse asse, bool ruotata, Mm latoX, Mm latoY, Mm passoX,
                           Mm passoY, Mm n, Mm m) {
        Striscia s;
        s.asse = asse;
        s.ruotata = ruotata;
        s.n = static_cast<std::int32_t>(n);
        s.m = static_cast<std::int32_t>(m);
        s.pezzi = n * m;
        s.latoX = latoX;
        s.latoY = latoY;
        s.passoX = passoX;
        s.passoY = passoY;
        if (asse == Striscia::Asse::A) {
            s.x0 = r.ContenitoreA - dA;
            s.colonne = n;
            s.righe = m;
        } else {
            s.y0 = r.ContenitoreB - dB;
            s.colonne = m;
            s.righe = n;
        }
        scelta = s;
    };
    if (PA < dA)
        prova(Striscia::Asse::A, false, PA, PB, passoA, passoB, quanti(dA, PA, passoA),
              quanti(r.ContenitoreB, PB, passoB));
    if (PB < dA)
        prova(Striscia::Asse::A, true, PB, PA, passoB, passoA, quanti(dA, PB, passoB),
              quanti(r.ContenitoreB, PA, passoA));
    if (PA < dB)
        prova(Striscia::Asse::B, true, PB, PA, passoB, passoA, quanti(dB, PA, passoA),
              quanti(r.ContenitoreA, PB, passoB));
    if (PB < dB)
        prova(Striscia::Asse::B, false, PA, PB, passoA, passoB, quanti(dB, PB, passoB),
              quanti(r.ContenitoreA, PA, passoA));
    return scelta;
}

FigureContenitore Figure(const DatiContenitore& d) {
    FigureContenitore f;
    if (!Controlla(d).empty())
        return f;
    const RigaSoluzione& r = d.riga;
    const Altezze a = AltezzeDi(d);
    const Strato s = StratoDi(r, r.riempita || d.mostraProposta, !r.riempita);
    f.strati = static_cast<std::int32_t>(a.strati);
    f.pezziGriglia = int64_t{r.QuantitaA} * r.QuantitaB;
    f.pezziRiempimento = s.PezziStriscia();
    f.tramezzi = a.fogli;
    f.spazioA = SpazioPiano(r.PezzoA, r.ContenitoreA, r.CompenetraA, r.QuantitaA);
    f.spazioB = SpazioPiano(r.PezzoB, r.ContenitoreB, r.CompenetraB, r.QuantitaB);
    // As the window: the end sheets and one sheet between every two layers.
    const int64_t E =
        (d.tramezzi.considerati ? (d.tramezzi.fondo ? 1 : 0) + (d.tramezzi.testa ? 1 : 0) : 0);
    f.spazioH = r.ContenitoreH - E * a.s - r.PezzoH - (a.strati - 1) * a.passo;
    f.pezziTotali = (f.pezziGriglia + (r.riempita ? f.pezziRiempimento : 0)) * a.strati;
    if (a.ultimi > 0) {
        const Strato u = StratoDi(d.ultimiStrati->riga, d.ultimiStrati->riga.riempita, false);
        f.ultimiStrati = static_cast<std::int32_t>(a.ultimi);
        f.pezziUltimoStrato = u.nx * u.ny + u.PezziStriscia();
        f.spazioUltimiStrati = a.SpazioUltimi();
        f.pezziTotali += f.pezziUltimoStrato * a.ultimi;
    }
    f.spazioLiberoH = r.ContenitoreH - a.cima;
    return f;
}

Vista PiantaContenitore(const DatiContenitore& d) {
    return Pianta(d, false);
}

Vista PiantaUltimoStrato(const DatiContenitore& d) {
    return Pianta(d, true);
}

Vista FiancoContenitoreA(const DatiContenitore& d) {
    return Fianco(d, Striscia::Asse::A);
}

Vista FiancoContenitoreB(const DatiContenitore& d) {
    return Fianco(d, Striscia::Asse::B);
}

VisteContenitore DisegnaContenitore(const DatiContenitore& d) {
    return {PiantaContenitore(d), FiancoContenitoreA(d), FiancoContenitoreB(d)};
}

} // namespace velcaro::drawings
