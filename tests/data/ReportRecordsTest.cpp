/*
 * Checks that a default AnalysisState gives, through RecordFields, a flat list of report fields
 * that are all empty or zero. It checks that ReadRecordField finds a field by record and field
 * name and gives a false result for an unknown name. It also checks that each field has its own
 * summary-sheet cell, written as one capital letter and one or two digits.
 */
#include "data/ReportRecords.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace velcaro::data {
namespace {

TEST(ReportRecords, StartEmptyAndAreReadByName) {
    AnalysisState s;
    const auto all = RecordFields(s);
    // The count adds up five records' fields: 14+9+23+6+23 = 75. A field added to or removed from
    // one record must change its term here.
    EXPECT_EQ(all.size(), 14u + 9u + 23u + 6u + 23u);
    for (const RecordField& f : all) {
        if (auto* str = std::get_if<std::string>(&f.value))
            EXPECT_TRUE(str->empty()) << f.record << "." << f.field;
        else if (auto* i = std::get_if<std::int32_t>(&f.value))
            EXPECT_EQ(*i, 0) << f.record << "." << f.field;
        else
            EXPECT_EQ(std::get<double>(f.value), 0.0) << f.record << "." << f.field;
    }
    s.ExcelPallet.PezziPallet = 480;
    s.ExcelComponente.PesoNetto = 20.38;
    s.ExcelTramezzi.Tipo = "Onda B";
    EXPECT_EQ(std::get<std::int32_t>(*ReadRecordField(s, "TExcelPallet", "PezziPallet")), 480);
    EXPECT_DOUBLE_EQ(std::get<double>(*ReadRecordField(s, "TExcelComponente", "PesoNetto")), 20.38);
    EXPECT_EQ(std::get<std::string>(*ReadRecordField(s, "TExcelTramezzi", "Tipo")), "Onda B");
    // A missing field name and a missing record name both give a result that tests false rather
    // than throwing.
    EXPECT_FALSE(ReadRecordField(s, "TExcelPallet", "Nessuno"));
    EXPECT_FALSE(ReadRecordField(s, "TExcelNessuno", "Costo"));
}

TEST(ReportRecords, EachFieldHasACellOfItsOwnOnTheSummarySheet) {
    std::set<std::string> cells;
    for (const RecordField& f : RecordFields(AnalysisState{})) {
        EXPECT_TRUE(std::regex_match(f.cell, std::regex("[A-Z][0-9]{1,2}")))
            << f.record << "." << f.field;
        // The set's insert reports false for a cell already taken, so two fields sharing a cell
        // fail here.
        EXPECT_TRUE(cells.insert(f.cell).second) << f.cell << " twice, again for " << f.field;
    }
}

} // namespace
} // namespace velcaro::data
