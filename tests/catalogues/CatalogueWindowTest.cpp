// The four catalogue windows built from their layouts: the controls a script or a user
// reaches by name, with the kind and the behaviour each window gives them; a family list
// file that cannot be read.
#include "catalogues/uFiltraggioRicerche.h"
#include "catalogues/uTabelle.h"
#include "platform/text/Regional.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "tools/InstallDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace velcaro::catalogues {
namespace {

namespace fs = std::filesystem;

struct ProgramDir {
    ProgramDir() {
        std::string pattern = (fs::temp_directory_path() / "velcaro-cat-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        tools::InstallDatabase((dir / "Dati" / "Velcaro.db").string(),
                               std::string(VELCARO_SOURCE_DIR) +
                                   "/resources/catalogo/catalogo.sql");
        fs::create_directories(dir / "Testo");
        for (const char* list :
             {"Famiglie Contenitori.txt", "Famiglie Pallet.txt", "Famiglie Separatori.txt"})
            fs::copy_file(fs::path(VELCARO_SOURCE_DIR) / "resources" / "Testo" / list,
                          dir / "Testo" / list);
    }
    ~ProgramDir() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

struct Windows : ::testing::Test {
    ProgramDir p;
    ui::ScriptedHost host;
    data::TdmModuloDati dm{p.dir.string()};
    ui::Application app{host, p.dir.string()};
    text::ScopedRegional it{text::RegionalSettings::Italian()};
    void SetUp() override { dm.OpenCursors(); }
};

struct Expected {
    const char* fault;
    std::function<CatalogueWindow&(ui::Application&, data::TdmModuloDati&)> make;
    const char* form;
    const char* codice;
    const char* family; // "" when none
    bool freeText;
    const char* grid;
    bool gridEditable;
    const char* statusBar;
    const char* pages;                      // edit|table
    std::vector<const char*> fieldControls; // beyond those named above
};

template <class W> CatalogueWindow& Make(ui::Application& app, data::TdmModuloDati& dm) {
    return app.Create<W>(dm);
}

TEST_F(Windows, EachWindowHasTheControlsItsUsersAndScriptsReachByName) {
    const Expected rows[] = {
        {"containers",
         Make<TfTabellaContenitori>,
         "fTabellaContenitori",
         "DBEdit1",
         "DBComboBox1",
         true,
         "DBGrid1",
         false,
         "sbContenitori",
         "tsEditContenitori|tsTabellaContenitori",
         {"dbeID", "dbeDescrizione", "dbeLunghezza", "dbeLarghezza", "dbeAltezza",
          "dbeVolumeEsterno", "dbeLunghezzaUtile", "dbeLarghezzaUtile", "dbeAltezzaUtile",
          "dbeVolumeInterno", "dbeTara", "dbePortataMassima", "dbePesoMovimentabile", "dbeCosto",
          "dbrgNeedPallet", "bbFiltriRicercheCONTENITORI"}},
        {"pallets",
         Make<TfTabellaPallet>,
         "fTabellaPallet",
         "dbeCodicePallet",
         "dbcbFamigliaPallet",
         true,
         "dbgTabellaPallet",
         false,
         "sbPallet",
         "tsEditPallet|tsTabellaPallet",
         {"dbeID", "dbeDescrizione", "dbeLunghezza", "dbeLarghezza", "dbeAltezza", "dbeTara",
          "dbePortataMassima", "dbeCosto", "dbeSuole", "dbeVie", "dbeSezione",
          "bbFiltriRicerchePALLETS"}},
        {"separators",
         Make<TfTabellaSeparatori>,
         "fTabellaSeparatori",
         "DBEdit1",
         "DBcbMateriale",
         false,
         "DBGrid1",
         false,
         "sbSeparatori",
         "tsEditSeparatori|tsTabellaSeparatori",
         {"dbeID", "dbeDescrizione", "dbeSpessore", "dbeGrammatura", "dbeCosto", "dbeNOTE",
          "sbEditor"}},
        {"vehicles",
         Make<TfAutomezzi>,
         "fAutomezzi",
         "dbeCodice",
         "",
         false,
         "DBGrid1",
         true,
         "sbAutomezzi",
         "tsEditAutomezzi|tsTabellaAutomezzi",
         {"dbeID", "dbeDescrizione", "dbeLunghezza", "dbeLarghezza", "dbeAltezza", "dbeVolume",
          "Image1", "Image2", "Image3"}},
    };
    for (const Expected& r : rows) {
        CatalogueWindow& w = r.make(app, dm);
        EXPECT_EQ(w.Name(), r.form) << r.fault;
        EXPECT_EQ(&w.Codice(), w.FindControl(r.codice)) << r.fault;
        EXPECT_EQ(w.ActiveControl(), &w.Codice()) << r.fault << ": the window opens on Codice";
        if (*r.family) {
            auto* family = dynamic_cast<ui::DBComboBox*>(w.FindControl(r.family));
            ASSERT_NE(family, nullptr) << r.fault;
            EXPECT_EQ(family->FreeText(), r.freeText) << r.fault;
        } else {
            EXPECT_EQ(w.FamilyList(), nullptr) << r.fault;
        }
        EXPECT_EQ(&w.Grid(), w.FindControl(r.grid)) << r.fault;
        EXPECT_EQ(w.Grid().ReadOnly(), !r.gridEditable) << r.fault;
        EXPECT_EQ(&w.Status(), w.FindControl(r.statusBar)) << r.fault;
        EXPECT_EQ(w.Status().Text(), "STATO della TABELLA:  LETTURA") << r.fault;
        EXPECT_EQ(w.EditPage().Name() + "|" + w.TablePage().Name(), r.pages) << r.fault;
        EXPECT_EQ(w.DBNavigator1.Hints(),
                  (std::vector<std::string>{"Primo record", "Record precedente",
                                            "Record successivo", "Ultimo record",
                                            "Inserisci record", "Cancella record", "Edit record",
                                            "Salva record", "Annulla edit", "Refresh edit"}))
            << r.fault;
        for (const char* name : r.fieldControls)
            EXPECT_NE(w.FindControl(name), nullptr) << r.fault << ": no " << name;
        auto* id = dynamic_cast<ui::DBEdit*>(w.FindControl("dbeID"));
        ASSERT_NE(id, nullptr) << r.fault;
        EXPECT_TRUE(id->ReadOnly()) << r.fault << ": the record number is typed by nobody";
        // Every data control is bound to a field its cursor has.
        for (ui::Control* c : w.Controls()) {
            if (auto* e = dynamic_cast<ui::DBEdit*>(c)) {
                EXPECT_NE(w.Cursor().FindField(e->DataField()), nullptr)
                    << r.fault << ": " << c->Name();
            }
        }
        for (const ui::GridColumn& col : w.Grid().Columns())
            EXPECT_NE(w.Cursor().FindField(col.field), nullptr)
                << r.fault << ": column " << col.field;
    }
}

TEST_F(Windows, CalculatedVolumesAndTheRecordNumberTakeNoTyping) {
    auto& w = app.Create<TfTabellaContenitori>(dm);
    auto& volume = dynamic_cast<ui::DBEdit&>(*w.FindControl("dbeVolumeEsterno"));
    const std::string shown = volume.Text();
    volume.UserType("9");
    EXPECT_EQ(volume.Text(), shown);
    EXPECT_EQ(dm.tbContenitori.State(), store::DataSetState::Browse);
    auto& v = app.Create<TfAutomezzi>(dm);
    v.Grid().UserSelectColumn(5); // Volume
    v.Grid().UserType("9");
    EXPECT_EQ(dm.tbAutomezzi.State(), store::DataSetState::Browse);
}

TEST_F(Windows, AFamilyListThatCannotBeReadIsReportedAndTheRestOfTheShowingIsSkipped) {
    auto& w = app.Create<TfTabellaSeparatori>(dm);
    fs::remove(p.dir / "Testo" / "Famiglie Separatori.txt");
    dm.tbSeparatori.Last();
    w.FocusControl(&w.Grid());
    w.ShowModal();
    ASSERT_EQ(host.Dialogs().size(), 1u);
    EXPECT_EQ(host.Dialogs()[0].kind, ui::DialogKind::Error);
    EXPECT_NE(host.Dialogs()[0].text.find("Famiglie Separatori.txt"), std::string::npos)
        << host.Dialogs()[0].text;
    EXPECT_TRUE(w.FamilyList()->Items().empty()) << "the list keeps what it had";
    EXPECT_EQ(w.ActiveControl(), &w.Grid()) << "the focus is not moved to Codice";
}

TEST_F(Windows, ThePalletsListStartsWithItsBuiltInItemsAndTheFileReplacesThem) {
    auto& w = app.Create<TfTabellaPallet>(dm);
    EXPECT_EQ(w.FamilyList()->Items(),
              (std::vector<std::string>{"LEGNO", "PLASTICA", "ALLUMINIO", "-------------------"}));
    std::ofstream(p.dir / "Testo" / "Famiglie Pallet.txt", std::ios::binary) << "LEGNO\nCARTONE";
    w.ShowModal();
    EXPECT_EQ(w.FamilyList()->Items(), (std::vector<std::string>{"LEGNO", "CARTONE"}));
    EXPECT_TRUE(host.Dialogs().empty());
}

TEST_F(Windows, TheFilterWindowTreatsAnyOtherKindAsPallets) {
    auto& f = app.Create<TfFiltraggioRicerche>(dm);
    f.SetTag(7);
    f.ShowModal(); // any other kind changes nothing at activation
    EXPECT_EQ(f.lbFiltraggio.Caption(), "Famiglia ...");
    EXPECT_TRUE(f.cbFiltraggioFamiglia.Items().empty());
    f.eRicercaCodice.SetText("EPAL");
    f.BitBtn3Click();
    EXPECT_EQ(f.Modo(), "CERCA");
    EXPECT_EQ(dm.tbPallet.IndexName(), "iCodicePallet");
    EXPECT_EQ(dm.tbPalletCodice->AsString(), "EPAL");
    EXPECT_EQ(dm.tbContenitori.IndexName(), "");
}

TEST_F(Windows, CancelWithNoRememberedPositionRemovesTheRangeAndTheOrder) {
    auto& f = app.Create<TfFiltraggioRicerche>(dm);
    f.SetTag(1);
    dm.tbContenitori.SetIndexName("iFamiglia");
    dm.tbContenitori.SetRange({std::string("CASSA di LEGNO")}, {std::string("CASSA di LEGNO")});
    ASSERT_EQ(dm.tbContenitori.RecordCount(), 5);
    f.BitBtn2Click();
    EXPECT_EQ(dm.tbContenitori.RecordCount(), 28);
    EXPECT_EQ(dm.tbContenitori.IndexName(), "");
}

TEST_F(Windows, CancelAfterTheRememberedRecordWasDeletedStillRemovesTheFilter) {
    auto& f = app.Create<TfFiltraggioRicerche>(dm);
    f.SetTag(2);
    ASSERT_TRUE(dm.tbPallet.Locate("Codice", std::string("PP1208")));
    f.cbFiltroAttivo.SetChecked(true);
    f.cbFiltraggioFamiglia.SetItems({"LEGNO"});
    f.cbFiltraggioFamiglia.SetItemIndex(0);
    f.BitBtn3Click();
    ASSERT_EQ(dm.tbPallet.RecordCount(), 3);
    // The remembered pallet is deleted through the other cursor meanwhile.
    ASSERT_TRUE(dm.tbPalletAppoggio.Locate("Codice", std::string("PP1208")));
    dm.tbPalletAppoggio.Delete();
    f.BitBtn2Click();
    EXPECT_EQ(dm.tbPallet.RecordCount(), 9);
    EXPECT_TRUE(host.Dialogs().empty());
}

} // namespace
} // namespace velcaro::catalogues
