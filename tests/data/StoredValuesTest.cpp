// Values other tools wrote into a catalogue, met by a calculation: each one stops it with the
// catalogue, the record's code and the field, in Italian.
#include "data/StoredValues.h"
#include "TestProgramDir.h"
#include "data/uModuloDati.h"
#include "platform/Error.h"
#include "platform/store/Database.h"
#include "platform/text/Regional.h"

#include <gtest/gtest.h>

#include <string>

namespace velcaro::data {
namespace {

using testing::TestProgramDir;

// A sound container AL1 that each case spoils with one UPDATE. Tara is already 25, so the sound
// case's update leaves it unchanged and must pass.
const char* const kBox =
    "INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, "
    "\"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", \"Portata Massima\", Tara, "
    "NeedPallet) VALUES ('AL1', 'CASSA di LEGNO', 'Cassa altrui', 800, 1200, 600, 760, 1160, 560, "
    "400, 25, 1)";

// Builds a new program directory, writes AL1, and applies the update through SQL, so the bad value
// reaches the file without passing the program's own field checks. It then positions on AL1 and
// runs the container check. It returns the thrown text, or "" when the check passes. The text
// "(record not found)" keeps a failed Locate apart from a passing check.
std::string FaultOf(const std::string& update) {
    TestProgramDir p;
    auto db = store::Database::Open(p.DbPath());
    db->Exec(kBox);
    db->Exec(update);
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    if (!dm.tbContenitori.Locate("Codice", store::Value{std::string("AL1")}))
        return "(record not found)";
    std::string message;
    try {
        CheckContenitoreForCalculation(dm.tbContenitori);
    } catch (const Error& e) {
        message = e.what();
    }
    dm.CloseCursors();
    return message;
}

// Values unreadable as a whole number give the 'campo' form of the message: missing, not a number,
// too large, or a fraction. Zero or negative sides and a negative payload give the other form. In
// the 3e9 case, 3,000,000,000 is above the 32-bit signed limit of 2,147,483,647, so it is refused
// as too large even though a double holds it exactly.
TEST(StoredValues, EachBadValueStopsTheCalculationNamingCatalogueRecordAndField) {
    const struct {
        const char* fault;
        const char* update;
        const char* message;
    } rows[] = {
        {"null_useful_side", "UPDATE Contenitori SET \"Larghezza Utile\" = NULL",
         "Valore non valido nel catalogo Contenitori, record 'AL1', campo 'Larghezza Utile': il "
         "valore manca."},
        {"text", "UPDATE Contenitori SET \"Larghezza Utile\" = 'settecento'",
         "Valore non valido nel catalogo Contenitori, record 'AL1', campo 'Larghezza Utile': "
         "'settecento' non è un numero."},
        {"nan_text", "UPDATE Contenitori SET \"Lunghezza Utile\" = 'NaN'",
         "Valore non valido nel catalogo Contenitori, record 'AL1', campo 'Lunghezza Utile': "
         "'NaN' non è un numero."},
        {"huge", "UPDATE Contenitori SET \"Altezza Utile\" = 1E308, Altezza = 1E308",
         "Valore non valido nel catalogo Contenitori, record 'AL1', campo 'Altezza Utile': 1E308 "
         "è troppo grande."},
        {"beyond_32_bits", "UPDATE Contenitori SET \"Larghezza Utile\" = 3e9, Larghezza = 3e9",
         "Valore non valido nel catalogo Contenitori, record 'AL1', campo 'Larghezza Utile': "
         "3000000000 è troppo grande."},
        {"zero_useful_width", "UPDATE Contenitori SET \"Larghezza Utile\" = 0",
         "Valore non valido nel catalogo Contenitori, record 'AL1': Il valore di 'Larghezza "
         "Utile' deve essere maggiore di zero."},
        {"negative_useful_width", "UPDATE Contenitori SET \"Larghezza Utile\" = -760",
         "Valore non valido nel catalogo Contenitori, record 'AL1': Il valore di 'Larghezza "
         "Utile' deve essere maggiore di zero."},
        {"negative_payload", "UPDATE Contenitori SET \"Portata Massima\" = -1",
         "Valore non valido nel catalogo Contenitori, record 'AL1': Il valore di 'Portata "
         "Massima' non può essere negativo."},
        {"fraction_where_whole_millimetres_are_counted",
         "UPDATE Contenitori SET \"Altezza Utile\" = 560.5",
         "Valore non valido nel catalogo Contenitori, record 'AL1', campo 'Altezza Utile': 560.5 "
         "non è un numero intero."},
        {"sound_record", "UPDATE Contenitori SET Tara = 25", ""},
    };
    // The message is read on the screen: its number follows the regional settings.
    const struct {
        // Installed for one full pass over every case.
        text::RegionalSettings settings;
        const char* fraction;
    } regions[] = {{text::RegionalSettings::Italian(), "560,5"},
                   {text::RegionalSettings::English(), "560.5"}};
    for (const auto& region : regions) {
        // Held for the whole pass, so FaultOf and the check it calls format numbers with these
        // settings.
        text::ScopedRegional scoped(region.settings);
        for (const auto& r : rows) {
            std::string message = r.message;
            // Only the fraction case contains "560.5", and 5 is that text's length. Under the
            // Italian settings it becomes "560,5". The other numbers in the messages, such as
            // 3000000000 and 1E308, have no decimal separator and read alike in both settings.
            if (const auto at = message.find("560.5"); at != std::string::npos)
                message.replace(at, 5, region.fraction);
            // Each case in each setting runs against its own new directory, so one case's update
            // never carries into the next.
            EXPECT_EQ(FaultOf(r.update), message) << r.fault << " " << region.fraction;
        }
    }
}

// A sound pallet PA1. Its Costo is already 12.5, so the sound case changes nothing.
const char* const kPallet =
    "INSERT INTO Pallet (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, "
    "\"Portata Massima\", Tara, Costo) VALUES ('PA1', 'LEGNO', 'Pallet altrui', 800, 1200, 150, "
    "1500, 25, 12.5)";
// A sound vehicle AU1, with whole-millimetre sides, that each vehicle case spoils with one UPDATE.
const char* const kVehicle =
    "INSERT INTO Automezzi (Codice, Descrizione, Lunghezza, Larghezza, Altezza) VALUES ('AU1', "
    "'Bilico altrui', 13600, 2450, 2700)";

// The stowage reads the chosen pallet and the chosen vehicle: the same checks, naming their
// catalogue.
std::string StowageFaultOf(bool vehicle, const std::string& update) {
    TestProgramDir p;
    auto db = store::Database::Open(p.DbPath());
    db->Exec(vehicle ? kVehicle : kPallet);
    db->Exec(update);
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    // PA1 is written to the Pallet table but located through tbPalletAppoggio. The sound pallet
    // case expects "", so that cursor must find the record.
    store::Table& t = vehicle ? dm.tbAutomezzi : dm.tbPalletAppoggio;
    const std::string code = vehicle ? "AU1" : "PA1";
    // The vehicle or pallet code is looked up as a string value, as the containers' code is.
    if (!t.Locate("Codice", store::Value{code}))
        return "(record not found)";
    std::string message;
    try {
        // The vehicle or pallet check runs alone on the located record, so the message is whatever
        // that one check throws.
        if (vehicle)
            CheckAutomezzoForCalculation(t);
        else
            CheckPalletForCalculation(t);
    } catch (const Error& e) {
        message = e.what();
    }
    dm.CloseCursors();
    return message;
}

// The limits differ from the containers'. A pallet tare of 2.5 is accepted, since it is kept in
// kilograms with decimals. A negative tare is refused while zero is not tried. A zero pallet
// height is refused. A vehicle's negative width gets the greater-than-zero message, and a vehicle
// length with a fraction is refused as not whole.
TEST(StoredValues, BadPalletOrVehicleValueStopsTheStowageNamingCatalogueRecordAndField) {
    const struct {
        const char* fault;
        bool vehicle;
        const char* update;
        const char* message;
    } rows[] = {
        {"pallet_null_width", false, "UPDATE Pallet SET Larghezza = NULL",
         "Valore non valido nel catalogo Pallet, record 'PA1', campo 'Larghezza': il valore "
         "manca."},
        {"pallet_text_height", false, "UPDATE Pallet SET Altezza = 'alto'",
         "Valore non valido nel catalogo Pallet, record 'PA1', campo 'Altezza': 'alto' non è un "
         "numero."},
        {"pallet_nan_payload", false, "UPDATE Pallet SET \"Portata Massima\" = 'NaN'",
         "Valore non valido nel catalogo Pallet, record 'PA1', campo 'Portata Massima': 'NaN' "
         "non è un numero."},
        {"pallet_huge_length", false, "UPDATE Pallet SET Lunghezza = 1E308",
         "Valore non valido nel catalogo Pallet, record 'PA1', campo 'Lunghezza': 1E308 è "
         "troppo grande."},
        {"pallet_payload_beyond_32_bits", false, "UPDATE Pallet SET \"Portata Massima\" = 3e9",
         "Valore non valido nel catalogo Pallet, record 'PA1', campo 'Portata Massima': "
         "3000000000 è troppo grande."},
        {"pallet_tare_in_kg_with_decimals", false, "UPDATE Pallet SET Tara = 2.5", ""},
        {"pallet_zero_height", false, "UPDATE Pallet SET Altezza = 0",
         "Valore non valido nel catalogo Pallet, record 'PA1': Il valore di 'Altezza' deve "
         "essere maggiore di zero."},
        {"pallet_negative_tare", false, "UPDATE Pallet SET Tara = -25",
         "Valore non valido nel catalogo Pallet, record 'PA1': Il valore di 'Tara' non può "
         "essere negativo."},
        {"pallet_sound", false, "UPDATE Pallet SET Costo = 12.5", ""},
        {"vehicle_null_height", true, "UPDATE Automezzi SET Altezza = NULL",
         "Valore non valido nel catalogo Automezzi, record 'AU1', campo 'Altezza': il valore "
         "manca."},
        {"vehicle_text_length", true, "UPDATE Automezzi SET Lunghezza = 'lungo'",
         "Valore non valido nel catalogo Automezzi, record 'AU1', campo 'Lunghezza': 'lungo' non "
         "è un numero."},
        {"vehicle_nan_width", true, "UPDATE Automezzi SET Larghezza = 'NaN'",
         "Valore non valido nel catalogo Automezzi, record 'AU1', campo 'Larghezza': 'NaN' non è "
         "un numero."},
        {"vehicle_huge_length", true, "UPDATE Automezzi SET Lunghezza = 1E308",
         "Valore non valido nel catalogo Automezzi, record 'AU1', campo 'Lunghezza': 1E308 è "
         "troppo grande."},
        {"vehicle_height_beyond_32_bits", true, "UPDATE Automezzi SET Altezza = 3e9",
         "Valore non valido nel catalogo Automezzi, record 'AU1', campo 'Altezza': 3000000000 è "
         "troppo grande."},
        {"vehicle_zero_height", true, "UPDATE Automezzi SET Altezza = 0",
         "Valore non valido nel catalogo Automezzi, record 'AU1': Il valore di 'Altezza' deve "
         "essere maggiore di zero."},
        {"vehicle_negative_width", true, "UPDATE Automezzi SET Larghezza = -2450",
         "Valore non valido nel catalogo Automezzi, record 'AU1': Il valore di 'Larghezza' deve "
         "essere maggiore di zero."},
        {"vehicle_fraction", true, "UPDATE Automezzi SET Lunghezza = 13600.5",
         "Valore non valido nel catalogo Automezzi, record 'AU1', campo 'Lunghezza': 13600.5 "
         "non è un numero intero."},
        {"vehicle_sound", true, "UPDATE Automezzi SET Descrizione = 'Bilico'", ""},
    };
    // English settings only, so 13600.5 appears in the message with a point, just as it is written
    // in the expected text.
    text::ScopedRegional scoped(text::RegionalSettings::English());
    // Each case gets a fresh directory from StowageFaultOf, and the fault label names the case
    // that fails.
    for (const auto& r : rows)
        EXPECT_EQ(StowageFaultOf(r.vehicle, r.update), r.message) << r.fault;
}

} // namespace
} // namespace velcaro::data
