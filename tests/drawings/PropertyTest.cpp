// Seeded random solutions from the calculation itself, drawn: every millimetre of the room is
// either taken (a piece or a sheet) or free, never both; the counts are the calculation's
// and the window's; the strip is the window's strip; the heights are the window's heights.
#include "Rows.h"
#include "ViewChecks.h"
#include "analysis/Calculation.h"
#include "drawings/Container.h"
#include "drawings/Stowage.h"
#include "quantities/SolutionArithmetic.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace velcaro::drawings {
namespace {

using prova::DiTipo;
using prova::VistaCoerente;

// Each whole-millimetre cell of the room: taken by pieces or sheets, or free, exactly one.
::testing::AssertionResult CopreLaStanza(const Vista& v) {
    const Rett& s = v.contorno;
    std::vector<unsigned char> preso(static_cast<std::size_t>(s.w * s.h), 0);
    std::vector<unsigned char> libero(preso.size(), 0);
    for (const Elemento& e : v.elementi) {
        if (e.tipo == Tipo::Compenetrazione || e.tipo == Tipo::Parete)
            continue;
        const Rett r = Intersezione(e.r, s);
        auto& mappa = e.tipo == Tipo::SpazioLibero ? libero : preso;
        for (Mm y = r.y; y < r.Alto(); ++y)
            for (Mm x = r.x; x < r.Destra(); ++x) {
                unsigned char& c = mappa[static_cast<std::size_t>((y - s.y) * s.w + (x - s.x))];
                if (e.tipo == Tipo::SpazioLibero && c)
                    return ::testing::AssertionFailure() << "free twice at " << x << ", " << y;
                c = 1;
            }
    }
    for (Mm y = 0; y < s.h; ++y)
        for (Mm x = 0; x < s.w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * s.w + x);
            if (preso[i] == libero[i])
                return ::testing::AssertionFailure()
                       << v.titolo << ": cell " << x << ", " << y
                       << (preso[i] ? " taken and free" : " neither taken nor free");
        }
    return ::testing::AssertionSuccess();
}

using prova::DaCalcolo;

TEST(ContainerProperties, RandomSolutionsDrawAsTheyCount) {
    std::mt19937 caso(16);
    const auto tra = [&](int a, int b) { return std::uniform_int_distribution(a, b)(caso); };
    int viste = 0;
    for (int prova = 0; prova < 150; ++prova) {
        analysis::Pezzo p;
        p.larghezza = tra(5, 50);
        p.lunghezza = tra(5, 50);
        p.altezza = tra(5, 50);
        p.compenetraLarghezza = tra(0, 3) == 0 ? tra(0, p.larghezza - 1) : 0;
        p.compenetraLunghezza = tra(0, 3) == 0 ? tra(0, p.lunghezza - 1) : 0;
        p.compenetraAltezza = tra(0, 3) == 0 ? tra(0, p.altezza - 1) : 0;
        const analysis::Contenitore c{tra(20, 120), tra(20, 120), tra(20, 120)};
        analysis::Tramezzi t;
        t.considerati = tra(0, 1) == 1;
        t.spessore = tra(1, 4);
        t.fondo = tra(0, 1) == 1;
        t.testa = tra(0, 1) == 1;
        const auto righe = analysis::CalcolaSoluzioni(c, p, t);
        const quantities::ImpostazioniTramezzi imp{t.considerati, t.fondo, t.testa};
        const std::int32_t S = t.considerati ? t.spessore : 0;

        for (const analysis::RigaSoluzione& r : righe) {
            DatiContenitore d;
            d.riga = DaCalcolo(r, tra(0, 1) == 1);
            d.tramezzi = {t.considerati, t.spessore, t.fondo, t.testa};
            d.mostraProposta = tra(0, 1) == 1;
            if (r.QuantitaH > 1 && tra(0, 2) == 0)
                d.strati = tra(1, r.QuantitaH);
            const std::int32_t strati = d.strati.value_or(r.QuantitaH);
            const std::int32_t dH = quantities::CalcolaSpazioAvanzato(r.PezzoH, r.ContenitoreH, S,
                                                                      r.CompenetraH, strati, imp);
            // Top layers of another orientation that goes in the height left over.
            const analysis::RigaSoluzione& altra = righe[static_cast<std::size_t>(tra(0, 5))];
            quantities::UltimiStrati u;
            if (strati > 0 && altra.PezzoH < dH && altra.QuantitaH > 0) {
                u = quantities::CalcolaUltimiStrati(dH, altra.PezzoH, altra.CompenetraH, S, imp);
                if (u.strati >= 1)
                    d.ultimiStrati =
                        UltimiStratiDisegno{DaCalcolo(altra, tra(0, 1) == 1), u.strati};
            }
            const std::string caso_ =
                "row " + std::to_string(r.ID) + " of try " + std::to_string(prova) + ": " +
                std::to_string(r.ContenitoreA) + " " + std::to_string(r.ContenitoreB) + " " +
                std::to_string(r.ContenitoreH) + " / " + std::to_string(r.PezzoA) + " " +
                std::to_string(r.PezzoB) + " " + std::to_string(r.PezzoH) + " / " +
                std::to_string(r.CompenetraA) + " " + std::to_string(r.CompenetraB) + " " +
                std::to_string(r.CompenetraH) + " / " + std::to_string(r.QuantitaA) + " " +
                std::to_string(r.QuantitaB) + " " + std::to_string(strati) +
                (d.riga.riempita ? " filled" : "") + (d.mostraProposta ? " proposed" : "") +
                (t.considerati ? " S" + std::to_string(t.spessore) : "") +
                (d.ultimiStrati ? " top " + std::to_string(d.ultimiStrati->strati) : "");

            // The strip is the window's.
            const std::int32_t dA = quantities::CalcolaSpazioAvanzato(
                r.PezzoA, r.ContenitoreA, 0, r.CompenetraA, r.QuantitaA, imp);
            const std::int32_t dB = quantities::CalcolaSpazioAvanzato(
                r.PezzoB, r.ContenitoreB, 0, r.CompenetraB, r.QuantitaB, imp);
            const quantities::Riempimento atteso = quantities::CalcolaRiempimento(
                dA, dB, r.PezzoA, r.PezzoB, r.ContenitoreA, r.ContenitoreB, r.CompenetraA,
                r.CompenetraB, strati);
            const std::optional<Striscia> s = StrisciaRiempimento(d.riga);
            if (s) {
                EXPECT_EQ(s->pezzi, atteso.perStrato) << caso_;
                if (s->pezzi != 0) {
                    EXPECT_EQ(s->n,
                              s->asse == Striscia::Asse::A ? atteso.quantitaA : atteso.quantitaB)
                        << caso_;
                }
            } else {
                EXPECT_EQ(atteso, quantities::Riempimento{}) << caso_;
            }

            const FigureContenitore f = Figure(d);
            if (strati > 0) {
                EXPECT_EQ(f.spazioH, dH) << caso_;
            }
            if (d.ultimiStrati) {
                EXPECT_EQ(f.spazioUltimiStrati, u.spazioUltimiStrati) << caso_;
            }
            // The top layers offered fit, unless the truncating count offered one that does
            // not (room after a sheet and a layer below 0); that one stands out of the top.
            if (!d.ultimiStrati || u.spazio >= 0) {
                EXPECT_GE(f.spazioLiberoH, 0) << caso_;
            }

            const VisteContenitore v = DisegnaContenitore(d);
            const bool griglia = r.QuantitaA > 0 && r.QuantitaB > 0;
            EXPECT_EQ(Conta(v.pianta, Tipo::Pezzo),
                      static_cast<std::size_t>(r.QuantitaA * r.QuantitaB))
                << caso_;
            EXPECT_EQ(Conta(v.lungoA, Tipo::Pezzo),
                      static_cast<std::size_t>(griglia ? r.QuantitaA * strati : 0))
                << caso_;
            EXPECT_EQ(Conta(v.lungoB, Tipo::Pezzo),
                      static_cast<std::size_t>(griglia ? r.QuantitaB * strati : 0))
                << caso_;
            const bool striscia = d.riga.riempita || d.mostraProposta;
            EXPECT_EQ(static_cast<std::int64_t>(Conta(v.pianta, Tipo::PezzoRiempimento)),
                      striscia ? std::max(atteso.perStrato, 0) : 0)
                << caso_;
            for (const Vista* vista : {&v.pianta, &v.lungoA, &v.lungoB}) {
                // Only a strip may stand out: the truncating count of its pieces.
                EXPECT_TRUE(VistaCoerente(
                    *vista, {Tipo::Pezzo, Tipo::PezzoRiempimento, Tipo::PezzoUltimoStrato},
                    /*ammettiFuori=*/true))
                    << caso_;
                for (const Elemento& e : DiTipo(*vista, {Tipo::Pezzo}))
                    EXPECT_FALSE(e.fuori) << caso_;
                // The grid of the top layers (not turned, unlike their strip) fits.
                if (d.ultimiStrati && u.spazio >= 0) {
                    for (const Elemento& e : DiTipo(*vista, {Tipo::PezzoUltimoStrato}))
                        EXPECT_FALSE(e.fuori && !e.ruotato) << caso_;
                }
                EXPECT_TRUE(CopreLaStanza(*vista)) << caso_;
                ++viste;
            }
        }
    }
    EXPECT_EQ(viste, 150 * 6 * 3);
}

TEST(StowageProperties, RandomGridsOnPalletsAndFloors) {
    std::mt19937 caso(17);
    const auto tra = [&](int a, int b) { return std::uniform_int_distribution(a, b)(caso); };
    for (int prova = 0; prova < 200; ++prova) {
        DatiMezzo d;
        d.piano.lunghezzaBase = tra(20, 150);
        d.piano.larghezzaBase = tra(20, 150);
        d.piano.unitaLungoLunghezza = tra(5, 60);
        d.piano.unitaLungoLarghezza = tra(5, 60);
        d.altezzaMezzo = tra(20, 150);
        // The window refuses a unit taller than the vehicle.
        d.altezzaUnita = tra(5, std::min<int>(60, static_cast<int>(d.altezzaMezzo)));
        d.impilati = tra(1, std::max<int>(1, static_cast<int>(d.altezzaMezzo / d.altezzaUnita)));
        const std::string caso_ = "try " + std::to_string(prova);
        const Vista pianta = PiantaMezzo(d);
        EXPECT_EQ(static_cast<std::int64_t>(Conta(pianta, Tipo::Contenitore)), d.piano.PerPiano())
            << caso_;
        EXPECT_TRUE(VistaCoerente(pianta, {Tipo::Contenitore})) << caso_;
        EXPECT_TRUE(CopreLaStanza(pianta)) << caso_;
        for (bool lungo : {true, false}) {
            const Vista v = FiancoMezzo(d, lungo);
            const std::int64_t fila =
                d.piano.PerPiano() == 0 ? 0
                                        : (lungo ? d.piano.PerLunghezza() : d.piano.PerLarghezza());
            EXPECT_EQ(static_cast<std::int64_t>(Conta(v, Tipo::Contenitore)), fila * d.impilati)
                << caso_;
            EXPECT_TRUE(VistaCoerente(v, {Tipo::Contenitore})) << caso_;
            EXPECT_TRUE(CopreLaStanza(v)) << caso_;
        }
    }
}

} // namespace
} // namespace velcaro::drawings
