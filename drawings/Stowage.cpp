#include "drawings/Stowage.h"

#include "drawings/Layout.h"

#include <algorithm>
#include <string>
#include <utility>

namespace velcaro::drawings {

namespace {

using std::int64_t;

// Bases with more placements than this get no free-room rectangles (the room stays the
// view's background): the free room is cut on the placements' edges.
constexpr std::size_t kMaxBlocchiLiberi = 400;

std::string ControllaMisure(std::initializer_list<Mm> misure) {
    for (Mm m : misure)
        if (m < 0 || m > kMaxMisura)
            return "Disegno non disponibile: una misura è negativa o supera " +
                   std::to_string(kMaxMisura) + " mm.";
    return {};
}

std::string ControllaDisposizione(const Disposizione& p) {
    if (std::string a = ControllaMisure(
            {p.lunghezzaBase, p.larghezzaBase, p.unitaLungoLunghezza, p.unitaLungoLarghezza});
        !a.empty())
        return a;
    if (static_cast<int64_t>(p.pose.size()) > kMaxElementi)
        return "Disegno non disponibile: troppe unità da disegnare.";
    for (const Posa& q : p.pose)
        if (std::string a = ControllaMisure({q.lungoLunghezza, q.lungoLarghezza});
            !a.empty() || q.x < -kMaxMisura || q.x > kMaxMisura || q.y < -kMaxMisura ||
            q.y > kMaxMisura)
            return a.empty() ? "Disegno non disponibile: una posizione è fuori misura." : a;
    return {};
}

Vista Avviso(std::string titolo, std::string avviso) {
    Vista v;
    v.titolo = std::move(titolo);
    v.avviso = std::move(avviso);
    return v;
}

// The units of a base in plan, the free room around them (unless the base itself shows
// there, as a pallet's deck does), the dimension lines.
void Piano(Vista& v, const Disposizione& p, Tipo tipo, std::int32_t numero, bool spazioLibero) {
    const Rett base{0, 0, p.lunghezzaBase, p.larghezzaBase};
    v.contorno = base;
    const std::vector<Posa> pose = p.Pose();
    std::vector<Rett> blocchi;
    if (p.pose.empty()) {
        if (p.PerPiano() > 0)
            blocchi.push_back({0, 0, p.PerLunghezza() * p.unitaLungoLunghezza,
                               p.PerLarghezza() * p.unitaLungoLarghezza});
    } else if (pose.size() <= kMaxBlocchiLiberi) {
        for (const Posa& q : pose)
            blocchi.push_back({q.x, q.y, q.lungoLunghezza, q.lungoLarghezza});
    }
    if (spazioLibero && (p.pose.empty() || pose.size() <= kMaxBlocchiLiberi))
        for (const Rett& libero : Complemento(base, blocchi))
            v.elementi.push_back({Tipo::SpazioLibero, libero});
    const std::size_t primo = v.elementi.size();
    if (p.pose.empty()) {
        Griglia(v, tipo, 0, 0, p.unitaLungoLunghezza, p.unitaLungoLarghezza, p.unitaLungoLunghezza,
                p.unitaLungoLarghezza, p.PerLunghezza(), p.PerLarghezza(), base, {});
    } else {
        for (const Posa& q : pose) {
            Elemento e;
            e.tipo = tipo;
            e.r = {q.x, q.y, q.lungoLunghezza, q.lungoLarghezza};
            e.fuori = !base.Contiene(e.r);
            v.elementi.push_back(e);
        }
    }
    for (std::size_t i = primo; i < v.elementi.size(); ++i)
        if (v.elementi[i].tipo == tipo)
            v.elementi[i].numero = numero;

    const auto quote = [&v](Lato lato, Mm campata, Mm totale) {
        if (campata > 0 && campata < totale) {
            AggiungiQuota(v, lato, 0, 0, campata);
            AggiungiQuota(v, lato, 0, campata, totale);
            AggiungiQuota(v, lato, 1, 0, totale);
        } else {
            AggiungiQuota(v, lato, 0, 0, totale);
        }
    };
    Mm campataL = 0, campataW = 0;
    for (const Posa& q : pose) {
        campataL = std::max(campataL, q.x + q.lungoLunghezza);
        campataW = std::max(campataW, q.y + q.lungoLarghezza);
    }
    quote(Lato::Sotto, campataL, p.lunghezzaBase);
    quote(Lato::Sinistra, campataW, p.larghezzaBase);
}

// The units that show from the side: the front row along the length (y = 0) or the
// first column along the width (x = 0), as (position, width) along the view's axis.
std::vector<std::pair<Mm, Mm>> Fronte(const Disposizione& p, bool lungoLunghezza) {
    std::vector<std::pair<Mm, Mm>> fila;
    if (p.pose.empty()) {
        const int64_t n = lungoLunghezza ? p.PerLunghezza() : p.PerLarghezza();
        const Mm lato = lungoLunghezza ? p.unitaLungoLunghezza : p.unitaLungoLarghezza;
        if (p.PerPiano() > 0)
            for (int64_t i = 0; i < n && i < kMaxElementi; ++i)
                fila.emplace_back(i * lato, lato);
        return fila;
    }
    for (const Posa& q : p.pose)
        if ((lungoLunghezza ? q.y : q.x) == 0)
            fila.emplace_back(lungoLunghezza ? q.x : q.y,
                              lungoLunghezza ? q.lungoLunghezza : q.lungoLarghezza);
    std::sort(fila.begin(), fila.end());
    return fila;
}

std::string Unita(bool pallet, int64_t n) {
    if (pallet)
        return "pallet";
    return n == 1 ? "contenitore" : "contenitori";
}

} // namespace

int64_t Disposizione::PerLunghezza() const {
    return unitaLungoLunghezza > 0 && lunghezzaBase >= 0 ? lunghezzaBase / unitaLungoLunghezza : 0;
}

int64_t Disposizione::PerLarghezza() const {
    return unitaLungoLarghezza > 0 && larghezzaBase >= 0 ? larghezzaBase / unitaLungoLarghezza : 0;
}

int64_t Disposizione::PerPiano() const {
    if (!pose.empty())
        return static_cast<int64_t>(pose.size());
    return PerLunghezza() * PerLarghezza();
}

std::vector<Posa> Disposizione::Pose() const {
    if (!pose.empty())
        return pose;
    std::vector<Posa> griglia;
    const int64_t n = PerPiano();
    if (n <= 0 || n > kMaxElementi)
        return griglia;
    griglia.reserve(static_cast<std::size_t>(n));
    for (int64_t j = 0; j < PerLarghezza(); ++j)
        for (int64_t i = 0; i < PerLunghezza(); ++i)
            griglia.push_back({i * unitaLungoLunghezza, j * unitaLungoLarghezza,
                               unitaLungoLunghezza, unitaLungoLarghezza});
    return griglia;
}

std::optional<Disposizione> DaDislocazione(Mm p1, Mm p2, Mm o1, Mm o2, Mm lunghezzaBase,
                                           Mm larghezzaBase) {
    Disposizione d;
    d.lunghezzaBase = lunghezzaBase;
    d.larghezzaBase = larghezzaBase;
    if (o1 == lunghezzaBase && o2 == larghezzaBase) {
        d.unitaLungoLunghezza = p1;
        d.unitaLungoLarghezza = p2;
    } else if (o1 == larghezzaBase && o2 == lunghezzaBase) {
        d.unitaLungoLunghezza = p2;
        d.unitaLungoLarghezza = p1;
    } else {
        return std::nullopt;
    }
    return d;
}

int64_t StratiPallet(const DatiPallet& d) {
    const Mm sopra = d.altezzaCarico - d.altezzaPallet;
    if (d.altezzaContenitore <= 0 || sopra <= 0)
        return 0;
    return sopra / d.altezzaContenitore;
}

Vista PiantaPallet(const DatiPallet& d) {
    Vista v;
    v.titolo = "Pianta del pallet (1 piano)";
    v.asseX = "Lunghezza";
    v.asseY = "Larghezza";
    if (std::string a = ControllaDisposizione(d.piano); !a.empty())
        return Avviso(v.titolo, a);
    // The deck under the containers, then the containers of one layer.
    v.elementi.push_back({Tipo::Pallet, {0, 0, d.piano.lunghezzaBase, d.piano.larghezzaBase}});
    Piano(v, d.piano, Tipo::Contenitore, 0, false);
    const int64_t n = d.piano.PerPiano();
    if (d.piano.pose.empty())
        v.didascalia.push_back("N° Colli/Piano " + std::to_string(d.piano.PerLunghezza()) + " × " +
                               std::to_string(d.piano.PerLarghezza()) + " = " + std::to_string(n));
    else
        v.didascalia.push_back("N° Colli/Piano " + std::to_string(n));
    v.didascalia.push_back("Pallet " + std::to_string(d.piano.lunghezzaBase) + " × " +
                           std::to_string(d.piano.larghezzaBase) + " mm, contenitore " +
                           std::to_string(d.piano.unitaLungoLunghezza) + " × " +
                           std::to_string(d.piano.unitaLungoLarghezza) + " mm");
    Chiudi(v);
    return v;
}

Vista FiancoPallet(const DatiPallet& d, bool lungoLunghezza) {
    Vista v;
    v.titolo =
        lungoLunghezza ? "Pallet: vista lungo la lunghezza" : "Pallet: vista lungo la larghezza";
    v.asseX = lungoLunghezza ? "Lunghezza" : "Larghezza";
    v.asseY = "H";
    if (std::string a = ControllaDisposizione(d.piano); !a.empty())
        return Avviso(v.titolo, a);
    if (std::string a = ControllaMisure(
            {d.altezzaPallet, d.altezzaContenitore, d.altezzaCarico, d.altezzaMezzo});
        !a.empty())
        return Avviso(v.titolo, a);
    const Mm W = lungoLunghezza ? d.piano.lunghezzaBase : d.piano.larghezzaBase;
    const int64_t strati = StratiPallet(d);
    const Mm carico = d.altezzaPallet + strati * d.altezzaContenitore;
    const bool conMezzo = d.altezzaMezzo > 0;
    const Mm tetto = conMezzo ? d.altezzaMezzo : std::max(d.altezzaCarico, carico);
    // The loaded pallet may reach the roof less the clearance.
    const Mm massima = conMezzo ? d.altezzaMezzo - kLuceCarrellista : tetto;
    v.contorno = {0, 0, W, tetto};
    const Rett permesso{0, 0, W, std::max<Mm>(massima, 0)};

    const auto fila = Fronte(d.piano, lungoLunghezza);
    std::vector<Rett> blocchi{{0, 0, W, d.altezzaPallet}};
    Mm campata = 0;
    for (const auto& [x, w] : fila)
        campata = std::max(campata, x + w);
    if (strati > 0 && campata > 0)
        blocchi.push_back({0, d.altezzaPallet, campata, strati * d.altezzaContenitore});
    const Rett libero{0, 0, W, std::max<Mm>(massima, 0)};
    for (const Rett& r : Complemento(libero, blocchi))
        v.elementi.push_back({Tipo::SpazioLibero, r});
    if (conMezzo) {
        const Mm sotto = std::max<Mm>(massima, 0);
        const Rett luce{0, sotto, W, d.altezzaMezzo - sotto};
        v.elementi.push_back({Tipo::Luce, luce});
        v.scritte.push_back({luce, "luce " + std::to_string(luce.h) + " mm"});
    }
    if (d.altezzaPallet > 0)
        v.elementi.push_back({Tipo::Pallet, {0, 0, W, d.altezzaPallet}});
    if (strati > 0)
        for (const auto& [x, w] : fila)
            Griglia(v, Tipo::Contenitore, x, d.altezzaPallet, w, d.altezzaContenitore, w,
                    d.altezzaContenitore, 1, strati, permesso, {});

    AggiungiQuota(v, Lato::Sotto, 0, 0, W);
    // Up the left: pallet, containers, room up to the highest load, clearance.
    std::vector<Mm> tagli{0, d.altezzaPallet, carico};
    if (conMezzo) {
        tagli.push_back(std::max<Mm>(massima, 0));
        tagli.push_back(d.altezzaMezzo);
    }
    std::sort(tagli.begin(), tagli.end());
    tagli.erase(std::unique(tagli.begin(), tagli.end()), tagli.end());
    for (std::size_t i = 0; i + 1 < tagli.size(); ++i) {
        std::string testo;
        if (conMezzo && tagli[i] == massima && tagli[i + 1] == d.altezzaMezzo)
            testo = "luce " + std::to_string(d.altezzaMezzo - massima);
        AggiungiQuota(v, Lato::Sinistra, 0, tagli[i], tagli[i + 1], testo);
    }
    AggiungiQuota(v, Lato::Destra, 0, 0, d.altezzaCarico, "h " + std::to_string(d.altezzaCarico));
    if (conMezzo) {
        AggiungiQuota(v, Lato::Destra, 1, 0, massima, "max " + std::to_string(massima));
        AggiungiQuota(v, Lato::Destra, 2, 0, d.altezzaMezzo,
                      "mezzo " + std::to_string(d.altezzaMezzo));
    }

    const int64_t perPiano = d.piano.PerPiano();
    v.didascalia.push_back("N° Piani " + std::to_string(strati) + " × N° Colli/Piano " +
                           std::to_string(perPiano) + " = N° Colli/Pallet " +
                           std::to_string(strati * perPiano));
    v.didascalia.push_back("Altezza del pallet carico " + std::to_string(d.altezzaCarico) +
                           " mm (pallet " + std::to_string(d.altezzaPallet) + " mm)");
    if (conMezzo)
        v.didascalia.push_back("Luce di " + std::to_string(kLuceCarrellista) +
                               " mm sotto il tetto del mezzo (" + std::to_string(d.altezzaMezzo) +
                               " mm): altezza max " + std::to_string(massima) + " mm");
    Chiudi(v);
    return v;
}

Vista PiantaMezzo(const DatiMezzo& d) {
    Vista v;
    v.titolo = "Pianta del mezzo";
    v.asseX = "Lunghezza";
    v.asseY = "Larghezza";
    if (std::string a = ControllaDisposizione(d.piano); !a.empty())
        return Avviso(v.titolo, a);
    if (d.impilati < 0 || d.impilati > kMaxMisura)
        return Avviso(v.titolo, "Disegno non disponibile: la quantità impilabile è negativa o "
                                "troppo grande.");
    Piano(v, d.piano, d.pallet ? Tipo::Pallet : Tipo::Contenitore, d.impilati, true);
    const int64_t perPiano = d.piano.PerPiano();
    const int64_t totale = perPiano * d.impilati;
    std::string conti;
    if (d.piano.pose.empty())
        conti = std::to_string(d.piano.PerLunghezza()) + " × " +
                std::to_string(d.piano.PerLarghezza()) + " = ";
    v.didascalia.push_back(conti + std::to_string(perPiano) + " per piano × " +
                           std::to_string(d.impilati) + " impilati = " + std::to_string(totale) +
                           " " + Unita(d.pallet, totale));
    v.didascalia.push_back("Mezzo " + std::to_string(d.piano.lunghezzaBase) + " × " +
                           std::to_string(d.piano.larghezzaBase) + " mm");
    Chiudi(v);
    return v;
}

Vista FiancoMezzo(const DatiMezzo& d, bool lungoLunghezza) {
    Vista v;
    v.titolo =
        lungoLunghezza ? "Mezzo: vista lungo la lunghezza" : "Mezzo: vista lungo la larghezza";
    v.asseX = lungoLunghezza ? "Lunghezza" : "Larghezza";
    v.asseY = "H";
    if (std::string a = ControllaDisposizione(d.piano); !a.empty())
        return Avviso(v.titolo, a);
    if (std::string a = ControllaMisure(
            {d.altezzaMezzo, d.altezzaUnita, d.altezzaPallet, d.altezzaContenitore});
        !a.empty())
        return Avviso(v.titolo, a);
    if (d.impilati < 0 || d.impilati > kMaxMisura || d.stratiPallet < 0 ||
        d.stratiPallet > kMaxMisura)
        return Avviso(v.titolo, "Disegno non disponibile: un numero è negativo o troppo grande.");
    const Mm W = lungoLunghezza ? d.piano.lunghezzaBase : d.piano.larghezzaBase;
    const Mm hu = d.altezzaUnita;
    const int64_t k = d.impilati;
    const Rett stiva{0, 0, W, d.altezzaMezzo};
    v.contorno = stiva;

    const auto fila = Fronte(d.piano, lungoLunghezza);
    std::vector<Rett> blocchi;
    for (const auto& [x, w] : fila)
        if (blocchi.size() < kMaxBlocchiLiberi)
            blocchi.push_back({x, 0, w, k * hu});
    if (blocchi.size() < kMaxBlocchiLiberi)
        for (const Rett& r : Complemento(stiva, blocchi))
            v.elementi.push_back({Tipo::SpazioLibero, r});

    const bool dettaglio = d.pallet && d.stratiPallet > 0 && d.altezzaContenitore > 0 &&
                           d.altezzaPallet + d.stratiPallet * d.altezzaContenitore <= hu;
    for (const auto& [x, w] : fila) {
        if (!d.pallet) {
            Griglia(v, Tipo::Contenitore, x, 0, w, hu, w, hu, 1, k, stiva, {});
            continue;
        }
        // Each loaded pallet: its own height, then its containers; without the pallet's
        // height the whole unit stands for the loaded pallet.
        const Mm base = d.altezzaPallet > 0 ? std::min(d.altezzaPallet, hu) : hu;
        Griglia(v, Tipo::Pallet, x, 0, w, base, w, hu, 1, k, stiva, {});
        if (dettaglio)
            for (std::int32_t l = 0; l < d.stratiPallet; ++l)
                Griglia(v, Tipo::Contenitore, x, base + l * d.altezzaContenitore, w,
                        d.altezzaContenitore, w, hu, 1, k, stiva, {});
        else if (hu > base)
            Griglia(v, Tipo::Contenitore, x, base, w, hu - base, w, hu, 1, k, stiva, {});
    }
    // A stack drawn with only its pallets: mark the pallets that stand out of the hold.
    if (d.pallet)
        for (Elemento& e : v.elementi)
            if (e.tipo == Tipo::Pallet)
                e.fuori = e.fuori || e.r.y + hu > d.altezzaMezzo;

    Mm campata = 0;
    for (const auto& [x, w] : fila)
        campata = std::max(campata, x + w);
    if (campata > 0 && campata < W) {
        AggiungiQuota(v, Lato::Sotto, 0, 0, campata);
        AggiungiQuota(v, Lato::Sotto, 0, campata, W);
        AggiungiQuota(v, Lato::Sotto, 1, 0, W);
    } else {
        AggiungiQuota(v, Lato::Sotto, 0, 0, W);
    }
    const Mm pila = k * hu;
    if (pila > 0 && pila < d.altezzaMezzo) {
        AggiungiQuota(v, Lato::Sinistra, 0, 0, pila);
        AggiungiQuota(v, Lato::Sinistra, 0, pila, d.altezzaMezzo);
        AggiungiQuota(v, Lato::Sinistra, 1, 0, d.altezzaMezzo);
    } else {
        AggiungiQuota(v, Lato::Sinistra, 0, 0, d.altezzaMezzo);
    }
    if (hu > 0 && k > 0)
        AggiungiQuota(v, Lato::Destra, 0, 0, hu);

    v.didascalia.push_back(std::to_string(fila.size()) + " pile lungo la " +
                           (lungoLunghezza ? "lunghezza" : "larghezza") + ", " + std::to_string(k) +
                           " " + Unita(d.pallet, k) + " per pila da " + std::to_string(hu) + " mm");
    v.didascalia.push_back("Altezza del mezzo " + std::to_string(d.altezzaMezzo) +
                           " mm, spazio sopra le pile " + std::to_string(d.altezzaMezzo - pila) +
                           " mm");
    Chiudi(v);
    return v;
}

} // namespace velcaro::drawings
