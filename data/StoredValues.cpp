#include "data/StoredValues.h"

#include "data/CatalogueChecks.h"
#include "platform/Error.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <variant>

namespace velcaro::data {

namespace {

// The record for the user: its code, or its number when it has none.
std::string CodeOf(store::Table& record) {
    if (store::Field* code = record.FindField("Codice"); code && !code->IsNull())
        return code->AsString();
    if (store::Field* id = record.FindField("ID"); id && !id->IsNull())
        return "n. " + id->AsString();
    return "senza codice";
}

std::string Where(store::Table& record, const char* catalogue, const std::string& field) {
    return "Valore non valido nel catalogo " + std::string(catalogue) + ", record '" +
           CodeOf(record) + "', campo '" + field + "': ";
}

// The calculation counts these fields in whole units with 32-bit integers: each must be a
// number, whole, and fit.
void CheckWholeNumbers(store::Table& record, const char* catalogue,
                       std::span<const char* const> fields) {
    for (const char* name : fields) {
        store::Field& f = record.FieldByName(name);
        const store::Value v = f.AsValue();
        const std::string where = Where(record, catalogue, f.FieldName());
        if (std::holds_alternative<std::monostate>(v))
            throw Error(where + "il valore manca.");
        if (const auto* text = std::get_if<std::string>(&v))
            throw Error(where + "'" + *text + "' non è un numero.");
        const double number = std::holds_alternative<double>(v)
                                  ? std::get<double>(v)
                                  : static_cast<double>(std::get<std::int64_t>(v));
        if (std::isnan(number))
            throw Error(where + "il valore non è un numero.");
        if (std::fabs(number) > std::numeric_limits<std::int32_t>::max())
            throw Error(where + f.AsString() + " è troppo grande.");
        if (number != std::floor(number))
            throw Error(where + f.AsString() + " non è un numero intero.");
    }
}

// The catalogue's own rules, their message placed after the record's name.
template <class Check> void CheckRules(store::Table& record, const char* catalogue, Check check) {
    try {
        check(record);
    } catch (const Error& e) {
        throw Error("Valore non valido nel catalogo " + std::string(catalogue) + ", record '" +
                    CodeOf(record) + "': " + e.what());
    }
}

} // namespace

void CheckContenitoreForCalculation(store::Table& record) {
    static constexpr const char* whole[] = {"Larghezza Utile", "Lunghezza Utile", "Altezza Utile",
                                            "Larghezza",       "Lunghezza",       "Altezza",
                                            "Portata Massima"};
    CheckWholeNumbers(record, "Contenitori", whole);
    CheckRules(record, "Contenitori", CheckContenitore);
}

void CheckSeparatoreForCalculation(store::Table& record) {
    static constexpr const char* whole[] = {"Spessore"};
    CheckWholeNumbers(record, "Separatori", whole);
    CheckRules(record, "Separatori", CheckSeparatore);
}

void CheckPalletForCalculation(store::Table& record) {
    // The tare is a weight in kg, with decimals (2,5 kg): the catalogue's range decides.
    static constexpr const char* whole[] = {"Larghezza", "Lunghezza", "Altezza", "Portata Massima"};
    CheckWholeNumbers(record, "Pallet", whole);
    CheckRules(record, "Pallet", CheckPallet);
}

void CheckAutomezzoForCalculation(store::Table& record) {
    static constexpr const char* whole[] = {"Lunghezza", "Larghezza", "Altezza"};
    CheckWholeNumbers(record, "Automezzi", whole);
    CheckRules(record, "Automezzi", CheckAutomezzo);
}

} // namespace velcaro::data
