/*
 * Checks how a store Field reads, writes, converts and formats values, on the Contenitori.DB table
 * opened with ContainersDef under Italian regional settings. Each test adds records with
 * AppendContainer or Append, then reads the current record's fields by name. The regional setting
 * decides how typed text and display text treat separators, while text already kept in the file
 * reads the same under any setting. Writes need the table in Append or Edit state, and a
 * calculated field is filled by the OnCalcFields handler.
 */
#include "StoreTestSupport.h"

#include "platform/Error.h"
#include "platform/text/Regional.h"

#include <cmath>
#include <string>

namespace velcaro::store::testing {
namespace {

using text::RegionalSettings;
using text::ScopedRegional;

// The italian member is built with the fixture, before SetUp runs, so every test works under
// Italian settings unless it opens another ScopedRegional in a narrower scope.
class FieldTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        t = std::make_unique<Table>(db, "Contenitori.DB", ContainersDef());
        t->Open();
    }
    // A record holding `v` in the float field Tara, read back from the table.
    Field& Stored(double v) {
        // The seventh value fills Tara; the tests rely on the appended record staying current, so
        // the field returned holds v.
        AppendContainer(*t, {"C", "F", "D", 1, 1, 1, v});
        return t->FieldByName("Tara");
    }
    std::unique_ptr<Table> t;
    ScopedRegional italian{RegionalSettings::Italian()};
};

// Each row's first member names the wrong rounding it would catch. Halves go to the even
// neighbour, so 12.5 gives 12, 13.5 gives 14 and -12.5 gives -12, while 12.7 rounds to 13 rather
// than being cut to 12.
TEST_F(FieldTest, IntegerReadOfFloatRoundsHalfToEven) {
    struct Row {
        const char* fault;
        double stored;
        int expected;
    } rows[] = {
        {"half rounded away from zero", 12.5, 12},
        {"half rounded down on odd", 13.5, 14},
        {"negative half rounded away", -12.5, -12},
        {"truncated instead of rounded", 12.7, 13},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Stored(r.stored).AsInteger(), r.expected) << r.fault;
}

// A number another tool kept as text in a float column reads the same on every desktop: the
// database is a file, and a file never depends on the regional settings.
TEST_F(FieldTest, TextStoredInAFloatColumnReadsTheSameUnderEveryRegionalSetting) {
    struct Row {
        const char* stored;
        double value; // NaN: not readable as a number
    } rows[] = {
        {"2.5", 2.5},  {"1250", 1250},        {"-0.75", -0.75},
        {"1e3", 1000}, {"2,5", std::nan("")}, {"1.000,5", std::nan("")},
    };
    // Both settings run the same rows: '2,5' and '1.000,5' fail under each, so text kept in the
    // file never takes a comma as its decimal point.
    for (const auto& settings : {RegionalSettings::Italian(), RegionalSettings::English()}) {
        ScopedRegional regional(settings);
        for (const auto& r : rows) {
            SCOPED_TRACE(r.stored);
            AppendContainer(*t, {"T", "F", "D", 1, 1, 1, 0});
            // The SQL update puts the text straight into the column, with no Field conversion in
            // between. Refresh makes the table read it again before Locate finds the record.
            db->Exec("UPDATE Contenitori SET Tara = '" + std::string(r.stored) +
                     "' WHERE Codice = 'T'");
            t->Refresh();
            ASSERT_TRUE(t->Locate("Codice", Value{std::string("T")}));
            Field& tara = t->FieldByName("Tara");
            if (std::isnan(r.value)) {
                try {
                    (void)tara.AsFloat();
                    ADD_FAILURE() << "read as a number";
                } catch (const BadValueError& e) {
                    EXPECT_EQ(std::string(e.what()),
                              "Valore non valido nella tabella 'Contenitori.DB', record 'T', "
                              "campo 'Tara': '" +
                                  std::string(r.stored) + "'.");
                }
            } else
                EXPECT_EQ(tara.AsFloat(), r.value);
            // Deleting the row leaves no record coded T, so the next row's Locate finds only the
            // one just written.
            t->Delete();
        }
    }
}

// A comma in the format asks for grouping and a dot for the decimal point, each drawn with the
// current setting's separator. An empty format gives the general form, and zero under #,# shows
// nothing.
TEST_F(FieldTest, DisplayTextFollowsTheFormatAndTheRegionalSettings) {
    struct Row {
        const char* fault;
        const char* format;
        double stored;
        const char* italian;
        const char* english;
    } rows[] = {
        {"zero shown under #,#", "#,#", 0, "", ""},
        {"grouping missing", "#,#", 12345, "12.345", "12,345"},
        {"decimals lost in 0.0#,#", "0.0#,#", 0.936, "0,936", "0.936"},
        {"fixed decimal missing", "#,#0.0", 1234.5, "1.234,5", "1,234.5"},
        {"general form with grouping", "", 580.5, "580,5", "580.5"},
        {"general form shows trailing zeros", "", 580, "580", "580"},
    };
    for (const auto& r : rows) {
        Field& f = Stored(r.stored);
        f.SetDisplayFormat(r.format);
        EXPECT_EQ(f.DisplayText(), r.italian) << r.fault;
        // The English scope ends with the loop body, so the next row starts again under Italian.
        ScopedRegional english(RegionalSettings::English());
        EXPECT_EQ(f.DisplayText(), r.english) << r.fault << " (English)";
    }
}

// The field of a freshly appended record is null: reads give 0 and empty text, and the display
// format is not applied to it.
TEST_F(FieldTest, EmptyFieldsReadAsZeroAndEmptyText) {
    t->Append();
    Field& larghezza = t->FieldByName("Larghezza");
    larghezza.SetDisplayFormat("#,#0.0");
    EXPECT_TRUE(larghezza.IsNull());
    EXPECT_EQ(larghezza.AsInteger(), 0);
    EXPECT_DOUBLE_EQ(larghezza.AsFloat(), 0.0);
    EXPECT_EQ(larghezza.AsString(), "");
    EXPECT_EQ(larghezza.DisplayText(), "") << "an empty value shows nothing, not 0,0";
    t->Cancel();
}

TEST_F(FieldTest, WritingConvertsToTheFieldsType) {
    t->Append();
    Field& codice = t->FieldByName("Codice");       // text 8
    Field& larghezza = t->FieldByName("Larghezza"); // float
    Field& pallet = t->FieldByName("NeedPallet");   // boolean
    Table calcoli(db, "Calcoli.DB", ResultsDef());
    calcoli.Open();
    calcoli.Append();
    Field& quantita = calcoli.FieldByName("Quantita"); // 32-bit integer

    // Codice holds 8 characters. Ten letters are cut to eight, and eight accented letters survive
    // whole, so the cut counts characters and not bytes.
    codice.SetAsString("ABCDEFGHIJ");
    EXPECT_EQ(codice.AsString(), "ABCDEFGH") << "text longer than the field";
    codice.SetAsString("èèèèèèèèèè");
    EXPECT_EQ(codice.AsString(), "èèèèèèèè") << "cut by bytes instead of characters";
    codice.SetAsString("");
    EXPECT_TRUE(codice.IsNull());

    // Typed text follows the regional setting, so under the fixture's Italian scope the comma is
    // the decimal point here.
    larghezza.SetAsString("1200,5");
    EXPECT_NEAR(larghezza.AsFloat(), 1200.5, 1e-9);
    larghezza.SetAsString("");
    EXPECT_TRUE(larghezza.IsNull()) << "empty text must clear a number";
    EXPECT_THROW(larghezza.SetAsString("12a"), ConversionError);

    // A float written to the integer field rounds halves to the even neighbour, 2.5 to 2 and 3.5
    // to 4. 3e10 is beyond the 32-bit maximum of 2147483647, so it raises OverflowError.
    quantita.SetAsFloat(2.5);
    EXPECT_EQ(quantita.AsInteger(), 2);
    quantita.SetAsFloat(3.5);
    EXPECT_EQ(quantita.AsInteger(), 4);
    EXPECT_THROW(quantita.SetAsFloat(3e10), OverflowError) << "wrapped into 32 bits";
    try {
        quantita.SetAsString("abc");
        ADD_FAILURE() << "accepted a non-number";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }

    pallet.SetAsBoolean(true);
    EXPECT_EQ(pallet.AsString(), "True");
    EXPECT_EQ(pallet.AsInteger(), 1);
    t->Cancel();
    calcoli.Cancel();
}

// In Browse state a write is refused with a message naming the table and the field. Even in Edit
// the auto-increment ID is refused, and after Cancel both fields read as stored.
TEST_F(FieldTest, WritesOutsideEditingAreRefused) {
    AppendContainer(*t, {"C", "F", "D", 1, 1, 1, 1});
    const std::string id = t->FieldByName("ID").AsString();
    try {
        t->FieldByName("Codice").SetAsString("X");
        ADD_FAILURE() << "wrote a field in Browse state";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Il record della tabella 'Contenitori.DB' non è in modifica: "
                               "impossibile scrivere il campo 'Codice'.");
    }
    t->Edit();
    EXPECT_THROW(t->FieldByName("ID").SetAsInteger(99), Error) << "auto-increment written";
    t->Cancel();
    EXPECT_EQ(t->FieldByName("ID").AsString(), id);
    EXPECT_EQ(t->FieldByName("Codice").AsString(), "C");
}

// The container catalogue's volume handler, as the data module sets it.
void ContainerVolumes(Table& t) {
    // Dimensions are in millimetres, so dividing by 1000 gives metres and the product gives cubic
    // metres: 800 x 1200 x 975 becomes 0.8 x 1.2 x 0.975 = 0.936.
    auto dim = [&](const char* name) { return t.FieldByName(name).AsFloat() / 1000; };
    t.FieldByName("VolumeEsterno").SetAsFloat(dim("Lunghezza") * dim("Larghezza") * dim("Altezza"));
}

TEST_F(FieldTest, CalculatedFieldIsComputedOnEveryReadAndNeverStored) {
    // The calculated field is added while the table is closed, and the handler is set before Open.
    // The handler records the state it runs in, which must be CalcFields.
    t->Close();
    Field& volume = t->AddCalculatedField("VolumeEsterno", FieldType::Float);
    volume.SetDisplayFormat("0.0#,#");
    DataSetState seen = DataSetState::Inactive;
    t->OnCalcFields = [&](Table& x) {
        seen = x.State();
        ContainerVolumes(x);
    };
    t->Open();
    AppendContainer(*t, {"C1", "CASSA", "Cassa", 800, 1200, 975, 1});
    AppendContainer(*t, {"C2", "CASSA", "Cassa", 1000, 1000, 1000, 1});
    EXPECT_EQ(seen, DataSetState::CalcFields);
    t->First();
    EXPECT_NEAR(volume.AsFloat(), 0.936, 1e-12);
    EXPECT_EQ(volume.DisplayText(), "0,936");
    t->Next();
    EXPECT_EQ(volume.DisplayText(), "1,0");

    t->Edit();
    // While editing, the volume follows the new height at once, 1 x 1 x 0.5. After Cancel it comes
    // back from the stored 1000.
    t->FieldByName("Altezza").SetAsFloat(500);
    EXPECT_EQ(volume.DisplayText(), "0,5") << "not recomputed while editing";
    t->Cancel();
    EXPECT_EQ(volume.DisplayText(), "1,0") << "not recomputed after cancel";

    // An empty dimension counts as zero.
    t->Append();
    EXPECT_TRUE(volume.IsNull());
    // Only Larghezza is set, so the other two dimensions are empty and read as 0, which makes the
    // product 0.
    t->FieldByName("Larghezza").SetAsFloat(1000);
    EXPECT_DOUBLE_EQ(volume.AsFloat(), 0.0);
    t->Cancel();
}

} // namespace
} // namespace velcaro::store::testing
