#include "data/CatalogueChecks.h"

#include "platform/Error.h"
#include "platform/text/FormatFloat.h"

#include <cmath>
#include <strings.h>

namespace velcaro::data {

namespace {

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// An empty required field is the store's to name; an empty optional one counts as zero.
bool LeftToTheStore(const store::Field& f) {
    return f.IsNull() && f.Required();
}

constexpr NumberRange kSide{1, 99999, true};
constexpr NumberRange kPayload{0, 999999, true};
constexpr NumberRange kWeight{0, 999999, false};
constexpr NumberRange kCost{0, 9999999, false};
constexpr NumberRange kCount{0, 99, true};
constexpr NumberRange kThickness{1, 999, true};
constexpr NumberRange kGrammage{0, 99999, true};

struct FieldRange {
    const char* table;
    const char* field;
    NumberRange range;
};

constexpr FieldRange kRanges[] = {
    {"Contenitori", "Larghezza", kSide},
    {"Contenitori", "Lunghezza", kSide},
    {"Contenitori", "Altezza", kSide},
    {"Contenitori", "Larghezza Utile", kSide},
    {"Contenitori", "Lunghezza Utile", kSide},
    {"Contenitori", "Altezza Utile", kSide},
    {"Contenitori", "Portata Massima", kPayload},
    {"Contenitori", "Peso Movimentabile", kWeight},
    {"Contenitori", "Tara", kWeight},
    {"Contenitori", "Costo", kCost},
    {"Pallet", "Larghezza", kSide},
    {"Pallet", "Lunghezza", kSide},
    {"Pallet", "Altezza", kSide},
    {"Pallet", "Suole", kCount},
    {"Pallet", "Vie", kCount},
    {"Pallet", "Portata Massima", kPayload},
    {"Pallet", "Tara", kWeight},
    {"Pallet", "Costo", kCost},
    {"Separatori", "Spessore", kThickness},
    {"Separatori", "Grammatura", kGrammage},
    {"Separatori", "Costo", kCost},
    {"Automezzi", "Lunghezza", kSide},
    {"Automezzi", "Larghezza", kSide},
    {"Automezzi", "Altezza", kSide},
};

bool SameText(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

std::string Shown(double v) {
    return text::FormatFloat("#,##0", v);
}

// Every figure of the record that has a value lies in its range.
void CheckRanges(store::Table& record) {
    for (const auto& f : record.Fields()) {
        if (f->Calculated() || f->IsNull())
            continue;
        if (const auto range = RangeOf(record.TableName(), f->FieldName()))
            if (const std::string m = RangeMessage(f->FieldName(), *range, f->AsFloat());
                !m.empty())
                throw Error(m);
    }
}

} // namespace

std::optional<NumberRange> RangeOf(const std::string& table, const std::string& field) {
    const std::string name = table.substr(0, table.find('.'));
    for (const FieldRange& r : kRanges)
        if (SameText(name, r.table) && SameText(field, r.field))
            return r.range;
    return std::nullopt;
}

std::string RangeMessage(const std::string& field, const NumberRange& range, double value) {
    const bool whole = std::floor(value) == value;
    if (value >= range.min && value <= range.max && (whole || !range.whole))
        return {};
    if (value < 0 && range.min == 0)
        return "Il valore di " + Quoted(field) + " non può essere negativo.";
    if (value <= 0 && range.min > 0)
        return "Il valore di " + Quoted(field) + " deve essere maggiore di zero.";
    if (range.whole)
        return "Il valore di " + Quoted(field) + " deve essere un numero intero da " +
               Shown(range.min) + " a " + Shown(range.max) + ".";
    return "Il valore di " + Quoted(field) + " deve essere compreso fra " + Shown(range.min) +
           " e " + Shown(range.max) + ".";
}

void CheckTypedValue(const store::Field& field, std::optional<double> value) {
    if (!value && field.Required())
        throw Error("Field '" + field.FieldName() + "' must have a value");
    const auto range = RangeOf(field.DataSet().TableName(), field.FieldName());
    if (!range)
        return;
    if (const std::string m = RangeMessage(field.FieldName(), *range, value.value_or(0.0));
        !m.empty())
        throw Error(m);
}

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
    CheckRanges(record);
}

void CheckPallet(store::Table& record) {
    static constexpr FieldRule fields[] = {{"Larghezza", ValueRule::Positive},
                                           {"Lunghezza", ValueRule::Positive},
                                           {"Altezza", ValueRule::Positive},
                                           {"Tara", ValueRule::NotNegative},
                                           {"Portata Massima", ValueRule::NotNegative},
                                           {"Costo", ValueRule::NotNegative}};
    CheckRecordValues(record, fields);
    CheckRanges(record);
}

void CheckSeparatore(store::Table& record) {
    static constexpr FieldRule fields[] = {{"Spessore", ValueRule::NotNegative},
                                           {"Grammatura", ValueRule::NotNegative},
                                           {"Costo", ValueRule::NotNegative}};
    CheckRecordValues(record, fields);
    CheckRanges(record);
}

void CheckAutomezzo(store::Table& record) {
    static constexpr FieldRule fields[] = {{"Lunghezza", ValueRule::Positive},
                                           {"Larghezza", ValueRule::Positive},
                                           {"Altezza", ValueRule::Positive}};
    CheckRecordValues(record, fields);
    CheckRanges(record);
}

} // namespace velcaro::data
