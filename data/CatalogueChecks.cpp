#include "data/CatalogueChecks.h"

#include "platform/Error.h"

namespace velcaro::data {

namespace {

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// An empty required field is the store's to name; an empty optional one counts as zero.
bool LeftToTheStore(const store::Field& f) {
    return f.IsNull() && f.Required();
}

} // namespace

void CheckRecordValues(store::Table& record, std::span<const FieldRule> fields,
                       std::span<const SizeRule> sizes) {
    for (const FieldRule& r : fields) {
        store::Field& f = record.FieldByName(r.field);
        if (LeftToTheStore(f))
            continue;
        const double v = f.AsFloat();
        if (r.rule == ValueRule::Positive && !(v > 0))
            throw Error("Il valore di " + Quoted(f.FieldName()) + " deve essere maggiore di zero.");
        if (r.rule == ValueRule::NotNegative && v < 0)
            throw Error("Il valore di " + Quoted(f.FieldName()) + " non può essere negativo.");
    }
    for (const SizeRule& r : sizes) {
        store::Field& inner = record.FieldByName(r.inner);
        store::Field& outer = record.FieldByName(r.outer);
        if (inner.IsNull() || outer.IsNull())
            continue;
        if (inner.AsFloat() > outer.AsFloat())
            throw Error("Il valore di " + Quoted(inner.FieldName()) + " (" + inner.AsString() +
                        ") non può superare quello di " + Quoted(outer.FieldName()) + " (" +
                        outer.AsString() + ").");
    }
}

void CheckContenitore(store::Table& record) {
    static constexpr FieldRule fields[] = {{"Lunghezza", ValueRule::Positive},
                                           {"Larghezza", ValueRule::Positive},
                                           {"Altezza", ValueRule::Positive},
                                           {"Lunghezza Utile", ValueRule::Positive},
                                           {"Larghezza Utile", ValueRule::Positive},
                                           {"Altezza Utile", ValueRule::Positive},
                                           {"Tara", ValueRule::NotNegative},
                                           {"Portata Massima", ValueRule::NotNegative},
                                           {"Peso Movimentabile", ValueRule::NotNegative},
                                           {"Costo", ValueRule::NotNegative}};
    static constexpr SizeRule sizes[] = {{"Lunghezza Utile", "Lunghezza"},
                                         {"Larghezza Utile", "Larghezza"},
                                         {"Altezza Utile", "Altezza"}};
    CheckRecordValues(record, fields, sizes);
}

void CheckPallet(store::Table& record) {
    static constexpr FieldRule fields[] = {{"Larghezza", ValueRule::Positive},
                                           {"Lunghezza", ValueRule::Positive},
                                           {"Altezza", ValueRule::Positive},
                                           {"Tara", ValueRule::NotNegative},
                                           {"Portata Massima", ValueRule::NotNegative},
                                           {"Costo", ValueRule::NotNegative}};
    CheckRecordValues(record, fields);
}

void CheckSeparatore(store::Table& record) {
    static constexpr FieldRule fields[] = {{"Spessore", ValueRule::NotNegative},
                                           {"Grammatura", ValueRule::NotNegative},
                                           {"Costo", ValueRule::NotNegative}};
    CheckRecordValues(record, fields);
}

void CheckAutomezzo(store::Table& record) {
    static constexpr FieldRule fields[] = {{"Lunghezza", ValueRule::Positive},
                                           {"Larghezza", ValueRule::Positive},
                                           {"Altezza", ValueRule::Positive}};
    CheckRecordValues(record, fields);
}

} // namespace velcaro::data
