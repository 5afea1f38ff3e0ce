// The container's drawings against the figures the program shows: the worked examples of
// the calculation, of void filling and of top layers, with the calculation and the window's
// arithmetic themselves giving the rows and the counts.
#include "drawings/Container.h"
#include "Rows.h"
#include "ViewChecks.h"
#include "analysis/Calculation.h"
#include "quantities/SolutionArithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velcaro::drawings {
namespace {

using prova::DaCalcolo;
using prova::DiTipo;
using prova::VistaCoerente;

constexpr std::initializer_list<Tipo> kPezzi = {Tipo::Pezzo, Tipo::PezzoRiempimento,
                                                Tipo::PezzoUltimoStrato};

TramezziDisegno Disegno(const analysis::Tramezzi& t) {
    return {t.considerati, t.spessore, t.fondo, t.testa};
}

quantities::ImpostazioniTramezzi Impostazioni(const TramezziDisegno& t) {
    return {t.considerati, t.fondo, t.testa};
}

// The piece 400 x 300 x 200 (L x W x T) in the container 1150 x 750 x 500 (L x W x H).
analysis::Pezzo Pezzo(std::int32_t cL = 0, std::int32_t cW = 0, std::int32_t cT = 0) {
    return {300, 400, 200, cW, cL, cT};
}
analysis::Contenitore Contenitore(std::int32_t altezza = 500) {
    return {750, 1150, altezza};
}

// --- The calculation: one layer in plan, the layers from the side ---

struct Calcolo {
    const char* nome;
    analysis::Pezzo pezzo;
    analysis::Contenitore contenitore;
    analysis::Tramezzi tramezzi;
    std::int32_t id;
    std::int32_t qa, qb, qh, quantita;
};

const analysis::Tramezzi kSenza{};
const analysis::Tramezzi kCinqueEntrambi{true, 5, true, true};

const Calcolo kCalcoli[] = {
    {"Row1TwoByTwoOnTwoLayers", Pezzo(), Contenitore(), kSenza, 1, 2, 2, 2, 8},
    {"Row4ThreeByThreeOneLayer", Pezzo(), Contenitore(), kSenza, 4, 3, 3, 1, 9},
    {"InterpenetrationOnTheLengthGivesAThirdPiece", Pezzo(50), Contenitore(), kSenza, 1, 3, 2, 2,
     12},
    {"InterpenetrationInHeightNestsTheLayers", Pezzo(0, 0, 50), Contenitore(), kSenza, 1, 2, 2, 3,
     12},
    {"SeparatorsBothSheetsHeight500", Pezzo(), Contenitore(500), kCinqueEntrambi, 1, 2, 2, 2, 8},
    {"SeparatorsBothSheetsHeight605", Pezzo(), Contenitore(605), kCinqueEntrambi, 1, 2, 2, 2, 8},
    {"SeparatorsBothSheetsHeight625", Pezzo(), Contenitore(625), kCinqueEntrambi, 1, 2, 2, 3, 12},
    {"PieceLongerThanTheAxisDrawsNoPiece",
     {300, 1200, 200, 0, 0, 0},
     {750, 1150, 1300},
     kSenza,
     1,
     0,
     2,
     6,
     0},
};

class CalcoloTable : public ::testing::TestWithParam<Calcolo> {};

TEST_P(CalcoloTable, CountsMatchAndNothingOverlaps) {
    const Calcolo& c = GetParam();
    const analysis::RigaSoluzione r =
        analysis::CalcolaSoluzione(c.id, c.contenitore, c.pezzo, c.tramezzi);
    ASSERT_EQ(r.QuantitaA, c.qa);
    ASSERT_EQ(r.QuantitaB, c.qb);
    ASSERT_EQ(r.QuantitaH, c.qh);
    ASSERT_EQ(r.Quantita, c.quantita);

    DatiContenitore d;
    d.riga = DaCalcolo(r);
    d.tramezzi = Disegno(c.tramezzi);
    const VisteContenitore v = DisegnaContenitore(d);
    const bool pezzi = c.qa > 0 && c.qb > 0;
    EXPECT_EQ(Conta(v.pianta, Tipo::Pezzo), static_cast<std::size_t>(c.qa * c.qb));
    EXPECT_EQ(Conta(v.lungoA, Tipo::Pezzo), static_cast<std::size_t>(pezzi ? c.qa * c.qh : 0));
    EXPECT_EQ(Conta(v.lungoB, Tipo::Pezzo), static_cast<std::size_t>(pezzi ? c.qb * c.qh : 0));
    for (const Vista* vista : {&v.pianta, &v.lungoA, &v.lungoB})
        EXPECT_TRUE(VistaCoerente(*vista, kPezzi)) << vista->titolo;

    const FigureContenitore f = Figure(d);
    EXPECT_EQ(f.pezziTotali, c.quantita);
    if (c.qh > 0) {
        const std::int32_t S = c.tramezzi.considerati ? c.tramezzi.spessore : 0;
        const std::int32_t dH = quantities::CalcolaSpazioAvanzato(
            r.PezzoH, r.ContenitoreH, S, r.CompenetraH, r.QuantitaH, Impostazioni(d.tramezzi));
        EXPECT_EQ(f.spazioH, dH);
        EXPECT_EQ(f.spazioLiberoH, dH);
        // The room at the top of the side views is the height left over.
        const auto liberi = DiTipo(v.lungoA, {Tipo::SpazioLibero});
        if (pezzi && dH > 0) {
            EXPECT_TRUE(std::any_of(liberi.begin(), liberi.end(), [&](const Elemento& e) {
                return e.r.Alto() == r.ContenitoreH && e.r.h == dH && e.r.w == r.ContenitoreA;
            }));
        }
        // The sheets the net weight counts: one between every two layers and the end sheets.
        const std::int64_t fogli =
            c.tramezzi.considerati
                ? (c.qh - 1) + (c.tramezzi.fondo ? 1 : 0) + (c.tramezzi.testa ? 1 : 0)
                : 0;
        EXPECT_EQ(Conta(v.lungoA, Tipo::Tramezzo), static_cast<std::size_t>(fogli));
        EXPECT_EQ(f.tramezzi, fogli);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CalcoloTable, ::testing::ValuesIn(kCalcoli),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(ContainerDrawing, NestedPiecesOverlapByTheInterpenetrationOnly) {
    // 50 mm on the length, which lies along A in row 1: three pieces 400 long at 350 steps.
    DatiContenitore d;
    d.riga = DaCalcolo(analysis::CalcolaSoluzione(1, Contenitore(), Pezzo(50), kSenza));
    const Vista v = PiantaContenitore(d);
    const auto pezzi = DiTipo(v, {Tipo::Pezzo});
    ASSERT_EQ(pezzi.size(), 6u);
    EXPECT_EQ(pezzi[1].r.x - pezzi[0].r.x, 350);
    const auto bande = DiTipo(v, {Tipo::Compenetrazione});
    ASSERT_EQ(bande.size(), 2u);
    for (const Elemento& b : bande) {
        EXPECT_EQ(b.r.w, 50);
        EXPECT_EQ(b.r.h, 600); // across both pieces along B
    }
    EXPECT_EQ(bande[0].r.x, 350);
    EXPECT_EQ(bande[1].r.x, 700);
    // Room left over along A: 1150 - 400 - 2 x 350 = 50.
    EXPECT_EQ(Figure(d).spazioA, 50);
}

TEST(ContainerDrawing, SheetsLieBetweenTheLayersAndAtBothEnds) {
    DatiContenitore d;
    d.riga = DaCalcolo(analysis::CalcolaSoluzione(1, Contenitore(500), Pezzo(), kCinqueEntrambi));
    d.tramezzi = Disegno(kCinqueEntrambi);
    const Vista v = FiancoContenitoreB(d);
    std::vector<Mm> fogli, strati;
    for (const Elemento& e : DiTipo(v, {Tipo::Tramezzo})) {
        fogli.push_back(e.r.y);
        EXPECT_EQ(e.r.h, 5);
        EXPECT_EQ(e.r.w, 750); // a sheet covers the container's floor
    }
    for (const Elemento& e : DiTipo(v, {Tipo::Pezzo}))
        strati.push_back(e.r.y);
    std::sort(strati.begin(), strati.end());
    strati.erase(std::unique(strati.begin(), strati.end()), strati.end());
    EXPECT_EQ(fogli, (std::vector<Mm>{0, 205, 410}));
    EXPECT_EQ(strati, (std::vector<Mm>{5, 210}));
    // 500 - 2 x 5 - 200 - 205 = 85 left at the top.
    EXPECT_EQ(Figure(d).spazioLiberoH, 85);
}

TEST(ContainerDrawing, TheLayerSpinBoxDrawsItsCount) {
    // One layer less than the calculation found: a layer's pitch more of height left.
    DatiContenitore d;
    d.riga = DaCalcolo(analysis::CalcolaSoluzione(1, Contenitore(), Pezzo(), kSenza));
    d.strati = 1;
    const VisteContenitore v = DisegnaContenitore(d);
    EXPECT_EQ(Conta(v.lungoA, Tipo::Pezzo), 2u);
    EXPECT_EQ(Figure(d).spazioH, 300);
    EXPECT_EQ(Figure(d).pezziTotali, 4);
}

TEST(ContainerDrawing, WallsSurroundTheUsefulRoom) {
    DatiContenitore d;
    d.riga = DaCalcolo(analysis::CalcolaSoluzione(1, Contenitore(), Pezzo(), kSenza));
    d.esterne = EsterneContenitore{1200, 800, 560};
    const Vista pianta = PiantaContenitore(d);
    const auto pareti = DiTipo(pianta, {Tipo::Parete});
    ASSERT_EQ(pareti.size(), 4u);
    for (const Elemento& p : pareti)
        EXPECT_TRUE(Intersezione(p.r, pianta.contorno).Vuoto());
    EXPECT_EQ(pianta.ambito, (Rett{-25, -25, 1200, 800}));
    // From the side: the floor takes what the external height adds.
    const Vista lato = FiancoContenitoreA(d);
    EXPECT_EQ(lato.ambito, (Rett{-25, -60, 1200, 560}));
    EXPECT_TRUE(VistaCoerente(lato, kPezzi));
}

// --- Void filling: the strip the window counts, where it lies ---

struct Riempimento {
    const char* nome;
    RigaSoluzione riga;
    Striscia::Asse asse;
    bool ruotata;
    std::int32_t n, m;
};

RigaSoluzione Calcolata(std::int32_t id, analysis::Contenitore c, analysis::Pezzo p) {
    return DaCalcolo(analysis::CalcolaSoluzione(id, c, p, kSenza), true);
}

const Riempimento kRiempimenti[] = {
    // Row 4 of the calculation's example: 250 left along A takes one turned piece 200 wide,
    // two of them along B (750 / 300): 9 + 2 = 11.
    {"Row4TwoTurnedPiecesAlongA", Calcolata(4, Contenitore(), Pezzo()), Striscia::Asse::A, true, 1,
     2},
    // 130 left along A with pieces 190 along A and 120 along B, B = 500: one turned piece
    // across, (500 - 190) div 190 + 1 = 2 along.
    {"LeftOver130AlongA",
     {1, 700, 500, 300, 190, 120, 100, 0, 0, 0, 3, 4, 2, true},
     Striscia::Asse::A,
     true,
     1,
     2},
    // 4 x 5 on 4 layers (80) with 4 more a layer along B: the filled 96, 24 a layer.
    {"FourMoreALayerAlongB", Calcolata(1, {950, 650, 450}, {160, 140, 100, 0, 0, 0}),
     Striscia::Asse::B, true, 1, 4},
    // A row whose counts leave room along both axes: the strip along B is the one counted.
    {"BothStripsTheOneAlongBWins",
     {1, 1000, 1000, 500, 300, 200, 100, 0, 0, 0, 1, 1, 1, true},
     Striscia::Asse::B,
     false,
     4,
     3},
    // Nested pieces in the strip: 300 along A at 290 steps.
    {"NestedPiecesInTheStrip", Calcolata(4, Contenitore(), {300, 400, 200, 10, 0, 0}),
     Striscia::Asse::A, true, 1, 2},
};

class RiempimentoTable : public ::testing::TestWithParam<Riempimento> {};

TEST_P(RiempimentoTable, TheStripIsTheOneTheWindowCounts) {
    const Riempimento& c = GetParam();
    const RigaSoluzione& r = c.riga;
    const quantities::ImpostazioniTramezzi senza{};
    const std::int32_t dA = quantities::CalcolaSpazioAvanzato(r.PezzoA, r.ContenitoreA, 0,
                                                              r.CompenetraA, r.QuantitaA, senza);
    const std::int32_t dB = quantities::CalcolaSpazioAvanzato(r.PezzoB, r.ContenitoreB, 0,
                                                              r.CompenetraB, r.QuantitaB, senza);
    const quantities::Riempimento atteso =
        quantities::CalcolaRiempimento(dA, dB, r.PezzoA, r.PezzoB, r.ContenitoreA, r.ContenitoreB,
                                       r.CompenetraA, r.CompenetraB, r.QuantitaH);

    const std::optional<Striscia> s = StrisciaRiempimento(r);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->asse, c.asse);
    EXPECT_EQ(s->ruotata, c.ruotata);
    EXPECT_EQ(s->n, c.n);
    EXPECT_EQ(s->m, c.m);
    EXPECT_EQ(s->pezzi, atteso.perStrato);
    EXPECT_EQ(s->n, c.asse == Striscia::Asse::A ? atteso.quantitaA : atteso.quantitaB);

    DatiContenitore d;
    d.riga = r;
    const VisteContenitore v = DisegnaContenitore(d);
    for (const Vista* vista : {&v.pianta, &v.lungoA, &v.lungoB})
        EXPECT_TRUE(VistaCoerente(*vista, kPezzi)) << vista->titolo;
    const auto striscia = DiTipo(v.pianta, {Tipo::PezzoRiempimento});
    EXPECT_EQ(static_cast<std::int64_t>(striscia.size()), atteso.perStrato);
    EXPECT_EQ(Conta(v.pianta, Tipo::Pezzo), static_cast<std::size_t>(r.QuantitaA * r.QuantitaB));
    // In the band left over along its axis, across the whole other side, turned as said.
    for (const Elemento& e : striscia) {
        if (c.asse == Striscia::Asse::A)
            EXPECT_GE(e.r.x, r.ContenitoreA - dA);
        else
            EXPECT_GE(e.r.y, r.ContenitoreB - dB);
        EXPECT_EQ(e.ruotato, c.ruotata);
        EXPECT_FALSE(e.proposto);
        EXPECT_EQ(e.r.w, c.ruotata ? r.PezzoB : r.PezzoA);
    }
    // Seen from the side of its axis, n pieces a layer; from the other side none.
    const Vista& suo = c.asse == Striscia::Asse::A ? v.lungoA : v.lungoB;
    const Vista& altro = c.asse == Striscia::Asse::A ? v.lungoB : v.lungoA;
    EXPECT_EQ(Conta(suo, Tipo::PezzoRiempimento), static_cast<std::size_t>(c.n * r.QuantitaH));
    EXPECT_EQ(Conta(altro, Tipo::PezzoRiempimento), 0u);

    // The filled quantity: Quantita plus the strip on every layer.
    EXPECT_EQ(Figure(d).pezziTotali,
              std::int64_t{r.QuantitaA} * r.QuantitaB * r.QuantitaH + atteso.tuttiStrati);
}

INSTANTIATE_TEST_SUITE_P(Table, RiempimentoTable, ::testing::ValuesIn(kRiempimenti),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(VoidFilling, TheFilledRowOf96HasTwentyFourALayer) {
    DatiContenitore d;
    d.riga = kRiempimenti[2].riga;
    ASSERT_EQ(d.riga.QuantitaH, 4);
    EXPECT_EQ(Figure(d).pezziTotali, 96);
    const Vista v = PiantaContenitore(d);
    EXPECT_EQ(Quanti(v, Tipo::Pezzo) + Quanti(v, Tipo::PezzoRiempimento), 24);
}

TEST(VoidFilling, AnUnfilledRowShowsTheProposalOnlyWhenAsked) {
    DatiContenitore d;
    d.riga = DaCalcolo(analysis::CalcolaSoluzione(4, Contenitore(), Pezzo(), kSenza));
    EXPECT_EQ(Conta(PiantaContenitore(d), Tipo::PezzoRiempimento), 0u);
    d.mostraProposta = true;
    const Vista v = PiantaContenitore(d);
    const auto proposti = DiTipo(v, {Tipo::PezzoRiempimento});
    ASSERT_EQ(proposti.size(), 2u);
    for (const Elemento& e : proposti)
        EXPECT_TRUE(e.proposto);
    // Proposed pieces are not in the container yet.
    EXPECT_EQ(Figure(d).pezziTotali, 9);
    EXPECT_EQ(Figure(d).pezziRiempimento, 2);
}

TEST(VoidFilling, NoRoomLeftNoStrip) {
    // 1150 x 750 filled exactly by 230 x 150 pieces: 5 x 5, nothing left over.
    const RigaSoluzione r{1, 1150, 750, 500, 230, 150, 100, 0, 0, 0, 5, 5, 5, true};
    EXPECT_FALSE(StrisciaRiempimento(r));
    DatiContenitore d;
    d.riga = r;
    const Vista v = PiantaContenitore(d);
    EXPECT_EQ(Conta(v, Tipo::PezzoRiempimento), 0u);
    EXPECT_EQ(Conta(v, Tipo::SpazioLibero), 0u);
}

TEST(VoidFilling, AStripPieceThatWouldNotFitIsNeitherCountedNorDrawn) {
    // 130 left along A takes a turned piece 120 wide; along B the strip would need 190 of
    // the 150 there are. The count is 0 (the truncating division alone would give 1), and a
    // filled row draws no strip.
    const quantities::Riempimento conto =
        quantities::CalcolaRiempimento(130, 30, 190, 120, 700, 150, 0, 0, 2);
    EXPECT_EQ(conto.perStrato, 0);
    DatiContenitore d;
    d.riga = RigaSoluzione{1, 700, 150, 300, 190, 120, 100, 0, 0, 0, 3, 1, 2, true};
    const Vista v = PiantaContenitore(d);
    EXPECT_TRUE(DiTipo(v, {Tipo::PezzoRiempimento}).empty());
    EXPECT_TRUE(VistaCoerente(v, kPezzi));
}

// --- Top layers of another orientation ---

TEST(TopLayers, OneLayerOfSolution1OnSolution4WithSeparators) {
    // 5 mm sheets at the bottom and the top; piece 400 x 300 x 200 with 20 mm on its
    // height in the container 1150 x 750 x 700. Solution 4 is one layer 400 high with 290 mm
    // left; one layer of solution 1 (4 pieces a layer, 200 high) goes on it.
    const analysis::Tramezzi t{true, 5, true, true};
    const analysis::Pezzo p{300, 400, 200, 0, 0, 20};
    const auto righe = analysis::CalcolaSoluzioni({750, 1150, 700}, p, t);
    DatiContenitore d;
    d.riga = DaCalcolo(righe[3]);
    d.tramezzi = Disegno(t);
    d.ultimiStrati = UltimiStratiDisegno{DaCalcolo(righe[0]), 1};
    const quantities::ImpostazioniTramezzi imp = Impostazioni(d.tramezzi);

    const FigureContenitore f = Figure(d);
    ASSERT_EQ(f.spazioH, 290);
    const quantities::UltimiStrati u = quantities::CalcolaUltimiStrati(290, 200, 0, 5, imp);
    ASSERT_EQ(u.strati, 1);
    EXPECT_EQ(f.spazioUltimiStrati, u.spazioUltimiStrati); // 205, "Spazio Occ."
    EXPECT_EQ(f.spazioLiberoH, 85);                        // eSpazioAvanzatoH
    // "eQtaVuotoH": pieces per layer of solution 1 times the layers added.
    const std::int32_t perStrato =
        quantities::PezziPerStrato(righe[0].Quantita, righe[0].QuantitaH);
    EXPECT_EQ(f.pezziUltimoStrato, perStrato);
    EXPECT_EQ(f.pezziTotali, 12 + 4);

    EXPECT_EQ(Conta(PiantaUltimoStrato(d), Tipo::PezzoUltimoStrato),
              static_cast<std::size_t>(perStrato));
    const VisteContenitore v = DisegnaContenitore(d);
    EXPECT_EQ(Conta(v.lungoA, Tipo::PezzoUltimoStrato), 2u);
    EXPECT_EQ(Conta(v.lungoB, Tipo::PezzoUltimoStrato), 2u);
    for (const Vista* vista : {&v.pianta, &v.lungoA, &v.lungoB})
        EXPECT_TRUE(VistaCoerente(*vista, kPezzi)) << vista->titolo;
    // Bottom, one under the added layer, the top sheet on it: the last-layer window's 3.
    const quantities::AggiuntaStrati a =
        quantities::CalcolaAggiuntaStrati(1150, 750, 1, 1, 780, 12, 250, 4, 400, imp);
    EXPECT_EQ(Conta(v.lungoA, Tipo::Tramezzo), static_cast<std::size_t>(a.tramezziTotali));
    std::vector<Mm> fogli;
    for (const Elemento& e : DiTipo(v.lungoA, {Tipo::Tramezzo}))
        fogli.push_back(e.r.y);
    EXPECT_EQ(fogli, (std::vector<Mm>{0, 405, 610}));
    // Up the side: the layer with its bottom sheet, "Spazio Occ.", the top sheet, the 85 left.
    std::vector<std::string> quote;
    for (const Quota& q : v.lungoA.quote)
        if (q.lato == Lato::Sinistra && q.livello == 0)
            quote.push_back(q.testo);
    EXPECT_EQ(quote, (std::vector<std::string>{"405", "205", "5", "85"}));
}

struct Ultimi {
    const char* nome;
    TramezziDisegno tramezzi;
    std::int32_t strati; // top layers asked
    Mm spazioUltimiStrati, libero;
};

// Height left over 260 by two layers 200 high; top layers of pieces 120 high.
const Ultimi kUltimi[] = {
    {"ThreeMillimetreSheetsWithATopSheet", {true, 3, false, true}, 2, 246, 14},
    {"WithoutSeparators", {}, 2, 240, 20},
    {"FewerLayersThanFit", {true, 3, false, true}, 1, 123, 137},
};

class UltimiTable : public ::testing::TestWithParam<Ultimi> {};

TEST_P(UltimiTable, HeightsAreTheLastLayerWindows) {
    const Ultimi& c = GetParam();
    // With a 3 mm top sheet: 666 - 3 - 200 - 203 = 260; without sheets: 660 - 200 - 200.
    const std::int32_t H = c.tramezzi.considerati ? 666 : 660;
    DatiContenitore d;
    d.riga = {1, 1000, 1000, H, 500, 500, 200, 0, 0, 0, 2, 2, 2, false};
    d.tramezzi = c.tramezzi;
    d.ultimiStrati =
        UltimiStratiDisegno{{2, 1000, 1000, H, 250, 200, 120, 0, 0, 0, 4, 5, 5, false}, c.strati};
    const FigureContenitore f = Figure(d);
    ASSERT_EQ(f.spazioH, 260);
    const quantities::UltimiStrati u =
        quantities::CalcolaUltimiStrati(260, 120, 0, 3, Impostazioni(c.tramezzi));
    EXPECT_EQ(u.strati, 2);
    if (c.strati == u.strati) {
        EXPECT_EQ(f.spazioUltimiStrati, u.spazioUltimiStrati);
    }
    EXPECT_EQ(f.spazioUltimiStrati, c.spazioUltimiStrati);
    EXPECT_EQ(f.spazioLiberoH, c.libero);
    const VisteContenitore v = DisegnaContenitore(d);
    EXPECT_EQ(Conta(v.lungoA, Tipo::PezzoUltimoStrato), static_cast<std::size_t>(4 * c.strati));
    EXPECT_EQ(Conta(v.lungoB, Tipo::PezzoUltimoStrato), static_cast<std::size_t>(5 * c.strati));
    for (const Vista* vista : {&v.lungoA, &v.lungoB})
        EXPECT_TRUE(VistaCoerente(*vista, kPezzi)) << vista->titolo;
    const auto liberi = DiTipo(v.lungoA, {Tipo::SpazioLibero});
    EXPECT_TRUE(std::any_of(liberi.begin(), liberi.end(), [&](const Elemento& e) {
        return e.r.Alto() == H && e.r.h == c.libero;
    }));
}

INSTANTIATE_TEST_SUITE_P(Table, UltimiTable, ::testing::ValuesIn(kUltimi),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(TopLayers, WithoutATopSheetTheSheetUnderTheAddedLayersStays) {
    // The height keeps a sheet under each added layer; the last-layer window's count leaves
    // the first of them out when no top sheet is ticked. The drawing shows the sheet.
    const TramezziDisegno t{true, 3, true, false};
    DatiContenitore d;
    d.riga = {1, 1000, 1000, 700, 500, 500, 200, 0, 0, 0, 2, 2, 2, false};
    d.tramezzi = t;
    d.ultimiStrati =
        UltimiStratiDisegno{{2, 1000, 1000, 700, 250, 200, 120, 0, 0, 0, 4, 5, 5, false}, 2};
    const quantities::AggiuntaStrati a =
        quantities::CalcolaAggiuntaStrati(1000, 1000, 2, 2, 400, 8, 100, 40, 1000, Impostazioni(t));
    EXPECT_EQ(Figure(d).tramezzi, a.tramezziTotali + 1);
    EXPECT_EQ(Conta(FiancoContenitoreA(d), Tipo::Tramezzo),
              static_cast<std::size_t>(a.tramezziTotali + 1));
}

TEST(TopLayers, ALayerThatDoesNotFitIsNotOfferedAndIsMarkedIfDrawn) {
    // 121 mm left, pieces 120 high, 3 mm sheets without a top sheet: room after a sheet and
    // a layer -2; with its sheet one layer takes 123. The window offers none; a caller that
    // hands the drawing such a layer anyway sees it marked outside.
    const TramezziDisegno t{true, 3, false, false};
    DatiContenitore d;
    d.riga = {1, 1000, 1000, 524, 500, 500, 200, 0, 0, 0, 2, 2, 2, false};
    d.tramezzi = t;
    ASSERT_EQ(Figure(d).spazioH, 121);
    const quantities::UltimiStrati u =
        quantities::CalcolaUltimiStrati(121, 120, 0, 3, Impostazioni(t));
    EXPECT_EQ(u.strati, 0);
    d.ultimiStrati =
        UltimiStratiDisegno{{2, 1000, 1000, 524, 250, 200, 120, 0, 0, 0, 4, 5, 5, false}, 1};
    EXPECT_EQ(Figure(d).spazioLiberoH, -2);
    const Vista v = FiancoContenitoreA(d);
    const auto sopra = DiTipo(v, {Tipo::PezzoUltimoStrato});
    ASSERT_EQ(sopra.size(), 4u);
    for (const Elemento& e : sopra)
        EXPECT_TRUE(e.fuori);
    EXPECT_TRUE(VistaCoerente(v, kPezzi, /*ammettiFuori=*/true));
}

TEST(TopLayers, AFilledOrientationBringsItsStrip) {
    DatiContenitore d;
    d.riga = {6, 1150, 750, 700, 150, 300, 400, 0, 10, 0, 5, 2, 1, false};
    d.ultimiStrati = UltimiStratiDisegno{Calcolata(4, {750, 1150, 700}, Pezzo()), 1};
    const Vista v = PiantaUltimoStrato(d);
    EXPECT_EQ(Conta(v, Tipo::PezzoUltimoStrato), 11u);
    EXPECT_TRUE(VistaCoerente(v, kPezzi));
    EXPECT_EQ(Figure(d).pezziUltimoStrato, 11);
}

// --- Input the drawing cannot show ---

TEST(ContainerDrawing, OutOfRangeInputWarnsAndDrawsNothing) {
    DatiContenitore d;
    d.riga = {1, 1150, -750, 500, 400, 300, 200, 0, 0, 0, 2, 2, 2, false};
    EXPECT_NE(PiantaContenitore(d).avviso, "");
    EXPECT_TRUE(PiantaContenitore(d).elementi.empty());
    d.riga.ContenitoreB = 750;
    d.riga.CompenetraA = 400; // not below its side
    EXPECT_NE(FiancoContenitoreA(d).avviso, "");
    d.riga.CompenetraA = 0;
    d.tramezzi = {true, -5, true, true};
    EXPECT_NE(FiancoContenitoreB(d).avviso, "");
    EXPECT_EQ(Figure(d).pezziTotali, 0);
}

TEST(ContainerDrawing, AHugeGridIsDrawnAsOneBlockThatCountsEveryPiece) {
    DatiContenitore d;
    d.riga = {1, 1'000'000, 1'000'000, 10, 1, 1, 1, 0, 0, 0, 1'000'000, 1'000'000, 10, false};
    const Vista v = PiantaContenitore(d);
    EXPECT_TRUE(v.ridotta);
    EXPECT_EQ(Conta(v, Tipo::Pezzo), 1u);
    EXPECT_EQ(Quanti(v, Tipo::Pezzo), 1'000'000'000'000);
    EXPECT_LE(v.elementi.size(), static_cast<std::size_t>(kMaxElementi));
    const Vista a = FiancoContenitoreA(d);
    EXPECT_EQ(Quanti(a, Tipo::Pezzo), 10'000'000);
}

} // namespace
} // namespace velcaro::drawings
