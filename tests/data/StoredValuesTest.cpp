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

const char* const kBox =
    "INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, "
    "\"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", \"Portata Massima\", Tara, "
    "NeedPallet) VALUES ('AL1', 'CASSA di LEGNO', 'Cassa altrui', 800, 1200, 600, 760, 1160, 560, "
    "400, 25, 1)";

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
        text::RegionalSettings settings;
        const char* fraction;
    } regions[] = {{text::RegionalSettings::Italian(), "560,5"},
                   {text::RegionalSettings::English(), "560.5"}};
    for (const auto& region : regions) {
        text::ScopedRegional scoped(region.settings);
        for (const auto& r : rows) {
            std::string message = r.message;
            if (const auto at = message.find("560.5"); at != std::string::npos)
                message.replace(at, 5, region.fraction);
            EXPECT_EQ(FaultOf(r.update), message) << r.fault << " " << region.fraction;
        }
    }
}

} // namespace
} // namespace velcaro::data
