#pragma once
// Catalogue values that would break a later calculation, refused when the record is written:
// a container or vehicle side of zero leaves nothing to divide by, a useful size larger than
// the outer one or a negative weight gives figures no one can use. The record stays in edit
// and the user reads which field is wrong. A required field left empty is not judged here:
// the store's own "Field '%s' must have a value" names it.
#include "platform/store/Table.h"

#include <span>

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

// The rules of the four catalogues, applied by the data module before each write.
void CheckContenitore(store::Table& record);
void CheckPallet(store::Table& record);
void CheckSeparatore(store::Table& record);
void CheckAutomezzo(store::Table& record);

} // namespace velcaro::data
