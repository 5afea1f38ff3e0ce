// The four catalogue windows as data: everything that differs between them, and nothing else.
#include "catalogues/uTabelle.h"

namespace velcaro::catalogues {

namespace {

// The layouts are tables: laid out by hand, one group or column to a line.
// clang-format off

using Kind = FieldControl::Kind;
using data::TdmModuloDati;

const char* const kStandardContainerFamilies[] = {"CASSONE METALLICO", "CASSA di LEGNO",
                                                  "CASSETTA ODETTE", "SCATOLA di CARTONE"};

FieldControl Id() { return {"ID", "ID", Kind::ReadOnly, "", 60}; }

CatalogueLayout MakeContenitori()
{
    CatalogueLayout l;
    l.formName = "fTabellaContenitori";
    l.caption = "Tabella Contenitori";
    l.source = &TdmModuloDati::dsContenitori;
    l.editPage = "tsEditContenitori";
    l.tablePage = "tsTabellaContenitori";
    l.statusBar = "sbContenitori";
    l.grid = "DBGrid1";
    l.codice = "DBEdit1";
    l.helpTopic = "TabellaContenitori";
    l.helpContext = 6;
    l.familyFile = "Testo\\Famiglie Contenitori.txt";
    l.familyFreeText = true;
    l.familyItems.assign(std::begin(kStandardContainerFamilies), std::end(kStandardContainerFamilies));
    l.filterButton = "bbFiltriRicercheCONTENITORI";
    l.filterKind = 1;
    l.topPanel = {Id()};
    l.groups = {
        {"gbTabella", "Editare i campi della Tabella",
         {{"Codice", "Codice", Kind::Edit, "DBEdit1"},
          {"Descrizione", "Descrizione"},
          {"Famiglia", "Famiglia", Kind::FamilyList, "DBComboBox1"}},
         0, 0, 1, 2},
        {"gbDimensioniEsterne", "Dimensioni Esterne",
         {{"Lunghezza", "Lunghezza [mm]"},
          {"Larghezza", "Larghezza [mm]"},
          {"Altezza", "Altezza [mm]"},
          {"VolumeEsterno", "Volume [m³]", Kind::ReadOnly}},
         1, 0},
        {"gbDimensioniInterne", "Dimensioni Interne",
         {{"Lunghezza Utile", "Lunghezza [mm]"},
          {"Larghezza Utile", "Larghezza [mm]"},
          {"Altezza Utile", "Altezza [mm]"},
          {"VolumeInterno", "Volume [m³]", Kind::ReadOnly}},
         1, 1},
        {"gbPesi", "Pesi",
         {{"Tara", "Tara [Kg]"},
          {"Portata Massima", "Portata Max [Kg]"},
          {"Peso Movimentabile", "Peso Movimentabile [Kg]"}},
         2, 0, 2, 1},
        {"gbCosto", "Costo di acquisto", {{"Costo", "Euro"}}, 2, 1},
        {"", "", {{"NeedPallet", "Stivaggio su Pallet", Kind::YesNo, "dbrgNeedPallet"}}, 3, 1},
    };
    std::vector<std::string> families(std::begin(kStandardContainerFamilies),
                                      std::end(kStandardContainerFamilies));
    l.columns = {{"Codice", "Codice", 70},
                 {"Descrizione", "Descrizione", 220},
                 {"Famiglia", "Famiglia", 150, families},
                 {"Lunghezza", "Lunghezza", 70},
                 {"Larghezza", "Larghezza", 70},
                 {"Altezza", "Altezza", 60},
                 {"VolumeEsterno", "Volume Esterno", 100},
                 {"Lunghezza Utile", "Lunghezza Utile", 100},
                 {"Larghezza Utile", "Larghezza Utile", 100},
                 {"Altezza Utile", "Altezza Utile", 90},
                 {"VolumeInterno", "Volume Interno", 100},
                 {"Tara", "Tara", 60},
                 {"Portata Massima", "Portata Massima", 110},
                 {"Peso Movimentabile", "Peso Movimentabile", 130},
                 {"Costo", "Costo", 70},
                 {"NeedPallet", "Stivaggio su Pallet", 120}};
    return l;
}

CatalogueLayout MakePallet()
{
    CatalogueLayout l;
    l.formName = "fTabellaPallet";
    l.caption = "Tabella Pallets";
    l.source = &TdmModuloDati::dsPallet;
    l.editPage = "tsEditPallet";
    l.tablePage = "tsTabellaPallet";
    l.statusBar = "sbPallet";
    l.grid = "dbgTabellaPallet";
    l.codice = "dbeCodicePallet";
    l.helpTopic = "TabellaPallet";
    l.helpContext = 6;
    l.familyFile = "Testo\\Famiglie Pallet.txt";
    l.familyFreeText = true;
    l.familyItems = {"LEGNO", "PLASTICA", "ALLUMINIO", "-------------------"};
    l.filterButton = "bbFiltriRicerchePALLETS";
    l.filterKind = 2;
    l.topPanel = {Id()};
    l.groups = {
        {"gbTabella", "Editare i campi della Tabella",
         {{"Codice", "Codice", Kind::Edit, "dbeCodicePallet"},
          {"Descrizione", "Descrizione"},
          {"Famiglia", "Famiglia", Kind::FamilyList, "dbcbFamigliaPallet"}},
         0, 0, 1, 2},
        {"gbDimensioniEsterne", "Dimensioni Esterne",
         {{"Lunghezza", "Lunghezza [mm]"}, {"Larghezza", "Larghezza [mm]"}, {"Altezza", "Altezza [mm]"}},
         1, 0},
        {"gbSuole", "Dimensioni Esterne",
         {{"Suole", "N° di Suole"}, {"Vie", "N° di Vie"}, {"Sezione", "Sez. Scat. [mm]"}},
         1, 1},
        {"gbPesi", "Pesi", {{"Tara", "Tara [Kg]"}, {"Portata Massima", "Portata Max [Kg]"}}, 2, 0},
        {"gbCosto", "Costo di acquisto", {{"Costo", "Euro"}}, 2, 1},
    };
    l.columns = {{"Codice", "Codice", 80},
                 {"Famiglia", "Famiglia", 110},
                 {"Descrizione", "Descrizione", 220},
                 {"Larghezza", "Larghezza", 70},
                 {"Lunghezza", "Lunghezza", 70},
                 {"Altezza", "Altezza", 60},
                 {"Suole", "Suole", 50},
                 {"Vie", "Vie", 40},
                 {"Sezione", "Sezione", 70},
                 {"Portata Massima", "Portata Massima", 110},
                 {"Tara", "Tara", 60},
                 {"Costo", "Costo", 60}};
    return l;
}

CatalogueLayout MakeSeparatori()
{
    CatalogueLayout l;
    l.formName = "fTabellaSeparatori";
    l.caption = "Tabella Separatori";
    l.source = &TdmModuloDati::dsSeparatori;
    l.editPage = "tsEditSeparatori";
    l.tablePage = "tsTabellaSeparatori";
    l.statusBar = "sbSeparatori";
    l.grid = "DBGrid1";
    l.codice = "DBEdit1";
    l.helpTopic = "TabellaTramezzi";
    l.familyFile = "Testo\\Famiglie Separatori.txt";
    l.familyFreeText = false;
    l.editorButton = true;
    l.rereadOnActivate = true;
    l.topPanel = {Id()};
    l.groups = {
        {"gbFamiglia", "Famiglia",
         {{"Codice", "Codice", Kind::Edit, "DBEdit1"},
          {"Descrizione", "Descrizione"},
          {"Materiale", "Famiglia", Kind::FamilyList, "DBcbMateriale"}},
         0, 0},
        {"gbCaratteristiche", "Caratteristiche Tecniche",
         {{"Spessore", "Spessore"}, {"Grammatura", "Grammatura [gr/m²]"}, {"Costo", "Costo [€/m²]"}},
         0, 1},
        {"", "", {{"NOTE", "NOTE", Kind::Memo}}, 1, 0, 1, 2},
    };
    l.columns = {{"ID", "ID", 40},
                 {"Codice", "Codice", 70},
                 {"Descrizione", "Descrizione", 220},
                 {"Materiale", "Materiale", 150},
                 {"Spessore", "Spessore", 70},
                 {"Grammatura", "Grammatura [gr/m²]", 130},
                 {"Costo", "Costo [€/m²]", 100}};
    return l;
}

CatalogueLayout MakeAutomezzi()
{
    CatalogueLayout l;
    l.formName = "fAutomezzi";
    l.caption = "Tabella Automezzi";
    l.source = &TdmModuloDati::dsAutomezzi;
    l.editPage = "tsEditAutomezzi";
    l.tablePage = "tsTabellaAutomezzi";
    l.statusBar = "sbAutomezzi";
    l.grid = "DBGrid1";
    l.gridEditable = true;
    l.codice = "dbeCodice";
    l.helpTopic = "TabellaMezzi";
    l.helpContext = 8;
    l.groups = {
        {"gbTabella", "Editare i campi della Tabella",
         {Id(), {"Codice", "Codice", Kind::Edit, "dbeCodice"}, {"Descrizione", "Descrizione"}},
         0, 0},
        {"gbDimensioni", "Dimensioni",
         {{"Lunghezza", "Lunghezza [mm]"},
          {"Larghezza", "Larghezza [mm]"},
          {"Altezza", "Altezza [mm]"},
          {"Volume", "Volume [m³]", Kind::ReadOnly}},
         1, 0},
    };
    l.pictures = {"Images\\MOTRICE.jpg", "Images\\SEMIRIMORCHIO.jpg", "Images\\CONTAINER.jpg"};
    l.columns = {{"Codice", "Codice", 80},
                 {"Descrizione", "Descrizione", 250},
                 {"Lunghezza", "Lunghezza", 80},
                 {"Larghezza", "Larghezza", 80},
                 {"Altezza", "Altezza", 70},
                 {"Volume", "Volume", 80}};
    return l;
}

// clang-format on

} // namespace

const CatalogueLayout& ContenitoriLayout() {
    static const CatalogueLayout layout = MakeContenitori();
    return layout;
}

const CatalogueLayout& PalletLayout() {
    static const CatalogueLayout layout = MakePallet();
    return layout;
}

const CatalogueLayout& SeparatoriLayout() {
    static const CatalogueLayout layout = MakeSeparatori();
    return layout;
}

const CatalogueLayout& AutomezziLayout() {
    static const CatalogueLayout layout = MakeAutomezzi();
    return layout;
}

} // namespace velcaro::catalogues
