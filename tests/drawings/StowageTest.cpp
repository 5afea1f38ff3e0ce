// The loaded pallet and the loaded vehicle against the stowage window's worked examples.
#include "drawings/Stowage.h"
#include "ViewChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace velcaro::drawings {
namespace {

using prova::DiTipo;
using prova::VistaCoerente;

std::int64_t SommaNumeri(const Vista& v, Tipo t) {
    std::int64_t n = 0;
    for (const Elemento& e : DiTipo(v, {t}))
        n += e.numero;
    return n;
}

// --- The vehicle floor: containers or pallets, with the stack count on each ---

struct Mezzo {
    const char* nome;
    // The association as the dislocation window writes it: p1 along o1, p2 along o2.
    Mm p1, p2, o1, o2;
    Mm altezzaUnita;
    std::int32_t impilati;
    bool pallet;
    std::int64_t perLunghezza, perLarghezza, totale;
};

// Vehicle 2450 x 13600 x 2700 (width x length x height).
const Mezzo kMezzi[] = {
    // Containers 400 x 600 x 300, 400 along the width: 6 x 22 = 132 a floor, 9 high.
    {"ContainersStraightIn", 400, 600, 2450, 13600, 300, 9, false, 22, 6, 1188},
    // The quarter turn: 600 along the width, 400 along the length: 4 x 34 = 136.
    {"ContainersQuarterTurn", 600, 400, 2450, 13600, 300, 9, false, 34, 4, 1224},
    // The owner sides chosen the other way round lay the same sides along the same axes.
    {"OwnerSidesSwapped", 600, 400, 13600, 2450, 300, 9, false, 22, 6, 1188},
    // Pallets 800 x 1200 loaded 1050 high, two levels: 3 x 11 = 33 a floor, 66.
    {"LoadedPalletsTwoLevels", 800, 1200, 2450, 13600, 1050, 2, true, 11, 3, 66},
};

class MezzoTable : public ::testing::TestWithParam<Mezzo> {};

TEST_P(MezzoTable, UnitsAndStacksAsCounted) {
    const Mezzo& c = GetParam();
    const std::optional<Disposizione> piano = DaDislocazione(c.p1, c.p2, c.o1, c.o2, 13600, 2450);
    ASSERT_TRUE(piano);
    ASSERT_EQ(piano->PerLunghezza(), c.perLunghezza);
    ASSERT_EQ(piano->PerLarghezza(), c.perLarghezza);
    // ContaDislocazione: (o1 div p1) x (o2 div p2) x stack.
    EXPECT_EQ((c.o1 / c.p1) * (c.o2 / c.p2) * c.impilati, c.totale);

    DatiMezzo d;
    d.piano = *piano;
    d.altezzaMezzo = 2700;
    d.altezzaUnita = c.altezzaUnita;
    d.impilati = c.impilati;
    d.pallet = c.pallet;
    const Tipo unita = c.pallet ? Tipo::Pallet : Tipo::Contenitore;

    const Vista pianta = PiantaMezzo(d);
    EXPECT_TRUE(VistaCoerente(pianta, {unita}));
    EXPECT_EQ(Conta(pianta, unita), static_cast<std::size_t>(c.perLunghezza * c.perLarghezza));
    for (const Elemento& e : DiTipo(pianta, {unita}))
        EXPECT_EQ(e.numero, c.impilati);
    EXPECT_EQ(SommaNumeri(pianta, unita), c.totale);
    EXPECT_EQ(pianta.contorno, (Rett{0, 0, 13600, 2450}));

    const Vista lungo = FiancoMezzo(d, true);
    const Vista largo = FiancoMezzo(d, false);
    EXPECT_TRUE(VistaCoerente(lungo, {unita, Tipo::Contenitore}));
    EXPECT_TRUE(VistaCoerente(largo, {unita, Tipo::Contenitore}));
    EXPECT_EQ(Conta(lungo, unita), static_cast<std::size_t>(c.perLunghezza * c.impilati));
    EXPECT_EQ(Conta(largo, unita), static_cast<std::size_t>(c.perLarghezza * c.impilati));
    // Under the roof, with what is left above the stacks as free room.
    const Mm pila = c.altezzaUnita * c.impilati;
    const auto liberi = DiTipo(lungo, {Tipo::SpazioLibero});
    EXPECT_EQ(std::any_of(liberi.begin(), liberi.end(),
                          [&](const Elemento& e) {
                              return e.r.y == pila && e.r.Alto() == 2700 && e.r.w == 13600;
                          }),
              pila < 2700);
}

INSTANTIATE_TEST_SUITE_P(Table, MezzoTable, ::testing::ValuesIn(kMezzi),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(VehicleDrawing, EachLoadedPalletShowsItsPalletAndItsLayers) {
    DatiMezzo d;
    d.piano = *DaDislocazione(800, 1200, 2450, 13600, 13600, 2450);
    d.altezzaMezzo = 2700;
    d.altezzaUnita = 1050;
    d.impilati = 2;
    d.pallet = true;
    d.altezzaPallet = 150;
    d.altezzaContenitore = 300;
    d.stratiPallet = 3;
    const Vista v = FiancoMezzo(d, true);
    EXPECT_TRUE(VistaCoerente(v, {Tipo::Pallet, Tipo::Contenitore}));
    EXPECT_EQ(Conta(v, Tipo::Pallet), 22u);
    EXPECT_EQ(Conta(v, Tipo::Contenitore), 66u);
    // The second level's pallet stands on the first level's load.
    const auto pallet = DiTipo(v, {Tipo::Pallet});
    EXPECT_TRUE(std::any_of(pallet.begin(), pallet.end(), [](const Elemento& e) {
        return e.r.x == 0 && e.r.y == 1050 && e.r.h == 150;
    }));
}

TEST(VehicleDrawing, AStackAboveTheRoofIsMarked) {
    // The stack count kept from a lower unit: 3 x 1050 does not go under 2700.
    DatiMezzo d;
    d.piano = *DaDislocazione(800, 1200, 2450, 13600, 13600, 2450);
    d.altezzaMezzo = 2700;
    d.altezzaUnita = 1050;
    d.impilati = 3;
    d.pallet = true;
    d.altezzaPallet = 150;
    const Vista v = FiancoMezzo(d, true);
    const auto pallet = DiTipo(v, {Tipo::Pallet});
    ASSERT_EQ(pallet.size(), 33u);
    EXPECT_EQ(
        std::count_if(pallet.begin(), pallet.end(), [](const Elemento& e) { return e.fuori; }), 11);
}

TEST(VehicleDrawing, AGivenPatternTakesTheGridsPlace) {
    // Two boxes 300 x 200 lengthwise and one turned, on a 700 x 300 floor.
    DatiMezzo d;
    d.piano.lunghezzaBase = 700;
    d.piano.larghezzaBase = 300;
    d.piano.pose = {{0, 0, 300, 200}, {300, 0, 300, 200}, {600, 0, 100, 300}};
    d.altezzaMezzo = 500;
    d.altezzaUnita = 200;
    d.impilati = 2;
    const Vista pianta = PiantaMezzo(d);
    EXPECT_TRUE(VistaCoerente(pianta, {Tipo::Contenitore}));
    EXPECT_EQ(Conta(pianta, Tipo::Contenitore), 3u);
    EXPECT_EQ(SommaNumeri(pianta, Tipo::Contenitore), 6);
    // The free room is exactly the floor less the boxes.
    std::int64_t libero = 0;
    for (const Elemento& e : DiTipo(pianta, {Tipo::SpazioLibero}))
        libero += e.r.w * e.r.h;
    EXPECT_EQ(libero, 700 * 300 - 2 * 300 * 200 - 100 * 300);
    const Vista lungo = FiancoMezzo(d, true);
    EXPECT_EQ(Conta(lungo, Tipo::Contenitore), 6u);
    const Vista largo = FiancoMezzo(d, false);
    EXPECT_EQ(Conta(largo, Tipo::Contenitore), 2u); // only the box at x = 0
}

TEST(VehicleDrawing, SidesThatAreNotTheBasesGiveNoArrangement) {
    EXPECT_FALSE(DaDislocazione(400, 600, 2450, 2450, 13600, 2450));
    EXPECT_FALSE(DaDislocazione(400, 600, 2000, 13600, 13600, 2450));
    // A square base: the first pack side along the length.
    const auto quadrato = DaDislocazione(400, 600, 1000, 1000, 1000, 1000);
    ASSERT_TRUE(quadrato);
    EXPECT_EQ(quadrato->unitaLungoLunghezza, 400);
}

TEST(VehicleDrawing, OutOfRangeInputWarns) {
    DatiMezzo d;
    d.piano = *DaDislocazione(400, 600, 2450, 13600, 13600, 2450);
    d.altezzaMezzo = 2700;
    d.altezzaUnita = 300;
    d.impilati = -1;
    EXPECT_NE(PiantaMezzo(d).avviso, "");
    d.impilati = 9;
    d.altezzaUnita = -300;
    EXPECT_NE(FiancoMezzo(d).avviso, "");
    EXPECT_TRUE(FiancoMezzo(d).elementi.empty());
}

// --- The pallet: containers of one layer, the layers, the clearance under the roof ---

struct Pallet {
    const char* nome;
    Mm p1, p2, o1, o2;
    Mm altezzaCarico, altezzaMezzo;
    std::int64_t perLunghezza, perLarghezza, strati;
};

// Pallet 800 x 1200, 150 mm high; containers 400 x 600 x 300.
const Pallet kPallet[] = {
    // 400 along 800, 600 along 1200: 2 x 2 = 4 a layer; 1050 high: 3 layers, 12.
    {"FourALayerThreeLayers", 400, 600, 800, 1200, 1050, 2700, 2, 2, 3},
    // The owner sides the other way: 400 along 1200, 600 along 800: 3 x 1 = 3 a layer.
    {"ThreeALayer", 400, 600, 1200, 800, 1050, 2700, 3, 1, 3},
    // Vehicle 2400 high: the highest loaded pallet is 2250, seven layers.
    {"AtTheHighestLoad", 400, 600, 800, 1200, 2250, 2400, 2, 2, 7},
    // One layer: the loaded pallet as it starts, 450 high.
    {"OneLayer", 400, 600, 800, 1200, 450, 2400, 2, 2, 1},
};

class PalletTable : public ::testing::TestWithParam<Pallet> {};

TEST_P(PalletTable, LayersAndClearance) {
    const Pallet& c = GetParam();
    DatiPallet d;
    d.piano = *DaDislocazione(c.p1, c.p2, c.o1, c.o2, 1200, 800);
    d.altezzaPallet = 150;
    d.altezzaContenitore = 300;
    d.altezzaCarico = c.altezzaCarico;
    d.altezzaMezzo = c.altezzaMezzo;
    ASSERT_EQ(StratiPallet(d), c.strati);

    const Vista pianta = PiantaPallet(d);
    EXPECT_TRUE(VistaCoerente(pianta, {Tipo::Contenitore}));
    EXPECT_EQ(Conta(pianta, Tipo::Contenitore),
              static_cast<std::size_t>(c.perLunghezza * c.perLarghezza));
    EXPECT_EQ(Conta(pianta, Tipo::Pallet), 1u);

    const Vista lungo = FiancoPallet(d, true);
    const Vista largo = FiancoPallet(d, false);
    EXPECT_TRUE(VistaCoerente(lungo, {Tipo::Contenitore, Tipo::Pallet}));
    EXPECT_TRUE(VistaCoerente(largo, {Tipo::Contenitore, Tipo::Pallet}));
    EXPECT_EQ(Conta(lungo, Tipo::Contenitore), static_cast<std::size_t>(c.perLunghezza * c.strati));
    EXPECT_EQ(Conta(largo, Tipo::Contenitore), static_cast<std::size_t>(c.perLarghezza * c.strati));
    // The loaded height is the pallet and its layers; nothing above the highest load.
    Mm cima = 0;
    for (const Elemento& e : DiTipo(lungo, {Tipo::Contenitore})) {
        cima = std::max(cima, e.r.Alto());
        EXPECT_FALSE(e.fuori);
    }
    EXPECT_EQ(cima, c.altezzaCarico);
    const auto luce = DiTipo(lungo, {Tipo::Luce});
    ASSERT_EQ(luce.size(), 1u);
    EXPECT_EQ(luce[0].r, (Rett{0, c.altezzaMezzo - kLuceCarrellista, 1200, kLuceCarrellista}));
    EXPECT_EQ(lungo.contorno.Alto(), c.altezzaMezzo);
    const auto& q = lungo.quote;
    EXPECT_TRUE(
        std::any_of(q.begin(), q.end(), [](const Quota& x) { return x.testo == "luce 150"; }));
    ASSERT_EQ(lungo.scritte.size(), 1u);
    EXPECT_EQ(lungo.scritte[0].dove, luce[0].r);
    EXPECT_EQ(lungo.scritte[0].testo, "luce 150 mm");
}

INSTANTIATE_TEST_SUITE_P(Table, PalletTable, ::testing::ValuesIn(kPallet),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(PalletDrawing, ALoadAboveTheHighestIsMarked) {
    // A height kept from another vehicle: 2550 reaches into the clearance of a 2400 one.
    DatiPallet d;
    d.piano = *DaDislocazione(400, 600, 800, 1200, 1200, 800);
    d.altezzaPallet = 150;
    d.altezzaContenitore = 300;
    d.altezzaCarico = 2550;
    d.altezzaMezzo = 2400;
    const Vista v = FiancoPallet(d, true);
    const auto sopra = DiTipo(v, {Tipo::Contenitore});
    EXPECT_EQ(std::count_if(sopra.begin(), sopra.end(), [](const Elemento& e) { return e.fuori; }),
              2);
}

TEST(PalletDrawing, WithoutAVehicleNoClearance) {
    DatiPallet d;
    d.piano = *DaDislocazione(400, 600, 800, 1200, 1200, 800);
    d.altezzaPallet = 150;
    d.altezzaContenitore = 300;
    d.altezzaCarico = 1050;
    const Vista v = FiancoPallet(d, true);
    EXPECT_EQ(Conta(v, Tipo::Luce), 0u);
    EXPECT_EQ(v.contorno.Alto(), 1050);
    EXPECT_TRUE(VistaCoerente(v, {Tipo::Contenitore, Tipo::Pallet}));
}

} // namespace
} // namespace velcaro::drawings
