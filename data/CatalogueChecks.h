#pragma once
// Catalogue values that would break a later calculation, refused when the record is written:
// a container or vehicle side of zero leaves nothing to divide by, a useful size larger than
// the outer one or a negative weight gives figures no one can use. The record stays in edit
// and the user reads which field is wrong. A required field left empty is not judged here:
// the store's own "Field '%s' must have a value" names it.
#include "platform/store/Table.h"

#include <optional>
#include <span>
#include <string>

namespace velcaro::data {

enum class ValueRule { Positive, NotNegative };

struct FieldRule {
    const char* field;
    ValueRule rule;
};

// The inner size may not exceed the outer one ("Larghezza Utile" within "Larghezza").
struct SizeRule {
    const char* inner;
    const char* outer;
};

// Throws velcaro::Error naming the first field of the record that breaks a rule.
void CheckRecordValues(store::Table& record, std::span<const FieldRule> fields,
                       std::span<const SizeRule> sizes = {});

// The rules of the four catalogues, applied by the data module before each write. Besides
// the rules above, every figure the calculations read must lie in its range (NumberRange).
void CheckContenitore(store::Table& record);
void CheckPallet(store::Table& record);
void CheckSeparatore(store::Table& record);
void CheckAutomezzo(store::Table& record);

// What the calculations can use of a catalogue figure: sides in whole millimetres (the main
// window reads them as whole numbers, its piece boxes take five digits), payloads in whole
// kilograms (compared as whole numbers with the net weight), counts and grammages whole,
// tares, weights and costs with decimals; all of them within a bound no real catalogue
// reaches and every sum and product of the calculations can hold.
struct NumberRange {
    double min = 0;
    double max = 0;
    bool whole = false;
};

// The range of a field of the four catalogue tables ("Contenitori.DB" or "Contenitori", as a
// cursor names it); nullopt for a field that is not a checked figure.
std::optional<NumberRange> RangeOf(const std::string& table, const std::string& field);

// The message refusing `value` for the field: "Il valore di 'Larghezza Utile' deve essere un
// numero intero da 1 a 99.999.", or the rule's own text for a value below the range (zero or
// negative); empty when the value is within the range. Numbers shown as on screen.
std::string RangeMessage(const std::string& field, const NumberRange& range, double value);

// A figure typed into a catalogue box, before it is written to the record: throws
// velcaro::Error with RangeMessage. No value (an empty box) is refused for a required field
// with the store's own "Field '%s' must have a value", and for a field whose range starts
// above zero (a vehicle side: the stowage divides by it) as zero would be.
void CheckTypedValue(const store::Field& field, std::optional<double> value);

} // namespace velcaro::data
