/*
 * Table tests of the packing arithmetic, each table a list of rows run through one function of
 * SolutionArithmetic. Separate tests feed inputs whose results pass 32 or 64 bits; these must
 * throw OverflowError rather than wrap. Lengths are millimetres, weights are PesoNetto in
 * ten-thousandths of a kilogram, and grammage is grams per square metre. The ImpostazioniTramezzi
 * constants switch separators on or off, and with them the bottom sheet (second flag) and the top
 * sheet (third flag). Where a value is rounded, the rows pin half to even.
 */
#include "quantities/SolutionArithmetic.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace velcaro::quantities {
namespace {

// Pushes a single argument past 32 bits, so the overflow tests can check that the functions throw
// instead of wrapping.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// Tolerance for the double results, which are compared with EXPECT_NEAR and never with exact
// equality.
constexpr double kTol = 1e-9;

// Flag order as the constants use it: separators on, bottom sheet, top sheet. kSenzaMaSpuntati
// ticks both ends with separators off, and the rows show the ends are then ignored.
const ImpostazioniTramezzi kSenza{false, false, false};
const ImpostazioniTramezzi kSenzaMaSpuntati{false, true, true};
const ImpostazioniTramezzi kNessunEstremo{true, false, false};
const ImpostazioniTramezzi kFondo{true, true, false};
const ImpostazioniTramezzi kTesta{true, false, true};
const ImpostazioniTramezzi kEntrambi{true, true, true};

// Names each instantiated row by its fault text. Google Test needs these names unique and made
// only of letters, digits and underscores, so every fault string in a table must keep to that.
template <typename Row> std::string Name(const ::testing::TestParamInfo<Row>& info) {
    return info.param.fault;
}

// --- Space left over ---

struct SpaceRow {
    const char* fault;
    // As the rows use them: P the piece's side, C the container's length, S the sheet thickness, c
    // the interpenetration and n the number of pieces or layers.
    std::int32_t P, C, S, c, n;
    ImpostazioniTramezzi t;
    std::int32_t expected;
};

// Worked: 600 - 3×190 = 30. With c = 40, each piece after the first takes 150, so 600 - 190 -
// 2×150 = 110. For 3 layers of 120 in 400 (40 left), each 3 mm sheet takes 3: both ends count 4
// sheets (28), top only 3 (31), neither end 2 (34). Two layers with both ends: 400 - 240 - 9 =
// 151.
const SpaceRow kSpaces[] = {
    {"ThreePiecesAlongA", 190, 600, 0, 0, 3, kSenza, 30},
    {"PlanAxisUnaffectedBySeparatorSettings", 190, 600, 0, 0, 3, kEntrambi, 30},
    {"InterpenetrationShortensEachFurtherPiece", 190, 600, 0, 40, 3, kSenza, 110},
    {"LayersWithSheetsAndBothEndSheets", 120, 400, 3, 0, 3, kEntrambi, 28},
    {"TopSheetOnly", 120, 400, 3, 0, 3, kTesta, 31},
    {"NoEndSheetsStillOneSheetPerLayer", 120, 400, 3, 0, 3, kNessunEstremo, 34},
    {"ThicknessIgnoredWithoutSeparators", 120, 400, 3, 0, 3, kSenza, 40},
    {"EndBoxesIgnoredWithoutSeparators", 120, 400, 3, 0, 3, kSenzaMaSpuntati, 40},
    {"OneLayerLessLeavesOnePitchMore", 120, 400, 3, 0, 2, kEntrambi, 151},
    {"PiecesThatDoNotFitLeaveANegativeSpace", 190, 300, 0, 0, 2, kSenza, -80},
};

class SpazioAvanzatoTable : public ::testing::TestWithParam<SpaceRow> {};

TEST_P(SpazioAvanzatoTable, LeftOver) {
    const SpaceRow& r = GetParam();
    EXPECT_EQ(CalcolaSpazioAvanzato(r.P, r.C, r.S, r.c, r.n, r.t), r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SpazioAvanzatoTable, ::testing::ValuesIn(kSpaces), Name<SpaceRow>);

TEST(CalcolaSpazioAvanzato, OverflowIsReportedNotWrapped) {
    // kMax plus two more pieces cannot fit in 32 bits, so the call must throw.
    EXPECT_THROW(CalcolaSpazioAvanzato(kMax, 0, 0, 0, 3, kSenza), OverflowError);
}

// --- Net weight ---

struct WeightRow {
    const char* fault;
    // D1, D2 are the sheet's sides and w the piece's grams. g is the grammage, a×b the pieces per
    // layer, x the extra pieces per layer and h the layers.
    std::int32_t D1, D2, w, g, a, b, x, h;
    ModoPeso modo;
    ImpostazioniTramezzi t;
    PesoNetto expected;
};

const WeightRow kWeights[] = {
    {"AllLayersOfPieces", 600, 400, 250, 0, 4, 5, 0, 2, ModoPeso::TuttiGliStrati, kSenza, 100000},
    {"UpperLayersLeaveOutTheFirst", 600, 400, 250, 0, 4, 5, 0, 2, ModoPeso::StratiSuperiori, kSenza,
     50000},
    {"GrammageIgnoredWithoutSeparators", 600, 400, 250, 400, 4, 5, 0, 4, ModoPeso::TuttiGliStrati,
     kSenzaMaSpuntati, 200000},
    {"SheetsBetweenLayersAndTopSheet", 600, 400, 250, 400, 4, 5, 0, 4, ModoPeso::TuttiGliStrati,
     kTesta, 203840},
    {"SheetsBetweenLayersAndBothEndSheets", 600, 400, 250, 400, 4, 5, 0, 4,
     ModoPeso::TuttiGliStrati, kEntrambi, 204800},
    {"UpperLayersCountTheTopSheet", 600, 400, 250, 400, 4, 5, 0, 4, ModoPeso::StratiSuperiori,
     kTesta, 153840},
    {"UpperLayersNeverCountTheBottomSheet", 600, 400, 250, 400, 4, 5, 0, 4,
     ModoPeso::StratiSuperiori, kFondo, 152880},
    {"ExtraPiecesPerLayer", 600, 400, 250, 0, 4, 5, 2, 2, ModoPeso::TuttiGliStrati, kSenza, 110000},
    {"NegativeExtraOfAnUnfilledRowCancelsThePieces", 600, 400, 250, 0, 4, 5, -20, 2,
     ModoPeso::TuttiGliStrati, kSenza, 0},
    {"HalfTenThousandthRoundsDownToEven", 125, 250, 0, 1000, 0, 0, 0, 2, ModoPeso::TuttiGliStrati,
     kNessunEstremo, 312},
    {"HalfTenThousandthRoundsUpToEven", 125, 250, 0, 1000, 0, 0, 0, 4, ModoPeso::TuttiGliStrati,
     kNessunEstremo, 938},
    {"GramsKeptAsTenThousandths", 600, 400, 1, 0, 1, 1, 0, 1, ModoPeso::TuttiGliStrati, kSenza, 10},
    {"WeightBeyondThirtyTwoBitsOfTenThousandths", 600, 400, 1000000, 0, 100, 100, 0, 10,
     ModoPeso::TuttiGliStrati, kSenza, 1000000000000LL},
};

class PesoNettoTable : public ::testing::TestWithParam<WeightRow> {};

TEST_P(PesoNettoTable, TenThousandthsOfAKilogram) {
    const WeightRow& r = GetParam();
    EXPECT_EQ(CalcolaPesoNetto(r.D1, r.D2, r.w, r.g, r.a, r.b, r.x, r.h, r.modo, r.t), r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PesoNettoTable, ::testing::ValuesIn(kWeights), Name<WeightRow>);

TEST(CalcolaPesoNetto, PieceCountPastThirtyTwoBitsIsReported) {
    // 65536×65536 is 2^32 pieces, one past the 32-bit range, even at 1 g each.
    EXPECT_THROW(
        CalcolaPesoNetto(600, 400, 1, 0, 65536, 65536, 0, 1, ModoPeso::TuttiGliStrati, kSenza),
        OverflowError);
}

TEST(CalcolaPesoNetto, WeightPastSixtyFourBitsIsReported) {
    // Both the sides and the grammage at kMax push the sheet weight past 64 bits.
    EXPECT_THROW(CalcolaPesoNetto(kMax, kMax, 0, kMax, 0, 0, 0, kMax, ModoPeso::TuttiGliStrati,
                                  kNessunEstremo),
                 OverflowError);
}

struct LightRow {
    const char* fault;
    PesoNetto peso;
    const char* portata;
    Semaforo expected;
    const char* file;
};

// The payload is text in kilograms, so "10" is 100000. Green is only strictly below it, and "0" is
// yellow whatever the weight. The largest 32-bit payload times 10000 still fits PesoNetto and
// equals the weight, so that row is red.
const LightRow kLights[] = {
    {"BelowPayloadIsGreen", 99999, "10", Semaforo::Verde, "Images\\Traffic Light GREEN.ICO"},
    {"ExactlyThePayloadIsRed", 100000, "10", Semaforo::Rosso, "Images\\Traffic Light RED.ICO"},
    {"AbovePayloadIsRed", 100001, "10", Semaforo::Rosso, "Images\\Traffic Light RED.ICO"},
    {"NoPayloadIsYellowWhateverTheWeight", 100000000, "0", Semaforo::Giallo,
     "Images\\Traffic Light JELLOW.ICO"},
    {"NoPayloadIsYellowEvenWithNoWeight", 0, "0", Semaforo::Giallo,
     "Images\\Traffic Light JELLOW.ICO"},
    {"PayloadTextIsTrimmed", 100000, "  1500 ", Semaforo::Verde, "Images\\Traffic Light GREEN.ICO"},
    {"LargestPayloadDoesNotOverflow", 21474836470000LL, "2147483647", Semaforo::Rosso,
     "Images\\Traffic Light RED.ICO"},
};

class SemaforoTable : public ::testing::TestWithParam<LightRow> {};

TEST_P(SemaforoTable, Light) {
    const LightRow& r = GetParam();
    const Semaforo s = SemaforoPortata(r.peso, std::string_view(r.portata));
    EXPECT_EQ(s, r.expected);
    EXPECT_STREQ(FileSemaforo(s), r.file);
}

INSTANTIATE_TEST_SUITE_P(Table, SemaforoTable, ::testing::ValuesIn(kLights), Name<LightRow>);

TEST(SemaforoPortata, PayloadThatIsNotAWholeNumberIsAConversionError) {
    // A payload written with separators is not a whole number. It throws ConversionError, and its
    // text quotes the value.
    try {
        SemaforoPortata(0, std::string_view("1.500,5"));
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'1.500,5' is not a valid integer value");
    }
}

// --- Void filling ---

struct FillRow {
    const char* fault;
    // dA, dB are the space left along A and B, PA, PB the piece's sides, CA, CB the container's
    // sides, cA, cB the interpenetration and h the layers. The expected result lists quantitaA,
    // quantitaB, perStrato, tuttiStrati.
    std::int32_t dA, dB, PA, PB, CA, CB, cA, cB, h;
    Riempimento expected;
};

// First row worked: the 130 left along A takes the piece turned (120) once, and along B's 500 it
// fits 500/190 = 2 times. That gives 2 per layer and 6 on 3 layers. A space equal to the side, 120
// against 120, takes nothing: it must be larger.
const FillRow kFills[] = {
    {"TurnedPieceInStripAlongA", 130, 10, 190, 120, 600, 500, 0, 0, 3, {1, 0, 2, 6}},
    {"StripAlongBWinsOverStripAlongA", 130, 140, 190, 120, 600, 500, 0, 0, 3, {1, 1, 3, 9}},
    {"PieceAsPlacedThenTurnedAlongA", 200, 10, 190, 120, 600, 500, 0, 0, 2, {1, 0, 2, 4}},
    {"StripAlongBTurned", 10, 150, 120, 190, 600, 500, 0, 0, 2, {0, 1, 3, 6}},
    {"NoStripWhenNothingIsLeftOver", 30, 20, 190, 120, 600, 500, 0, 0, 3, {0, 0, 0, 0}},
    {"SpaceEqualToTheSideIsNoStrip", 120, 120, 190, 120, 600, 500, 0, 0, 3, {0, 0, 0, 0}},
    {"InterpenetrationPacksTheStripCloser", 250, 10, 190, 120, 600, 500, 40, 20, 1, {2, 0, 6, 6}},
    {"LaterStripWinsEvenWithNothing", 200, 150, 190, 100, 130, 500, 150, 0, 3, {2, 0, 0, 0}},
    {"NoLayersNoPiecesInAllLayers", 130, 10, 190, 120, 600, 500, 0, 0, 0, {1, 0, 2, 0}},
    // A turned 190 mm side does not go across a 150 mm container: no piece, not one.
    {"SideLongerThanTheContainerFitsNone", 130, 10, 190, 120, 700, 150, 0, 0, 3, {0, 0, 0, 0}},
    {"InterpenetrationNotBelowSideFillsNothing",
     400,
     400,
     190,
     120,
     600,
     500,
     190,
     0,
     3,
     {0, 0, 0, 0}},
};

class RiempimentoTable : public ::testing::TestWithParam<FillRow> {};

TEST_P(RiempimentoTable, Strips) {
    const FillRow& r = GetParam();
    const Riempimento got = CalcolaRiempimento(r.dA, r.dB, r.PA, r.PB, r.CA, r.CB, r.cA, r.cB, r.h);
    EXPECT_EQ(got.quantitaA, r.expected.quantitaA);
    EXPECT_EQ(got.quantitaB, r.expected.quantitaB);
    EXPECT_EQ(got.perStrato, r.expected.perStrato);
    EXPECT_EQ(got.tuttiStrati, r.expected.tuttiStrati);
}

INSTANTIATE_TEST_SUITE_P(Table, RiempimentoTable, ::testing::ValuesIn(kFills), Name<FillRow>);

TEST(CalcolaRiempimento, AllLayersPastThirtyTwoBitsIsReported) {
    // Two pieces per layer times kMax layers overflows tuttiStrati.
    EXPECT_THROW(CalcolaRiempimento(130, 10, 190, 120, 600, 500, 0, 0, kMax), OverflowError);
}

// --- Fill percentage ---

struct FillPercentRow {
    const char* fault;
    std::int32_t CA, CB, CH, dA, dB, dH;
    std::int32_t expected;
};

// Worked: (8 - 3)/8 = 62.5% → 62 and 127/200 = 63.5% → 64, both half to even. 570×360×372 over
// 600×400×400 is about 79.5% → 80. A container of zero volume gives 0 rather than a division by
// zero. 2,000,000 cubed is 8×10^18, and its 62.5% must still come out as 62.
const FillPercentRow kPercents[] = {
    {"ExactHalfRoundsDownToEven", 8, 1, 1, 3, 0, 0, 62},
    {"ExactHalfRoundsUpToEven", 200, 1, 1, 73, 0, 0, 64},
    {"FullContainer", 600, 400, 400, 0, 0, 0, 100},
    {"AllThreeAxesLeaveSpace", 600, 400, 400, 30, 40, 28, 80},
    {"EmptyContainer", 600, 400, 400, 600, 0, 0, 0},
    {"ContainerWithoutVolume", 0, 400, 400, 0, 0, 0, 0},
    {"LargeContainerStaysExact", 2000000, 2000000, 2000000, 750000, 0, 0, 62},
};

class SaturazioneTable : public ::testing::TestWithParam<FillPercentRow> {};

TEST_P(SaturazioneTable, Percentage) {
    const FillPercentRow& r = GetParam();
    EXPECT_EQ(CalcolaSaturazione(r.CA, r.CB, r.CH, r.dA, r.dB, r.dH), r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SaturazioneTable, ::testing::ValuesIn(kPercents),
                         Name<FillPercentRow>);

// --- Calculated fields ---

struct FieldsRow {
    const char* fault;
    // q is the row's quantity and qSat the filled quantity, empty when the row was never filled. w
    // is the piece's grams and g the grammage.
    std::int32_t CA, CB, qA, qB, qH, q;
    std::optional<std::int32_t> qSat;
    std::int32_t w, g;
    ImpostazioniTramezzi t;
    double carico;
    std::optional<double> caricoSaturo;
    std::optional<std::int32_t> numeroTramezzi;
};

// Worked: four layers of 20 pieces of 250 g leave three resting on the first. That is 15 kg on
// 0.24 m², or 62.5 kg/m², plus 1.6 for the sheets at 0.4 kg/m² each; with both ends the load stays
// 64.1 but 5 sheets are counted. A filled row scales by 96/80 = 1.2. caricoSaturo is empty when
// qSat is missing or q is 0, and numeroTramezzi is empty without separators.
const FieldsRow kFields[] = {
    {"FourLayersTopSheet", 600, 400, 4, 5, 4, 80, {}, 250, 400, kTesta, 64.1, {}, 4},
    {"BottomSheetNotPartOfTheLoad", 600, 400, 4, 5, 4, 80, {}, 250, 400, kEntrambi, 64.1, {}, 5},
    {"SingleLayerCountsItself",
     600,
     400,
     4,
     5,
     1,
     20,
     {},
     250,
     400,
     kTesta,
     20.0 / 0.96 + 0.4,
     {},
     2},
    {"SheetBetweenTwoLayersNotInTheLoad",
     600,
     400,
     4,
     5,
     2,
     40,
     {},
     250,
     400,
     kTesta,
     20.0 / 0.96 + 0.4,
     {},
     2},
    {"NoSeparatorsNoSheetTermAndNoCount",
     600,
     400,
     4,
     5,
     4,
     80,
     {},
     250,
     400,
     kSenzaMaSpuntati,
     62.5,
     {},
     {}},
    {"FilledRowScalesTheLoad", 600, 400, 4, 5, 4, 80, 96, 250, 400, kTesta, 64.1, 1.2 * 64.1, 4},
    {"EmptyFilledQuantityLeavesSaturatedLoadEmpty",
     600,
     400,
     4,
     5,
     4,
     80,
     {},
     250,
     0,
     kSenza,
     62.5,
     {},
     {}},
    {"ZeroFilledQuantityStillGivesAValue", 600, 400, 4, 5, 4, 80, 0, 250, 0, kSenza, 62.5, 0.0, {}},
    {"NoQuantityLeavesSaturatedLoadEmpty", 600, 400, 0, 5, 4, 0, 96, 250, 0, kSenza, 0.0, {}, {}},
    {"NoFloorGivesTheSheetLoad", 0, 400, 4, 5, 4, 80, {}, 250, 400, kTesta, 1600.0, {}, 4},
    {"NoLayersNoPieceLoad", 600, 400, 4, 5, 0, 0, {}, 250, 400, kTesta, 0.4, {}, 1},
};

class CampiCalcolatiTable : public ::testing::TestWithParam<FieldsRow> {};

TEST_P(CampiCalcolatiTable, Fields) {
    const FieldsRow& r = GetParam();
    const CampiCalcolati c =
        CalcolaCampiCalcolati(r.CA, r.CB, r.qA, r.qB, r.qH, r.q, r.qSat, r.w, r.g, r.t);
    EXPECT_NEAR(c.carico, r.carico, kTol);
    ASSERT_EQ(c.caricoSaturo.has_value(), r.caricoSaturo.has_value());
    if (r.caricoSaturo) {
        EXPECT_NEAR(*c.caricoSaturo, *r.caricoSaturo, kTol);
    }
    EXPECT_EQ(c.numeroTramezzi, r.numeroTramezzi);
}

INSTANTIATE_TEST_SUITE_P(Table, CampiCalcolatiTable, ::testing::ValuesIn(kFields), Name<FieldsRow>);

TEST(StratiSovrapposti, LayersRestingOnTheFirst) {
    // A single layer counts as one resting layer, which is why SingleLayerCountsItself equals the
    // two-layer row.
    EXPECT_EQ(StratiSovrapposti(0), 0);
    EXPECT_EQ(StratiSovrapposti(1), 1);
    EXPECT_EQ(StratiSovrapposti(2), 1);
    EXPECT_EQ(StratiSovrapposti(4), 3);
}

// --- Layer editing ---

struct PerLayerRow {
    const char* fault;
    std::int32_t qSat, q, qH;
    std::int32_t extra, perStrato;
};

const PerLayerRow kPerLayer[] = {
    {"FilledRowExtraPerLayer", 96, 80, 4, 4, 24},
    {"UnfilledRowCancelsItsPieces", 0, 80, 4, -20, 0},
    {"DivisionTruncatesTowardZero", 0, 81, 4, -20, 0},
    {"RowWithoutLayers", 0, 0, 0, 0, 0},
};

class PerLayerTable : public ::testing::TestWithParam<PerLayerRow> {};

TEST_P(PerLayerTable, Counts) {
    const PerLayerRow& r = GetParam();
    EXPECT_EQ(PezziExtraPerStrato(r.qSat, r.q, r.qH), r.extra);
    EXPECT_EQ(PezziPerStrato(r.qSat, r.qH), r.perStrato);
}

INSTANTIATE_TEST_SUITE_P(Table, PerLayerTable, ::testing::ValuesIn(kPerLayer), Name<PerLayerRow>);

struct LayerQuantityRow {
    const char* fault;
    std::int32_t qA, qB, extra;
    bool filled;
    std::int32_t L, expected;
};

// 4×5 on 3 layers is 60. A filled row keeps 2 extra per layer, (20 + 2)×3 = 66; an unfilled row
// ignores the extra.
const LayerQuantityRow kLayerQuantities[] = {
    {"LoweringFourToThreeLayers", 4, 5, 0, false, 3, 60},
    {"FilledRowKeepsItsExtraPieces", 4, 5, 2, true, 3, 66},
    {"UnfilledRowIgnoresTheExtraBox", 4, 5, 2, false, 3, 60},
};

class QuantitaConStratiTable : public ::testing::TestWithParam<LayerQuantityRow> {};

TEST_P(QuantitaConStratiTable, Quantity) {
    const LayerQuantityRow& r = GetParam();
    EXPECT_EQ(QuantitaConStrati(r.qA, r.qB, r.extra, r.filled, r.L), r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, QuantitaConStratiTable, ::testing::ValuesIn(kLayerQuantities),
                         Name<LayerQuantityRow>);

struct FirstLayerRow {
    const char* fault;
    PesoNetto U;
    std::int32_t larghezza, lunghezza;
    std::optional<double> expected;
};

const FirstLayerRow kFirstLayer[] = {
    {"FifteenKilogramsOnPointTwentyFour", 150000, 400, 600, 62.5},
    {"LoadKeptToFourDecimals", 10000, 1000, 3000, 0.3333},
    {"AreaRoundedToTenThousandthsFirst", 312, 125, 250, 1.0},
    {"NoFloorShowsNothing", 150000, 0, 600, std::nullopt},
    {"FloorBelowATenThousandthShowsNothing", 150000, 1, 1, std::nullopt},
};

class CaricoPrimoStratoTable : public ::testing::TestWithParam<FirstLayerRow> {};

TEST_P(CaricoPrimoStratoTable, Load) {
    const FirstLayerRow& r = GetParam();
    const std::optional<double> got = CaricoPrimoStrato(r.U, r.larghezza, r.lunghezza);
    ASSERT_EQ(got.has_value(), r.expected.has_value());
    if (r.expected) {
        EXPECT_NEAR(*got, *r.expected, kTol);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CaricoPrimoStratoTable, ::testing::ValuesIn(kFirstLayer),
                         Name<FirstLayerRow>);

// --- Top layers ---

struct TopRow {
    const char* fault;
    std::int32_t H0, p, k, S;
    ImpostazioniTramezzi t;
    UltimiStrati expected;
};

// Worked: without separators the space is 260 - 120 = 140, with 2 layers of 120 using 240. With 3
// mm sheets the pitch is 123 and 2 layers use 246; the space is 260 - 120 - 3 - 3 = 134 with the
// top sheet and 137 without. A negative pitch offers no layers.
const TopRow kTops[] = {
    {"SeparatorsWithTopSheet", 260, 120, 0, 3, kTesta, {134, 123, 2, 246}},
    {"WithoutSeparators", 260, 120, 0, 3, kSenza, {140, 120, 2, 240}},
    {"TopSheetBoxIgnoredWithoutSeparatorThickness",
     260,
     120,
     0,
     3,
     kSenzaMaSpuntati,
     {140, 120, 2, 240}},
    {"SeparatorsWithoutTopSheet", 260, 120, 0, 3, kNessunEstremo, {137, 123, 2, 246}},
    {"InterpenetrationShortensThePitch", 260, 120, 20, 0, kSenza, {140, 100, 2, 220}},
    {"NotEvenOneLayerOffersNone", 100, 120, 0, 0, kSenza, {-20, 120, 0, 0}},
    // Listed (120 below 121) but a sheet under and one on top leave 121 - 3 - 123 = -5.
    {"SheetsMakeTheOneLayerTooHigh", 121, 120, 0, 3, kTesta, {-5, 123, 0, 0}},
    {"NegativePitchOffersNone", 260, 120, 0, -200, kNessunEstremo, {340, -80, 0, 0}},
};

class UltimiStratiTable : public ::testing::TestWithParam<TopRow> {};

TEST_P(UltimiStratiTable, Layers) {
    const TopRow& r = GetParam();
    const UltimiStrati got = CalcolaUltimiStrati(r.H0, r.p, r.k, r.S, r.t);
    EXPECT_EQ(got.spazio, r.expected.spazio);
    EXPECT_EQ(got.passo, r.expected.passo);
    EXPECT_EQ(got.strati, r.expected.strati);
    EXPECT_EQ(got.spazioUltimiStrati, r.expected.spazioUltimiStrati);
}

INSTANTIATE_TEST_SUITE_P(Table, UltimiStratiTable, ::testing::ValuesIn(kTops), Name<TopRow>);

struct AddRow {
    const char* fault;
    std::int32_t CA, CB, qH, v;
    double grammatura;
    std::int32_t qRiga;
    double wf;
    std::int32_t aggiunti;
    double portata;
    ImpostazioniTramezzi t;
    std::int32_t Ntot, Nsup;
    double T, P1, P2, P, carico;
    Semaforo light;
};

// A 600×400 sheet at 400 g/m² weighs 0.096 kg, so 7 sheets weigh 0.672 and 6 weigh 0.576. P1 is
// 80×250 g = 20 kg and P2 is 40×250 g = 10 kg. The load is the three upper layers (15 kg) plus the
// 10 kg added, over 0.24 m², plus 6 upper sheets × 0.4. Here a weight equal to the payload stays
// green, where SemaforoPortata turns it red.
const AddRow kAdds[] = {
    {"BothEndSheetsCountTopTwice", 600, 400, 4, 2, 400, 80, 250, 40, 100, kEntrambi, 7, 6, 0.672,
     20, 10, 30.672, 25 / 0.24 + 2.4, Semaforo::Verde},
    {"TopSheetOnly", 600, 400, 4, 2, 400, 80, 250, 40, 100, kTesta, 6, 6, 0.576, 20, 10, 30.576,
     25 / 0.24 + 2.4, Semaforo::Verde},
    {"WithoutSeparatorsNoSheets", 600, 400, 4, 2, 400, 80, 250, 40, 100, kSenzaMaSpuntati, 0, 0, 0,
     20, 10, 30, 25 / 0.24, Semaforo::Verde},
    {"WeightEqualToPayloadStaysGreen", 600, 400, 4, 2, 400, 80, 250, 40, 30, kSenza, 0, 0, 0, 20,
     10, 30, 25 / 0.24, Semaforo::Verde},
    {"WeightAbovePayloadIsRed", 600, 400, 4, 2, 400, 80, 250, 40, 29.99, kSenza, 0, 0, 0, 20, 10,
     30, 25 / 0.24, Semaforo::Rosso},
    {"NoFloorLeavesOnlyTheSheetLoad", 0, 400, 4, 2, 400, 80, 250, 40, 100, kEntrambi, 7, 6, 0, 20,
     10, 30, 2.4, Semaforo::Verde},
    {"RowWithoutLayersCountsOnlyTheAddedPieces", 600, 400, 0, 2, 0, 0, 250, 40, 100, kSenza, 0, 0,
     0, 0, 10, 10, 10 / 0.24, Semaforo::Verde},
};

class AggiuntaStratiTable : public ::testing::TestWithParam<AddRow> {};

TEST_P(AggiuntaStratiTable, Breakdown) {
    const AddRow& r = GetParam();
    const AggiuntaStrati got = CalcolaAggiuntaStrati(r.CA, r.CB, r.qH, r.v, r.grammatura, r.qRiga,
                                                     r.wf, r.aggiunti, r.portata, r.t);
    EXPECT_EQ(got.tramezziTotali, r.Ntot);
    EXPECT_EQ(got.tramezziSuperiori, r.Nsup);
    EXPECT_NEAR(got.pesoTramezzi, r.T, kTol);
    EXPECT_NEAR(got.pesoPrimiStrati, r.P1, kTol);
    EXPECT_NEAR(got.pesoUltimiStrati, r.P2, kTol);
    EXPECT_NEAR(got.pesoTotale, r.P, kTol);
    EXPECT_NEAR(got.carico, r.carico, kTol);
    EXPECT_EQ(got.semaforo, r.light);
}

INSTANTIATE_TEST_SUITE_P(Table, AggiuntaStratiTable, ::testing::ValuesIn(kAdds), Name<AddRow>);

// --- Writing the layers, filling the voids: the counts of the row as written ---

// The quantity window's example: a 600x400 H 400 box (useful 590 x 390 x 385) and a piece
// 150 x 200 x 100 give 2 x 2 per layer on 3 layers, one turned piece more per layer in the
// strip left along A.
struct WriteRow {
    const char* fault;
    std::int32_t a, b;
    ContiRiga riga;
    std::int32_t strati;
    ContiRiga expected;
};

// ContiRiga holds quantita, satura and strati. 2×2 on 2 layers is 8. Filled 15 - 12 = 3 extra on 3
// layers is 1 per layer, so 2 layers give 8 and 10. {80, 96, 4} on 1 layer gives 20 and 24. A row
// with no layers has no extra per layer, so its satura equals quantita.
const WriteRow kWrites[] = {
    {"UnfilledRowCountsTheLayersWritten", 2, 2, {12, 0, 3}, 2, {8, 0, 2}},
    {"UnfilledRowRaisedBack", 2, 2, {8, 0, 2}, 3, {12, 0, 3}},
    // Filled first (15 = 12 + 3), then written with 2 layers: the extra piece per layer stays,
    // and the plain quantity follows the layers too, so that filled - plain is still the
    // filling of the layers written.
    {"FilledRowKeepsItsExtraPiecesPerLayer", 2, 2, {12, 15, 3}, 2, {8, 10, 2}},
    {"FilledRowRaisedBack", 2, 2, {8, 10, 2}, 3, {12, 15, 3}},
    {"OneLayer", 4, 5, {80, 96, 4}, 1, {20, 24, 1}},
    {"RowWithoutLayersHasNoExtraPieces", 2, 2, {0, 5, 0}, 1, {4, 4, 1}},
};

class WriteTable : public ::testing::TestWithParam<WriteRow> {};

TEST_P(WriteTable, Counts) {
    const WriteRow& r = GetParam();
    EXPECT_EQ(ScriviStrati(r.a, r.b, r.riga, r.strati), r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, WriteTable, ::testing::ValuesIn(kWrites), Name<WriteRow>);

TEST(ScriviStrati, OverflowIsReportedNotWrapped) {
    // Each call overflows once: kMax×2 pieces per layer, and 4 per layer times kMax layers.
    EXPECT_THROW(ScriviStrati(kMax, 2, {0, 0, 1}, 1), OverflowError);
    EXPECT_THROW(ScriviStrati(2, 2, {4, 0, 1}, kMax), OverflowError);
}

// The filling stored is the one of the layers written, whichever order the user clicked:
// writing 2 layers and filling, or filling and writing 2 layers, both store 10.
TEST(QuantitaRiempita, SameCountInEitherOrder) {
    // 200 along A, 150 along B: 2 x 2 per layer, 190 left along A and 90 along B. The strip
    // along A takes the piece turned, 150 across it and 200 along B's 390: one per layer.
    const auto riempi = [](const ContiRiga& riga) {
        // 590 - 2×200 leaves 190 along A, and 390 - 2×150 leaves 90 along B.
        const std::int32_t dA = CalcolaSpazioAvanzato(200, 590, 0, 0, 2, kSenza);
        const std::int32_t dB = CalcolaSpazioAvanzato(150, 390, 0, 0, 2, kSenza);
        // Adds the filled pieces of all the row's layers to its quantity: 12 + 3 = 15 for three
        // layers.
        return QuantitaRiempita(riga.quantita,
                                CalcolaRiempimento(dA, dB, 200, 150, 590, 390, 0, 0, riga.strati));
    };
    const ContiRiga tre{12, 0, 3};
    ASSERT_EQ(riempi(tre), 15);
    const ContiRiga scrittaPoiRiempita = ScriviStrati(2, 2, tre, 2);
    EXPECT_EQ(riempi(scrittaPoiRiempita), 10);
    const ContiRiga riempitaPoiScritta = ScriviStrati(2, 2, {12, riempi(tre), 3}, 2);
    EXPECT_EQ(riempitaPoiScritta.satura, 10);
    EXPECT_EQ(riempitaPoiScritta.quantita, 8);
}

TEST(QuantitaRiempita, NothingFitsKeepsTheQuantity) {
    // An all-empty filling leaves the quantity as it is, while adding one piece to kMax must
    // throw.
    EXPECT_EQ(QuantitaRiempita(12, Riempimento{}), 12);
    EXPECT_THROW(QuantitaRiempita(kMax, Riempimento{1, 0, 1, 1}), OverflowError);
}

TEST(AvvisoValoreRidotto, NamesTheControlTheValueAndTheMaximum) {
    // The two lines of the notice are separated by \r, not \n.
    EXPECT_EQ(AvvisoValoreRidotto("Q.tà impilabile", 6, 4),
              "Il massimo consentito per \"Q.tà impilabile\" è ora 4:\r"
              "il valore 6 è stato portato a 4.");
}

} // namespace
} // namespace velcaro::quantities
