// The stowage figures as tables: the worked examples, the edges
// (equal sizes, a value of 0), and overflow reported, never wrapped.
#include "stowage/StowageArithmetic.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace velcaro::stowage {
namespace {

// Largest 32-bit value, used to push products and sums out of range so that they must raise
// OverflowError.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Names each instantiated case after its row's name. gtest accepts only letters, digits and
// underscores there, with each name unique within a suite, and the row names keep to that.
template <typename Row> std::string Name(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// --- Stack limit ---

struct LimitRow {
    const char* name;
    std::int32_t Hv, Hc;
    std::optional<std::int32_t> expected;
};

// The limit is the vehicle height over the container height, with the remainder dropped. 2700 /
// 300 = 9, 2700 / 301 = 8.97 gives 8, 2400 / 2500 gives 0, and a zero height gives no limit at
// all.
const LimitRow kLimits[] = {
    {"WorkedExampleNine", 2700, 300, 9},
    {"ContainerAsHighAsVehicleGivesOne", 2700, 2700, 1},
    {"RemainderDropped", 2700, 301, 8},
    {"ZeroHeightLeavesLimitAlone", 2700, 0, std::nullopt},
    {"ContainerHigherThanVehicleGivesZero", 2400, 2500, 0},
};

class LimiteImpilabileTable : public ::testing::TestWithParam<LimitRow> {};
TEST_P(LimiteImpilabileTable, Limit) {
    const LimitRow& r = GetParam();
    EXPECT_EQ(LimiteImpilabile(r.Hv, r.Hc), r.expected);
}
INSTANTIATE_TEST_SUITE_P(Table, LimiteImpilabileTable, ::testing::ValuesIn(kLimits),
                         Name<LimitRow>);

// --- ContaDislocazione and per floor ---

struct CountRow {
    const char* name;
    std::int32_t p1, p2, o1, o2, k;
    std::optional<std::int32_t> expected;
};

// The count is the owner's first side over the pack's first, times the second over the second,
// with remainders dropped, times the layers k. 2450 / 400 = 6 and 13600 / 600 = 22 give 132 a
// floor, or 1188 over 9 layers. Turned, 2450 / 600 = 4 and 13600 / 400 = 34 give 136.
const CountRow kCounts[] = {
    {"WorkedExample1188", 400, 600, 2450, 13600, 9, 1188},
    {"OneLevelGives132PerFloor", 400, 600, 2450, 13600, 1, 132},
    {"QuarterTurnGives136PerFloor", 600, 400, 2450, 13600, 1, 136},
    {"PalletsOnTheFloor33", 800, 1200, 2450, 13600, 1, 33},
    {"PalletsTwoLevels66", 800, 1200, 2450, 13600, 2, 66},
    {"ContainersPerLayerOnPallet4", 400, 600, 800, 1200, 1, 4},
    {"TurnedOnThePallet3", 400, 600, 1200, 800, 1, 3},
    {"SideEqualToOwnerSideFitsOnce", 2450, 600, 2450, 13600, 1, 22},
    {"OneMillimetreMoreFitsNone", 2451, 600, 2450, 13600, 1, 0},
    {"SquareOwnerCountsAsUsual", 500, 500, 1000, 1000, 1, 4},
    {"NoLayersNoItems", 400, 600, 2450, 13600, 0, 0},
    {"FirstPackSideZeroIsTheDivisionError", 0, 600, 2450, 13600, 9, std::nullopt},
    {"SecondPackSideZeroIsTheDivisionError", 400, 0, 2450, 13600, 9, std::nullopt},
    {"AllZeroBeforeTheFirstAssociation", 0, 0, 0, 0, 1, std::nullopt},
};

class ContaDislocazioneTable : public ::testing::TestWithParam<CountRow> {};
TEST_P(ContaDislocazioneTable, Count) {
    const CountRow& r = GetParam();
    EXPECT_EQ(ContaDislocazione(r.p1, r.p2, r.o1, r.o2, r.k), r.expected);
    // PerPiano is the one-layer count, so it is compared only on rows whose k is 1.
    if (r.k == 1) {
        EXPECT_EQ(PerPiano(r.p1, r.p2, r.o1, r.o2), r.expected);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, ContaDislocazioneTable, ::testing::ValuesIn(kCounts),
                         Name<CountRow>);

TEST(ContaDislocazione, OverflowIsReportedNotWrapped) {
    // 100 000 × 100 000 per floor does not fit in 32 bits.
    EXPECT_THROW(ContaDislocazione(1, 1, 100000, 100000, 1), OverflowError);
    // The floor fits, the layers do not.
    EXPECT_THROW(ContaDislocazione(1, 1, 50000, 40000, 2), OverflowError);
    // 46340 squared is 2147395600, the largest square within 32 bits, so the count is returned
    // exactly at the edge. 50000 x 40000 = 2e9 fits, but doubling it does not.
    EXPECT_EQ(ContaDislocazione(1, 1, 46340, 46340, 1), 46340 * 46340);
}

// --- The saturated count: the best pattern, both ways round ---

const CountRow kSaturated[] = {
    // 300 x 450 on the EUR pallet: the grid lays 2 x 2 (or 2 x 2 turned), the pattern 6.
    {"MixedPatternBeatsTheGridOnThePallet", 300, 450, 800, 1200, 1, 6},
    {"ThreeLayersOfTheMixedPattern", 300, 450, 800, 1200, 3, 18},
    {"OwnerSidesInEitherOrderGiveOneCount", 450, 300, 1200, 800, 1, 6},
    // EUR pallets in a 40-foot container: 25 against 2 x 10 laid one way.
    {"PalletsInAFortyFootContainer25", 800, 1200, 2352, 12032, 1, 25},
    {"PalletsTwoLevels50", 800, 1200, 2352, 12032, 2, 50},
    // Where a grid is the best, the pattern is no worse: the quarter turn's 136.
    {"AsGoodAsTheBestGrid136", 400, 600, 2450, 13600, 1, 136},
    {"PackLargerBothWaysFitsNone", 2500, 2500, 2450, 13600, 1, 0},
    {"OwnerSideZeroHoldsNothing", 400, 600, 0, 13600, 1, 0},
    {"NoLayersNoItems", 400, 600, 2450, 13600, 0, 0},
    {"PackSideZeroIsTheDivisionError", 0, 600, 2450, 13600, 9, std::nullopt},
    {"AllZeroBeforeTheFirstAssociation", 0, 0, 0, 0, 1, std::nullopt},
};

class ContaSaturaTable : public ::testing::TestWithParam<CountRow> {};
TEST_P(ContaSaturaTable, Count) {
    const CountRow& r = GetParam();
    // In a 40-foot container the grid gives 2352 / 800 = 2 times 12032 / 1200 = 10, which is 20;
    // turned it gives 1 x 15. The pattern reaches 25. An owner side of zero counts 0 here, while a
    // pack side of zero gives no count.
    EXPECT_EQ(ContaSatura(r.p1, r.p2, r.o1, r.o2, r.k), r.expected);
    // SchemaSaturo gives one floor's pattern. It must exist exactly when the count does, and it
    // must list one placement per item.
    const auto schema = SchemaSaturo(r.p1, r.p2, r.o1, r.o2);
    ASSERT_EQ(schema.has_value(), r.expected.has_value());
    if (schema) {
        EXPECT_EQ(static_cast<std::size_t>(schema->count), schema->placements.size());
        // Never below the grid of the sides as given.
        EXPECT_GE(schema->count, PerPiano(r.p1, r.p2, r.o1, r.o2).value_or(0));
    }
}
INSTANTIATE_TEST_SUITE_P(Table, ContaSaturaTable, ::testing::ValuesIn(kSaturated), Name<CountRow>);

// A negative side and an owner side of 2000000 are refused with Error. 2000 x 1000 one-millimetre
// boxes make two million, past the limit of one million a floor. Exactly a million is accepted,
// and only its 10000 layers overflow.
TEST(ContaSatura, SizesTheSolverRefusesAreItalianErrorsAndOverflowIsReported) {
    EXPECT_THROW(ContaSatura(-400, 600, 2450, 13600, 1), Error);
    EXPECT_THROW(ContaSatura(400, 600, 2450, 2000000, 1), Error);
    try {
        ContaSatura(1, 1, 2000, 1000, 1);
        FAIL() << "two million boxes on one floor";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Troppe scatole per il piano: al massimo 1000000.");
    }
    // A million a floor fits; a million floors of them do not.
    EXPECT_EQ(ContaSatura(1, 1, 1000, 1000, 1), 1000000);
    EXPECT_THROW(ContaSatura(1, 1, 1000, 1000, 10000), OverflowError);
}

// --- Loaded pallets ---

struct LevelRow {
    const char* name;
    std::int32_t Hv, h, expected;
};

// Levels are the vehicle height over the loaded pallet height, with the remainder dropped: 2700 /
// 1050 = 2, 2400 / 1950 = 1, 2400 / 450 = 5.
const LevelRow kLevels[] = {
    {"TwoLevelsAt1050", 2700, 1050, 2},       {"OneLevelAt1950", 2400, 1950, 1},
    {"TwoLevelsAt1050In2400", 2400, 1050, 2}, {"FiveLevelsAtOneLayer", 2400, 450, 5},
    {"ExactlyTheVehicle", 2400, 2400, 1},
};

class LivelliPalletTable : public ::testing::TestWithParam<LevelRow> {};
TEST_P(LivelliPalletTable, Levels) {
    const LevelRow& r = GetParam();
    EXPECT_EQ(LivelliPallet(r.Hv, r.h), r.expected);
}
INSTANTIATE_TEST_SUITE_P(Table, LivelliPalletTable, ::testing::ValuesIn(kLevels), Name<LevelRow>);

// Only part of the message is matched: it must name the loaded pallet's height.
TEST(LivelliPallet, ZeroHeightIsAnItalianErrorNamingIt) {
    try {
        LivelliPallet(2400, 0);
        FAIL() << "nessun errore";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("ALTEZZA del PALLET carico è zero"), std::string::npos)
            << e.what();
    }
}

TEST(AltezzaMassimaPallet, ClearanceOf150) {
    // The highest pallet is the vehicle height less a 150 mm clearance. 2400 gives 2250, 150 gives
    // 0, 100 gives -50 with no clamp, and the smallest 32-bit value overflows.
    EXPECT_EQ(AltezzaMassimaPallet(2400), 2250);
    EXPECT_EQ(AltezzaMassimaPallet(150), 0);
    EXPECT_EQ(AltezzaMassimaPallet(100), -50);
    EXPECT_THROW(AltezzaMassimaPallet(std::numeric_limits<std::int32_t>::min()), OverflowError);
}

// The height spin: Hv 2400, Hc 300, Hp 150 gives 450 to 2250 by 300.
TEST(AltezzaMassimaPallet, HeightSpinByLayers) {
    // The spin starts at one container layer on the pallet base, 300 + 150. It then climbs one 300
    // mm layer at a time while it stays within 2250.
    const std::int32_t h0 = 300 + 150;
    const std::int32_t max = AltezzaMassimaPallet(2400);
    std::vector<std::int32_t> steps;
    for (std::int32_t h = h0; h <= max; h += 300)
        steps.push_back(h);
    EXPECT_EQ(steps, (std::vector<std::int32_t>{450, 750, 1050, 1350, 1650, 1950, 2250}));
    EXPECT_EQ(LivelliPallet(2400, 1950), 1);
    EXPECT_EQ(LivelliPallet(2400, 1050), 2);
}

// --- Layers, containers and load on the pallet ---

struct PalletRow {
    const char* name;
    std::int32_t h, Hp, Hc, perStrato, G, portata;
    std::int32_t strati, contenitori, carico;
    quantities::Semaforo luce;
};

// Layers are the loaded height less the pallet base, over the container height: (1050 - 150) / 300
// = 3, and 899 / 300 = 2 for 1049. Containers are layers times the count per layer, 3 x 4 = 12,
// and the load is 12 x 25 = 300 kg.
const PalletRow kPallets[] = {
    {"WorkedExample", 1050, 150, 300, 4, 25, 1500, 3, 12, 300, quantities::Semaforo::Verde},
    {"LoadEqualToPayloadIsGreen", 1050, 150, 300, 4, 25, 300, 3, 12, 300,
     quantities::Semaforo::Verde},
    {"OneKilogramAboveIsRed", 1050, 150, 300, 4, 25, 299, 3, 12, 300, quantities::Semaforo::Rosso},
    {"OneLayer", 450, 150, 300, 4, 25, 1500, 1, 4, 100, quantities::Semaforo::Verde},
    {"RemainderOfTheHeightDropped", 1049, 150, 300, 4, 25, 1500, 2, 8, 200,
     quantities::Semaforo::Verde},
    {"HeavyContainers", 1050, 144, 300, 4, 1025, 1500, 3, 12, 12300, quantities::Semaforo::Rosso},
};

class PalletTable : public ::testing::TestWithParam<PalletRow> {};
TEST_P(PalletTable, LayersContainersLoadLight) {
    const PalletRow& r = GetParam();
    const std::int32_t strati = StratiPallet(r.h, r.Hp, r.Hc);
    EXPECT_EQ(strati, r.strati);
    const std::int32_t contenitori = ContenitoriPallet(strati, r.perStrato);
    EXPECT_EQ(contenitori, r.contenitori);
    const std::int32_t carico = CaricoPallet(contenitori, r.G);
    EXPECT_EQ(carico, r.carico);
    // The light stays green while the load is at most the payload: 300 against 300 is green, and
    // 300 against 299 is red.
    EXPECT_EQ(SemaforoCarico(carico, r.portata), r.luce);
}
INSTANTIATE_TEST_SUITE_P(Table, PalletTable, ::testing::ValuesIn(kPallets), Name<PalletRow>);

// Only part of the message is matched: it must name the container's height.
TEST(StratiPallet, ZeroContainerHeightIsAnItalianErrorNamingIt) {
    try {
        StratiPallet(1050, 150, 0);
        FAIL() << "nessun errore";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("ALTEZZA del CONTENITORE è zero"), std::string::npos)
            << e.what();
    }
}

TEST(CaricoPallet, OverflowIsReportedNotWrapped) {
    // kMax x 2 and 100000 x 100000 both pass 32 bits, and the smallest 32-bit value less the
    // pallet height goes below the range.
    EXPECT_THROW(ContenitoriPallet(kMax, 2), OverflowError);
    EXPECT_THROW(CaricoPallet(100000, 100000), OverflowError);
    EXPECT_THROW(StratiPallet(std::numeric_limits<std::int32_t>::min(), 1, 300), OverflowError);
}

// --- Vehicle totals ---

constexpr double kVolumeMezzo = 89.964; // 2450 × 13600 × 2700 mm

// a times b gives the containers stowed, and times P the pieces. c plus d, times a, gives the
// weight. a units of w x l x h mm give the volume in cubic metres.
struct TotalsRow {
    const char* name;
    std::int32_t a, b, c, d, w, l, h, P;
    std::int32_t contenitori, pezzi, peso;
    double volume;
    std::int32_t volumeMostrato, saturazione;
};

// With a pallet: 66 x 12 = 792 containers and 40 x 792 = 31680 pieces. The weight is 66 x (25 +
// 300) = 21450 kg and the volume 66 x 0.8 x 1.2 x 1.05 = 66.528 m³. The shown 67 over 89.964 is
// 74.47 %, which gives 74.
const TotalsRow kTotals[] = {
    {"WithoutPallet", 1188, 1, 25, 0, 400, 600, 300, 40, 1188, 47520, 29700, 85.536, 86, 96},
    {"WithPallet", 66, 12, 25, 300, 800, 1200, 1050, 40, 792, 31680, 21450, 66.528, 67, 74},
    {"NothingStowed", 0, 12, 25, 300, 800, 1200, 1050, 40, 0, 0, 0, 0.0, 0, 0},
};

class TotaliTable : public ::testing::TestWithParam<TotalsRow> {};
TEST_P(TotaliTable, Totals) {
    const TotalsRow& r = GetParam();
    const std::int32_t contenitori = ContenitoriStivati(r.a, r.b);
    EXPECT_EQ(contenitori, r.contenitori);
    EXPECT_EQ(PezziStivati(r.P, contenitori), r.pezzi);
    EXPECT_EQ(PesoCarico(r.c, r.d, r.a), r.peso);
    EXPECT_NEAR(VolumeCarico(r.a, r.w, r.l, r.h), r.volume, 1e-9);
    // Saturation uses the rounded volume shown and not the exact one: 86 / 89.964 is 95.6 %, which
    // gives 96.
    EXPECT_EQ(SaturazioneMezzo(r.volumeMostrato, kVolumeMezzo), r.saturazione);
}
INSTANTIATE_TEST_SUITE_P(Table, TotaliTable, ::testing::ValuesIn(kTotals), Name<TotalsRow>);

TEST(SaturazioneMezzo, GaugeBetweenZeroAndHundred) {
    // The gauge is held between 0 and 100. 200 m³ clamps to 100, and a negative volume clamps to
    // 0.
    EXPECT_EQ(SaturazioneMezzo(200, kVolumeMezzo), 100);
    EXPECT_EQ(SaturazioneMezzo(-5, kVolumeMezzo), 0);
    EXPECT_EQ(SaturazioneMezzo(90, kVolumeMezzo), 100); // 100.04
    EXPECT_EQ(SaturazioneMezzo(1, 1e-12), 100);         // far beyond, no overflow
    // Halves go to the even neighbour: 1 of 8 m³ is 12.5 %.
    EXPECT_EQ(SaturazioneMezzo(1, 8), 12);
    EXPECT_EQ(SaturazioneMezzo(3, 8), 38); // 37.5
}

TEST(SaturazioneMezzo, ZeroVehicleVolumeIsAnItalianErrorNamingIt) {
    try {
        // A zero vehicle volume is refused, with an Italian message naming that volume.
        SaturazioneMezzo(86, 0);
        FAIL() << "nessun errore";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("VOLUME del MEZZO di TRASPORTO è zero"),
                  std::string::npos)
            << e.what();
    }
}

TEST(Totali, EveryProductOfCountsIsChecked) {
    // Every product and sum of counts is checked: 1e10 containers, 2.4e9 pieces, kMax plus a
    // weight and 1025 x 3000000 all raise OverflowError. 40 x 12 = 480 pieces a pallet still fits.
    EXPECT_THROW(ContenitoriStivati(100000, 100000), OverflowError);
    EXPECT_THROW(PezziStivati(40, 60000000), OverflowError);
    EXPECT_THROW(PesoCarico(kMax, 1, 1), OverflowError);
    EXPECT_THROW(PesoCarico(1025, 0, 3000000), OverflowError);
    EXPECT_THROW(PezziPallet(100000, 100000), OverflowError);
    EXPECT_EQ(PezziPallet(40, 12), 480);
}

// --- What OK refuses ---

struct StackRow {
    const char* name;
    std::int32_t impilati, altezzaUnita, altezzaMezzo;
    bool pallet;
    const char* expected; // nullptr: accepted
};

// The stack height is the count times one unit's height, accepted up to and including the vehicle
// height. 5 x 540 = 2700 fits, while 6 x 544 = 3264, and 7 x 400 = 2800 against 2799, are refused.
const StackRow kStacks[] = {
    {"FourEpalOf544Fit", 4, 544, 2700, true, nullptr},
    {"StackEqualToTheRoofFits", 5, 540, 2700, true, nullptr},
    {"SixContainersOf400Fit", 6, 400, 2700, false, nullptr},
    {"SixEpalOf544AboveTheRoof", 6, 544, 2700, true,
     "Il carico supera l'altezza del Mezzo di Trasporto:\r6 PALLET impilati da 544 mm = 3264 mm,"
     "\roltre i 2700 mm del Mezzo.\rRidurre la Q.tà impilabile prima di confermare."},
    {"NinePalletsOf1264AboveTheRoof", 9, 1264, 2700, true,
     "Il carico supera l'altezza del Mezzo di Trasporto:\r9 PALLET impilati da 1264 mm = 11376 "
     "mm,\roltre i 2700 mm del Mezzo.\rRidurre la Q.tà impilabile prima di confermare."},
    {"OneMillimetreAboveWithoutPallet", 7, 400, 2799, false,
     "Il carico supera l'altezza del Mezzo di Trasporto:\r7 CONTENITORI impilati da 400 mm = "
     "2800 mm,\roltre i 2799 mm del Mezzo.\rRidurre la Q.tà impilabile prima di confermare."},
};

class StackTable : public ::testing::TestWithParam<StackRow> {};

TEST_P(StackTable, Refusal) {
    const StackRow& r = GetParam();
    // The refusal separates its lines with carriage returns, and the pallet flag decides whether
    // it says PALLET or CONTENITORI.
    const auto got = PilaOltreIlMezzo(r.impilati, r.altezzaUnita, r.altezzaMezzo, r.pallet);
    // gtest streams the value only when the check fails, which is when got holds a message, so
    // *got is never read from an empty optional.
    if (r.expected == nullptr)
        EXPECT_FALSE(got.has_value()) << *got;
    else
        EXPECT_EQ(got.value_or("(accepted)"), r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, StackTable, ::testing::ValuesIn(kStacks), Name<StackRow>);

TEST(PilaOltreIlMezzo, StackHeightOverflowIsReported) {
    EXPECT_EQ(AltezzaPila(6, 544), 3264);
    // kMax units of 2 mm overflow the stack height, so OverflowError is raised instead of a
    // refusal.
    EXPECT_THROW(PilaOltreIlMezzo(kMax, 2, 2700, true), OverflowError);
}

TEST(CaricoOltreLaPortata, EqualPassesAboveIsRefusedNamingBoth) {
    // Only a load above the payload is refused: equal loads, zero included, pass. 1501 against
    // 1500 gives a message naming both in kg.
    EXPECT_FALSE(CaricoOltreLaPortata(1500, 1500).has_value());
    EXPECT_FALSE(CaricoOltreLaPortata(0, 0).has_value());
    EXPECT_EQ(CaricoOltreLaPortata(1501, 1500).value_or(""),
              "Il carico del PALLET supera la sua Portata Max:\r1501 Kg su 1500 Kg.\r"
              "Ridurre il n° di Strati prima di confermare.");
}

} // namespace
} // namespace velcaro::stowage
