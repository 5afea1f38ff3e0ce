// Every figure of the shipped sample catalogue, shown in its box of the catalogue window and
// typed back as it is shown, gives the same value again, under Italian and English settings,
// through the scripted host and through the real widgets. The scripts are made from the
// sample itself: each figure's box is expected to show the text, then the text is typed, the
// box left, and the field must hold the value it had.
#include "data/Schema.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/text/Conversions.h"
#include "platform/text/FormatFloat.h"
#include "platform/text/Regional.h"
#include "tools/scenario/QtDriver.h"
#include "tools/scenario/Runner.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace velcaro::scenario {
namespace {

struct NumberBox {
    const char* field;
    const char* pattern; // the field's display pattern before every decimal is added
};

struct Catalogue {
    const char* window;
    const char* opener; // the main window's button
    const char* table;
    const char* cursor; // the data module's cursor the window edits
    const store::TableDef& (*def)();
    const char* index;
    const char* codeBox;
    std::vector<NumberBox> boxes;
};

const std::vector<Catalogue>& Catalogues() {
    static const std::vector<Catalogue> all = {
        {"fTabellaContenitori",
         "sbContenitori",
         "Contenitori.DB",
         "tbContenitori",
         data::ContenitoriDef,
         "",
         "DBEdit1",
         {{"Larghezza", "#,#"},
          {"Lunghezza", "#,#"},
          {"Altezza", "#,#"},
          {"Larghezza Utile", "#,#"},
          {"Lunghezza Utile", "#,#"},
          {"Altezza Utile", "#,#"},
          {"Portata Massima", "#,#"},
          {"Peso Movimentabile", "#,#"},
          {"Tara", "0.0#,#"},
          {"Costo", "#,#0.0"}}},
        {"fTabellaPallet",
         "sbTabellaPallet",
         "Pallet.DB",
         "tbPallet",
         data::PalletDef,
         "",
         "dbeCodicePallet",
         {{"Larghezza", ""},
          {"Lunghezza", ""},
          {"Altezza", ""},
          {"Suole", ""},
          {"Vie", ""},
          {"Portata Massima", ""},
          {"Tara", ""},
          {"Costo", ""}}},
        {"fTabellaSeparatori",
         "sbSeparatori",
         "Separatori.DB",
         "tbSeparatori",
         data::SeparatoriDef,
         "iSpessore",
         "DBEdit1",
         {{"Spessore", ""}, {"Grammatura", ""}, {"Costo", ""}}},
        {"fAutomezzi",
         "sbAutomezzi",
         "Automezzi.DB",
         "tbAutomezzi",
         data::AutomezziDef,
         "",
         "dbeCodice",
         {{"Lunghezza", "#,#"}, {"Larghezza", "#,#"}, {"Altezza", "#,#"}}},
    };
    return all;
}

std::string BoxName(const std::string& field) {
    std::string name = "dbe";
    for (char c : field)
        if (c != ' ')
            name += c;
    return name;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The script that types back every figure of every record of one catalogue.
std::string RoundTripScript(const Catalogue& cat, bool italian, int& records, int& figures) {
    const text::ScopedRegional regional(italian ? text::RegionalSettings::Italian()
                                                : text::RegionalSettings::English());
    const auto db =
        store::Database::OpenReadOnly((DefaultProgramDir() / "Dati" / "Velcaro.db").string());
    store::Table t(db, cat.table, cat.def());
    t.SetIndexName(cat.index);
    t.Open();
    std::ostringstream s;
    const std::string w = cat.window;
    // Each window opens on the first record of its cursor, as the main window leaves it.
    s << "locale " << (italian ? "it" : "en") << "\nstart\nclick MainForm." << cat.opener << "\n";
    for (t.First(); !t.Eof(); t.Next()) {
        s << "expect " << w << "." << cat.codeBox << " = "
          << Quoted(t.FieldByName("Codice").AsString()) << "\n";
        for (const NumberBox& box : cat.boxes) {
            const store::Field& f = t.FieldByName(box.field);
            if (f.IsNull())
                continue;
            const std::string pattern = text::WithAllDecimals(box.pattern);
            const std::string shown = text::FormatFloat(pattern, f.AsFloat());
            const std::string control = w + "." + BoxName(box.field);
            s << "expect " << control << " = " << Quoted(shown) << "\n"
              << "type " << control << " " << Quoted(shown) << "\n"
              << "leave " << control << "\n"
              << "expect nodialog\n"
              << "expect field "
              << Quoted("dmModuloDati." + std::string(cat.cursor) + "." + box.field) << " = "
              << Quoted(f.AsString()) << "\n"
              << "expect " << control << " = " << Quoted(shown) << "\n";
            ++figures;
        }
        s << "nav " << w << ".DBNavigator1 cancel\nnav " << w << ".DBNavigator1 next\n";
        ++records;
    }
    s << "click " << w << ".CancelBtn\nexpect nodialog\n";
    return s.str();
}

// The application is made at the first case through the widgets and deleted when the tests
// end, before the exit handlers run: a static QApplication would be destroyed after the input
// devices Qt's own libraries tear down at exit, and the program would crash after passing.
class ApplicationOwner : public ::testing::Environment {
public:
    void TearDown() override { app.reset(); }
    std::unique_ptr<QApplication> app;
};

ApplicationOwner* const applicationOwner =
    static_cast<ApplicationOwner*>(::testing::AddGlobalTestEnvironment(new ApplicationOwner));

QApplication& App() {
    static int argc = 1;
    static char name[] = "catalogue_round_trip";
    static char* argv[] = {name, nullptr};
    if (!applicationOwner->app) {
        QuietOffscreenNotes();
        applicationOwner->app = std::make_unique<QApplication>(argc, argv);
    }
    return *applicationOwner->app;
}

struct RoundTrip {
    bool italian;
    bool widgets;
};

class CatalogueRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CatalogueRoundTrip, EveryFigureTypedBackAsShownKeepsItsValue) {
    App();
    for (const Catalogue& cat : Catalogues()) {
        int records = 0;
        int figures = 0;
        const std::string script = RoundTripScript(cat, GetParam().italian, records, figures);
        EXPECT_GT(figures, 2 * records) << cat.window;
        std::ostringstream out;
        Runner runner(DefaultProgramDir(), out, GetParam().widgets);
        const Totals totals = runner.RunText(std::string(cat.window) + ".scn", script);
        EXPECT_FALSE(totals.error) << out.str();
        EXPECT_EQ(totals.failed, 0) << out.str();
        // Each record's code, four checks per figure, no dialog at the end: nothing skipped.
        EXPECT_EQ(totals.passed, records + 4 * figures + 1) << out.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogues, CatalogueRoundTrip,
                         ::testing::Values(RoundTrip{true, false}, RoundTrip{false, false},
                                           RoundTrip{true, true}, RoundTrip{false, true}),
                         [](const auto& info) {
                             return std::string(info.param.italian ? "Italian" : "English") +
                                    (info.param.widgets ? "Widgets" : "Scripted");
                         });

} // namespace
} // namespace velcaro::scenario
