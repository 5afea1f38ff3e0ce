#include "data/ReportRecords.h"

namespace velcaro::data {

std::vector<RecordField> RecordFields(const AnalysisState& s) {
    std::vector<RecordField> all;
    auto add = [&all](const char* record, const char* field, const char* cell, RecordValue v) {
        all.push_back({record, field, std::move(v), cell});
    };
#define VELCARO_ADD_FIELD(type, name, cell) add(record, #name, cell, r.name);
    {
        const char* record = "TExcelContenitore";
        const TExcelContenitore& r = s.ExcelContenitore;
        VELCARO_EXCEL_CONTENITORE(VELCARO_ADD_FIELD)
    }
    {
        const char* record = "TExcelTramezzi";
        const TExcelTramezzi& r = s.ExcelTramezzi;
        VELCARO_EXCEL_TRAMEZZI(VELCARO_ADD_FIELD)
    }
    {
        const char* record = "TExcelPallet";
        const TExcelPallet& r = s.ExcelPallet;
        VELCARO_EXCEL_PALLET(VELCARO_ADD_FIELD)
    }
    {
        const char* record = "TExcelMezzo";
        const TExcelMezzo& r = s.ExcelMezzo;
        VELCARO_EXCEL_MEZZO(VELCARO_ADD_FIELD)
    }
    {
        const char* record = "TExcelComponente";
        const TExcelComponente& r = s.ExcelComponente;
        VELCARO_EXCEL_COMPONENTE(VELCARO_ADD_FIELD)
    }
#undef VELCARO_ADD_FIELD
    return all;
}

std::optional<RecordValue> ReadRecordField(const AnalysisState& state, const std::string& record,
                                           const std::string& field) {
    for (RecordField& f : RecordFields(state))
        if (f.record == record && f.field == field)
            return std::move(f.value);
    return std::nullopt;
}

} // namespace velcaro::data
