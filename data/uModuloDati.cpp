#include "data/uModuloDati.h"

#include "data/CatalogueChecks.h"
#include "data/Schema.h"
#include "data/SoundFile.h"
#include "platform/Error.h"
#include "platform/store/Schema.h"
#include "platform/store/Statement.h"
#include "platform/text/FormatFloat.h"

#include <sqlite3.h>

#include <utility>

namespace velcaro::data {

using store::FieldType;
using store::Table;

TdmModuloDati::TdmModuloDati(std::string programDir)
    : tbContenitori(nullptr, "Contenitori.db", ContenitoriDef()),
      tbContenitoriAppoggio(nullptr, "Contenitori.DB", ContenitoriDef()),
      tbPallet(nullptr, "Pallet.DB", PalletDef()),
      tbPalletAppoggio(nullptr, "Pallet.DB", PalletDef()),
      tbSeparatori(nullptr, "Separatori.DB", SeparatoriDef()),
      tbSeparatoriAppoggio(nullptr, "Separatori.DB", SeparatoriDef()),
      tbAutomezzi(nullptr, "Automezzi.DB", AutomezziDef()),
      tbCalcoli(nullptr, "Calcoli.DB", CalcoliDef()),
      tbAppoggioStrati(nullptr, "AppoggioStrati.db", AppoggioStratiDef()),
      dsContenitori(&tbContenitori), dsContenitoriAppoggio(&tbContenitoriAppoggio),
      dsPallet(&tbPallet), dsPalletAppoggio(&tbPalletAppoggio), dsSeparatori(&tbSeparatori),
      dsSeparatoriAppoggio(&tbSeparatoriAppoggio), dsAutomezzi(&tbAutomezzi), dsCalcoli(&tbCalcoli),
      dsAppoggioStrati(&tbAppoggioStrati), programDir_(std::move(programDir)),
      dbPath_(programDir_ + "/Dati/Velcaro.db") {
    tbContenitoriVolumeInterno =
        &tbContenitori.AddCalculatedField("VolumeInterno", FieldType::Float);
    tbContenitoriVolumeEsterno =
        &tbContenitori.AddCalculatedField("VolumeEsterno", FieldType::Float);
    tbAutomezziVolume = &tbAutomezzi.AddCalculatedField("Volume", FieldType::Float);
    tbCalcoliCarico = &tbCalcoli.AddCalculatedField("Carico", FieldType::Float);
    tbCalcoliCaricoSaturo = &tbCalcoli.AddCalculatedField("CaricoSaturo", FieldType::Float);
    tbCalcoliNumeroTramezzi = &tbCalcoli.AddCalculatedField("NumeroTramezzi", FieldType::Integer);
    BindFields();
    SetDisplayFormats();

    tbContenitoriAppoggio.SetIndexName("iFamiglia");
    tbPalletAppoggio.SetIndexName("iFamigliaPallet");
    tbSeparatori.SetIndexName("iSpessore");
    tbSeparatoriAppoggio.SetIndexName("iFamiglia");
    tbCalcoli.SetIndexName("iQuantita");

    tbContenitori.OnCalcFields = [this](Table& t) { tbContenitoriCalcFields(t); };
    tbAutomezzi.OnCalcFields = [this](Table& t) { tbAutomezziCalcFields(t); };

    dsContenitori.OnStateChange = [this](store::DataSource& s) { dsContenitoriStateChange(s); };
    dsContenitori.OnUpdateData = [this](store::DataSource& s) { dsContenitoriUpdateData(s); };
    dsPallet.OnStateChange = [this](store::DataSource& s) { dsPalletStateChange(s); };
    dsPallet.OnUpdateData = [this](store::DataSource& s) { dsPalletUpdateData(s); };
    dsSeparatori.OnStateChange = [this](store::DataSource& s) { dsSeparatoriStateChange(s); };
    dsSeparatori.OnUpdateData = [this](store::DataSource& s) { dsSeparatoriUpdateData(s); };
    dsAutomezzi.OnStateChange = [this](store::DataSource& s) { dsAutomezziStateChange(s); };
    dsAutomezzi.OnUpdateData = [this](store::DataSource& s) { dsAutomezziUpdateData(s); };
    tbContenitori.BeforePost = [this](Table& t) { tbContenitoriBeforePost(t); };
    tbPallet.BeforePost = [this](Table& t) { tbPalletBeforePost(t); };
    tbSeparatori.BeforePost = [this](Table& t) { tbSeparatoriBeforePost(t); };
    tbAutomezzi.BeforePost = [this](Table& t) { tbAutomezziBeforePost(t); };
    int i = 0;
    for (Table* t : {&tbContenitori, &tbPallet, &tbSeparatori, &tbAutomezzi}) {
        int* count = &writes_[i++];
        t->AfterPost = t->AfterDelete = [count](Table&) { ++*count; };
    }
}

TdmModuloDati::~TdmModuloDati() {
    CloseCursors();
}

void TdmModuloDati::BindFields() {
    // tbContenitori
    tbContenitoriID = &tbContenitori.FieldByName("ID");
    tbContenitoriCodice = &tbContenitori.FieldByName("Codice");
    tbContenitoriFamiglia = &tbContenitori.FieldByName("Famiglia");
    tbContenitoriDescrizione = &tbContenitori.FieldByName("Descrizione");
    tbContenitoriLarghezza = &tbContenitori.FieldByName("Larghezza");
    tbContenitoriLunghezza = &tbContenitori.FieldByName("Lunghezza");
    tbContenitoriAltezza = &tbContenitori.FieldByName("Altezza");
    tbContenitoriLarghezzaUtile = &tbContenitori.FieldByName("Larghezza Utile");
    tbContenitoriLunghezzaUtile = &tbContenitori.FieldByName("Lunghezza Utile");
    tbContenitoriAltezzaUtile = &tbContenitori.FieldByName("Altezza Utile");
    tbContenitoriPortataMassima = &tbContenitori.FieldByName("Portata Massima");
    tbContenitoriPesoMovimentabile = &tbContenitori.FieldByName("Peso Movimentabile");
    tbContenitoriTara = &tbContenitori.FieldByName("Tara");
    tbContenitoriCosto = &tbContenitori.FieldByName("Costo");
    tbContenitoriNeedPallet = &tbContenitori.FieldByName("NeedPallet");
    // tbContenitoriAppoggio
    tbContenitoriAppoggioID = &tbContenitoriAppoggio.FieldByName("ID");
    tbContenitoriAppoggioCodice = &tbContenitoriAppoggio.FieldByName("Codice");
    tbContenitoriAppoggioFamiglia = &tbContenitoriAppoggio.FieldByName("Famiglia");
    tbContenitoriAppoggioDescrizione = &tbContenitoriAppoggio.FieldByName("Descrizione");
    tbContenitoriAppoggioLarghezza = &tbContenitoriAppoggio.FieldByName("Larghezza");
    tbContenitoriAppoggioLunghezza = &tbContenitoriAppoggio.FieldByName("Lunghezza");
    tbContenitoriAppoggioAltezza = &tbContenitoriAppoggio.FieldByName("Altezza");
    tbContenitoriAppoggioLarghezzaUtile = &tbContenitoriAppoggio.FieldByName("Larghezza Utile");
    tbContenitoriAppoggioLunghezzaUtile = &tbContenitoriAppoggio.FieldByName("Lunghezza Utile");
    tbContenitoriAppoggioAltezzaUtile = &tbContenitoriAppoggio.FieldByName("Altezza Utile");
    tbContenitoriAppoggioPortataMassima = &tbContenitoriAppoggio.FieldByName("Portata Massima");
    tbContenitoriAppoggioPesoMovimentabile =
        &tbContenitoriAppoggio.FieldByName("Peso Movimentabile");
    tbContenitoriAppoggioTara = &tbContenitoriAppoggio.FieldByName("Tara");
    tbContenitoriAppoggioCosto = &tbContenitoriAppoggio.FieldByName("Costo");
    tbContenitoriAppoggioNeedPallet = &tbContenitoriAppoggio.FieldByName("NeedPallet");
    // tbPallet
    tbPalletID = &tbPallet.FieldByName("ID");
    tbPalletCodice = &tbPallet.FieldByName("Codice");
    tbPalletFamiglia = &tbPallet.FieldByName("Famiglia");
    tbPalletDescrizione = &tbPallet.FieldByName("Descrizione");
    tbPalletLarghezza = &tbPallet.FieldByName("Larghezza");
    tbPalletLunghezza = &tbPallet.FieldByName("Lunghezza");
    tbPalletAltezza = &tbPallet.FieldByName("Altezza");
    tbPalletSuole = &tbPallet.FieldByName("Suole");
    tbPalletVie = &tbPallet.FieldByName("Vie");
    tbPalletSezione = &tbPallet.FieldByName("Sezione");
    tbPalletPortataMassima = &tbPallet.FieldByName("Portata Massima");
    tbPalletTara = &tbPallet.FieldByName("Tara");
    tbPalletCosto = &tbPallet.FieldByName("Costo");
    // tbPalletAppoggio
    tbPalletAppoggioID = &tbPalletAppoggio.FieldByName("ID");
    tbPalletAppoggioCodice = &tbPalletAppoggio.FieldByName("Codice");
    tbPalletAppoggioFamiglia = &tbPalletAppoggio.FieldByName("Famiglia");
    tbPalletAppoggioDescrizione = &tbPalletAppoggio.FieldByName("Descrizione");
    tbPalletAppoggioLarghezza = &tbPalletAppoggio.FieldByName("Larghezza");
    tbPalletAppoggioLunghezza = &tbPalletAppoggio.FieldByName("Lunghezza");
    tbPalletAppoggioAltezza = &tbPalletAppoggio.FieldByName("Altezza");
    tbPalletAppoggioSuole = &tbPalletAppoggio.FieldByName("Suole");
    tbPalletAppoggioVie = &tbPalletAppoggio.FieldByName("Vie");
    tbPalletAppoggioSezione = &tbPalletAppoggio.FieldByName("Sezione");
    tbPalletAppoggioPortataMassima = &tbPalletAppoggio.FieldByName("Portata Massima");
    tbPalletAppoggioTara = &tbPalletAppoggio.FieldByName("Tara");
    tbPalletAppoggioCosto = &tbPalletAppoggio.FieldByName("Costo");
    // tbSeparatori
    tbSeparatoriCodice = &tbSeparatori.FieldByName("Codice");
    tbSeparatoriID = &tbSeparatori.FieldByName("ID");
    tbSeparatoriDescrizione = &tbSeparatori.FieldByName("Descrizione");
    tbSeparatoriMateriale = &tbSeparatori.FieldByName("Materiale");
    tbSeparatoriSpessore = &tbSeparatori.FieldByName("Spessore");
    tbSeparatoriGrammatura = &tbSeparatori.FieldByName("Grammatura");
    tbSeparatoriCosto = &tbSeparatori.FieldByName("Costo");
    tbSeparatoriNOTE = &tbSeparatori.FieldByName("NOTE");
    // tbSeparatoriAppoggio
    tbSeparatoriAppoggioCodice = &tbSeparatoriAppoggio.FieldByName("Codice");
    tbSeparatoriAppoggioID = &tbSeparatoriAppoggio.FieldByName("ID");
    tbSeparatoriAppoggioDescrizione = &tbSeparatoriAppoggio.FieldByName("Descrizione");
    tbSeparatoriAppoggioMateriale = &tbSeparatoriAppoggio.FieldByName("Materiale");
    tbSeparatoriAppoggioSpessore = &tbSeparatoriAppoggio.FieldByName("Spessore");
    tbSeparatoriAppoggioGrammatura = &tbSeparatoriAppoggio.FieldByName("Grammatura");
    tbSeparatoriAppoggioCosto = &tbSeparatoriAppoggio.FieldByName("Costo");
    tbSeparatoriAppoggioNOTE = &tbSeparatoriAppoggio.FieldByName("NOTE");
    // tbAutomezzi
    tbAutomezziID = &tbAutomezzi.FieldByName("ID");
    tbAutomezziCodice = &tbAutomezzi.FieldByName("Codice");
    tbAutomezziDescrizione = &tbAutomezzi.FieldByName("Descrizione");
    tbAutomezziLunghezza = &tbAutomezzi.FieldByName("Lunghezza");
    tbAutomezziLarghezza = &tbAutomezzi.FieldByName("Larghezza");
    tbAutomezziAltezza = &tbAutomezzi.FieldByName("Altezza");
    // tbCalcoli
    tbCalcoliID = &tbCalcoli.FieldByName("ID");
    tbCalcoliContenitoreA = &tbCalcoli.FieldByName("ContenitoreA");
    tbCalcoliContenitoreB = &tbCalcoli.FieldByName("ContenitoreB");
    tbCalcoliContenitoreH = &tbCalcoli.FieldByName("ContenitoreH");
    tbCalcoliPezzoA = &tbCalcoli.FieldByName("PezzoA");
    tbCalcoliPezzoB = &tbCalcoli.FieldByName("PezzoB");
    tbCalcoliPezzoH = &tbCalcoli.FieldByName("PezzoH");
    tbCalcoliQuantita = &tbCalcoli.FieldByName("Quantita");
    tbCalcoliQuantitaSatura = &tbCalcoli.FieldByName("QuantitaSatura");
    tbCalcoliCompenetraA = &tbCalcoli.FieldByName("CompenetraA");
    tbCalcoliCompenetraB = &tbCalcoli.FieldByName("CompenetraB");
    tbCalcoliCompenetraH = &tbCalcoli.FieldByName("CompenetraH");
    tbCalcoliQuantitaA = &tbCalcoli.FieldByName("QuantitaA");
    tbCalcoliQuantitaB = &tbCalcoli.FieldByName("QuantitaB");
    tbCalcoliQuantitaH = &tbCalcoli.FieldByName("QuantitaH");
    tbCalcoliSaturo = &tbCalcoli.FieldByName("Saturo");
    // tbAppoggioStrati
    tbAppoggioStratiNumeroStrati = &tbAppoggioStrati.FieldByName("NumeroStrati");
}

void TdmModuloDati::SetDisplayFormats() {
    // The stored figures of the catalogues are typed in the boxes that show them: they show
    // every decimal they have besides what their pattern asks for, so that what is shown
    // can be typed back as the same value (21,5 kg is not shown as 22).
    using text::WithAllDecimals;
    tbContenitoriID->SetDisplayFormat("#,#");
    for (store::Field* f :
         {tbContenitoriLarghezza, tbContenitoriLunghezza, tbContenitoriAltezza,
          tbContenitoriLarghezzaUtile, tbContenitoriLunghezzaUtile, tbContenitoriAltezzaUtile,
          tbContenitoriPortataMassima, tbContenitoriPesoMovimentabile})
        f->SetDisplayFormat(WithAllDecimals("#,#"));
    tbContenitoriTara->SetDisplayFormat(WithAllDecimals("0.0#,#"));
    tbContenitoriCosto->SetDisplayFormat(WithAllDecimals("#,#0.0"));
    tbContenitoriVolumeInterno->SetDisplayFormat("0.0#,#");
    tbContenitoriVolumeEsterno->SetDisplayFormat("0.0#,#");

    tbAutomezziID->SetDisplayFormat("#,#");
    for (store::Field* f : {tbAutomezziLunghezza, tbAutomezziLarghezza, tbAutomezziAltezza})
        f->SetDisplayFormat(WithAllDecimals("#,#"));
    tbAutomezziVolume->SetDisplayFormat("0.0#,#");

    for (store::Field* f :
         {tbCalcoliID, tbCalcoliContenitoreA, tbCalcoliContenitoreB, tbCalcoliContenitoreH,
          tbCalcoliPezzoA, tbCalcoliPezzoB, tbCalcoliPezzoH, tbCalcoliCompenetraA,
          tbCalcoliCompenetraB, tbCalcoliCompenetraH, tbCalcoliQuantitaA, tbCalcoliQuantitaB,
          tbCalcoliQuantitaH, tbCalcoliNumeroTramezzi})
        f->SetDisplayFormat("#,#");
    tbCalcoliCarico->SetDisplayFormat("#,#0.0");
    tbCalcoliCaricoSaturo->SetDisplayFormat("#,#0.0");

    tbSeparatoriAppoggioDescrizione->SetDisplayWidth(25);
    tbSeparatoriAppoggioSpessore->SetDisplayWidth(4);
    tbSeparatoriAppoggioGrammatura->SetDisplayWidth(5);
    tbSeparatoriDescrizione->SetDisplayWidth(30);
    tbSeparatoriSpessore->SetDisplayWidth(5);
}

std::vector<Table*> TdmModuloDati::CursorsInOpeningOrder() {
    return {&tbContenitori,        &tbContenitoriAppoggio,
            &tbAutomezzi,          &tbSeparatori,
            &tbSeparatoriAppoggio, &tbCalcoli,
            &tbAppoggioStrati,     &tbPallet,
            &tbPalletAppoggio};
}

void TdmModuloDati::EnsureDatabase() {
    if (db_)
        return;
    db_ = store::Database::Open(dbPath_);
    // The results of a calculation belong to the copy of the program that made them: another
    // copy on the same folder has its own (see docs/decisions.md). A missing table is left to
    // the cursor's opening, which names it.
    for (const char* results : {"Calcoli", "AppoggioStrati"})
        if (!db_->FindTable(results).empty())
            db_->MakePrivate(results);
    for (Table* t : CursorsInOpeningOrder())
        t->SetDatabase(db_);
}

void TdmModuloDati::OpenCursors() {
    EnsureDatabase();
    CheckForDamage();
    for (Table* t : CursorsInOpeningOrder())
        t->Open();
}

// A damaged page may read as fewer records rather than as an error: say so before the user
// works on the catalogue. Reading every page costs half a second for a million containers,
// so a file found sound and unchanged since is not read through again.
void TdmModuloDati::CheckForDamage() {
    dataVersionAtOpening_ = db_->DataVersion();
    soundAtOpening_ = data::KnownSound(dbPath_);
    if (*soundAtOpening_)
        return;
    const std::string damage = db_->QuickCheck();
    soundAtOpening_ = damage.empty();
    if (*soundAtOpening_) {
        data::NoteSound(dbPath_);
        return;
    }
    data::ForgetSound(dbPath_);
    if (OnDamagedFile)
        OnDamagedFile(damage);
}

void TdmModuloDati::CloseCursors() {
    for (Table* t : CursorsInOpeningOrder()) {
        try {
            t->Close();
        } catch (const std::exception&) {
            // Closing runs at the end of the program; a cursor that cannot post its
            // pending edit must not stop the others from closing.
        }
    }
    // What this program wrote is as sound as what it found; a write by another program
    // meanwhile is not vouched for, nor a file whose damage a read met.
    if (soundAtOpening_ && db_) {
        try {
            if (db_->DamageMet() || !*soundAtOpening_)
                data::ForgetSound(dbPath_);
            else if (dataVersionAtOpening_ >= 0 && db_->DataVersion() == dataVersionAtOpening_)
                data::NoteSound(dbPath_);
        } catch (const std::exception&) {
            // The next start checks the file through.
        }
    }
    soundAtOpening_.reset();
}

Table* TdmModuloDati::FindCursor(const std::string& name) {
    static const std::pair<const char*, Table TdmModuloDati::*> cursors[] = {
        {"tbContenitori", &TdmModuloDati::tbContenitori},
        {"tbContenitoriAppoggio", &TdmModuloDati::tbContenitoriAppoggio},
        {"tbPallet", &TdmModuloDati::tbPallet},
        {"tbPalletAppoggio", &TdmModuloDati::tbPalletAppoggio},
        {"tbSeparatori", &TdmModuloDati::tbSeparatori},
        {"tbSeparatoriAppoggio", &TdmModuloDati::tbSeparatoriAppoggio},
        {"tbAutomezzi", &TdmModuloDati::tbAutomezzi},
        {"tbCalcoli", &TdmModuloDati::tbCalcoli},
        {"tbAppoggioStrati", &TdmModuloDati::tbAppoggioStrati}};
    for (const auto& [n, member] : cursors)
        if (name == n)
            return &(this->*member);
    return nullptr;
}

store::DataSource* TdmModuloDati::FindDataSource(const std::string& name) {
    static const std::pair<const char*, store::DataSource TdmModuloDati::*> sources[] = {
        {"dsContenitori", &TdmModuloDati::dsContenitori},
        {"dsContenitoriAppoggio", &TdmModuloDati::dsContenitoriAppoggio},
        {"dsPallet", &TdmModuloDati::dsPallet},
        {"dsPalletAppoggio", &TdmModuloDati::dsPalletAppoggio},
        {"dsSeparatori", &TdmModuloDati::dsSeparatori},
        {"dsSeparatoriAppoggio", &TdmModuloDati::dsSeparatoriAppoggio},
        {"dsAutomezzi", &TdmModuloDati::dsAutomezzi},
        {"dsCalcoli", &TdmModuloDati::dsCalcoli},
        {"dsAppoggioStrati", &TdmModuloDati::dsAppoggioStrati}};
    for (const auto& [n, member] : sources)
        if (name == n)
            return &(this->*member);
    return nullptr;
}

// long double keeps the intermediate products in extended precision, as the
// catalogue's figures were always computed; only the result is rounded to double.
double ExternalVolume(double lunghezza, double larghezza, double altezza) {
    const long double v = (static_cast<long double>(lunghezza) / 1000) *
                          (static_cast<long double>(larghezza) / 1000) *
                          (static_cast<long double>(altezza) / 1000);
    return static_cast<double>(v);
}

double InternalVolume(double lunghezzaUtile, double larghezzaUtile, double altezzaUtile) {
    const long double v =
        ((((static_cast<long double>(lunghezzaUtile) / 1000) * larghezzaUtile) / 1000) *
         altezzaUtile) /
        1000;
    return static_cast<double>(v);
}

void TdmModuloDati::tbContenitoriCalcFields(Table& /*dataSet*/) {
    tbContenitoriVolumeEsterno->SetAsFloat(ExternalVolume(tbContenitoriLunghezza->AsFloat(),
                                                          tbContenitoriLarghezza->AsFloat(),
                                                          tbContenitoriAltezza->AsFloat()));
    tbContenitoriVolumeInterno->SetAsFloat(InternalVolume(tbContenitoriLunghezzaUtile->AsFloat(),
                                                          tbContenitoriLarghezzaUtile->AsFloat(),
                                                          tbContenitoriAltezzaUtile->AsFloat()));
}

void TdmModuloDati::tbAutomezziCalcFields(Table& /*dataSet*/) {
    tbAutomezziVolume->SetAsFloat(ExternalVolume(tbAutomezziLunghezza->AsFloat(),
                                                 tbAutomezziLarghezza->AsFloat(),
                                                 tbAutomezziAltezza->AsFloat()));
}

// ---- the catalogue data sources -------------------------------------------------------------

std::string TableStateText(store::DataSetState state) {
    const char* what = "LETTURA";
    switch (state) {
    case store::DataSetState::Edit:
        what = "MODIFICA";
        break;
    case store::DataSetState::Insert:
        what = "NUOVO RECORD";
        break;
    case store::DataSetState::SetKey:
        what = "FILTRA RECORD";
        break;
    default:
        break;
    }
    return std::string("STATO della TABELLA:  ") + what;
}

int TdmModuloDati::CatalogueWrites(const store::Table& catalogue) const {
    const Table* tables[] = {&tbContenitori, &tbPallet, &tbSeparatori, &tbAutomezzi};
    for (int i = 0; i < 4; ++i)
        if (tables[i] == &catalogue)
            return writes_[i];
    return 0;
}

void TdmModuloDati::AttachCatalogueWindow(store::DataSource& source, CatalogueWindowLink* window) {
    if (&source == &dsContenitori)
        fTabellaContenitori_ = window;
    else if (&source == &dsPallet)
        fTabellaPallet_ = window;
    else if (&source == &dsSeparatori)
        fTabellaSeparatori_ = window;
    else if (&source == &dsAutomezzi)
        fAutomezzi_ = window;
    else
        throw Error("La sorgente dati non è di un catalogo.");
}

// Windows are created after the data module: until a window is there, no text is set.
void TdmModuloDati::ShowTableState(CatalogueWindowLink* window, store::DataSource& source) {
    if (window)
        window->ShowTableState(TableStateText(source.State()));
}

// Asked before every write, whatever writes it (OK, the navigator's post, a move to another
// record, the grid). No drops the edit: the record gets back its stored values, or the new
// record goes, and the user is back on Codice. A move over an edit that changed nothing
// writes nothing, so nothing is asked.
void TdmModuloDati::ConfirmWrite(CatalogueWindowLink* window, store::DataSource& source) {
    Table* t = source.DataSet();
    if (!window || !t)
        return;
    const bool inserting = t->State() == store::DataSetState::Insert;
    const bool edited = t->State() == store::DataSetState::Edit && t->Modified();
    if (!inserting && !edited)
        return;
    if (window->ConfirmChange(kConfermaModifica))
        return;
    t->Cancel();
    window->FocusCodice();
}

void TdmModuloDati::dsContenitoriStateChange(store::DataSource& s) {
    ShowTableState(fTabellaContenitori_, s);
}
void TdmModuloDati::dsContenitoriUpdateData(store::DataSource& s) {
    ConfirmWrite(fTabellaContenitori_, s);
}
void TdmModuloDati::dsPalletStateChange(store::DataSource& s) {
    ShowTableState(fTabellaPallet_, s);
}
void TdmModuloDati::dsPalletUpdateData(store::DataSource& s) {
    ConfirmWrite(fTabellaPallet_, s);
}
void TdmModuloDati::dsSeparatoriStateChange(store::DataSource& s) {
    ShowTableState(fTabellaSeparatori_, s);
}
void TdmModuloDati::dsSeparatoriUpdateData(store::DataSource& s) {
    ConfirmWrite(fTabellaSeparatori_, s);
}
void TdmModuloDati::dsAutomezziStateChange(store::DataSource& s) {
    ShowTableState(fAutomezzi_, s);
}
void TdmModuloDati::dsAutomezziUpdateData(store::DataSource& s) {
    ConfirmWrite(fAutomezzi_, s);
}

void TdmModuloDati::tbContenitoriBeforePost(Table& t) {
    CheckContenitore(t);
    RefuseSameDescription(t, "Famiglia");
}
void TdmModuloDati::tbPalletBeforePost(Table& t) {
    CheckPallet(t);
    RefuseSameDescription(t, "Famiglia");
}
void TdmModuloDati::tbSeparatoriBeforePost(Table& t) {
    CheckSeparatore(t);
    RefuseSameDescription(t, "Materiale");
}
void TdmModuloDati::tbAutomezziBeforePost(Table& t) {
    CheckAutomezzo(t);
    RefuseSameDescription(t, nullptr);
}

// The lists of the main and stowage windows show a record by its description: a second record
// of the family under the same one reads as the first. A new description (a new record, or a
// description or family changed) equal to another's is refused; pairs already in the file are
// left as they are, and the lists still tell them apart by position.
void TdmModuloDati::RefuseSameDescription(Table& t, const char* familyField) {
    const std::string description = t.FieldByName("Descrizione").AsString();
    if (description.empty() || !db_)
        return;
    const std::string family = familyField ? t.FieldByName(familyField).AsString() : "";
    const std::string table =
        store::QuoteIdentifier(db_->FindTable(store::TableNameWithoutExtension(t.TableName())));
    const std::string familyColumn = familyField ? store::QuoteIdentifier(familyField) : "";
    const store::Bookmark rowid = t.State() == store::DataSetState::Insert ? 0 : t.GetBookmark();
    const auto fail = [&](const char* verb) {
        throw Error(db_->FailureText(sqlite3_extended_errcode(db_->Handle()), verb).empty()
                        ? std::string("Impossibile controllare la descrizione: ") +
                              sqlite3_errmsg(db_->Handle()) + "."
                        : db_->FailureText(sqlite3_extended_errcode(db_->Handle()), verb));
    };
    if (rowid != 0) {
        store::Statement before(db_->Handle(), "SELECT Descrizione" +
                                                   (familyField ? ", " + familyColumn : "") +
                                                   " FROM " + table + " WHERE rowid = ?1");
        if (!before)
            fail("leggere il database");
        sqlite3_bind_int64(before.get(), 1, rowid);
        if (sqlite3_step(before.get()) == SQLITE_ROW) {
            const auto text = [&](int c) {
                const unsigned char* v = sqlite3_column_text(before.get(), c);
                return v ? std::string(reinterpret_cast<const char*>(v)) : std::string();
            };
            if (text(0) == description && (!familyField || text(1) == family))
                return; // not a new description: an old pair stays as it is
        }
    }
    store::Statement other(
        db_->Handle(), "SELECT Codice FROM " + table + " WHERE Descrizione = ?1 AND rowid <> ?2" +
                           (familyField ? " AND " + familyColumn + " = ?3 COLLATE NOCASE" : "") +
                           " ORDER BY rowid LIMIT 1");
    if (!other)
        fail("leggere il database");
    sqlite3_bind_text(other.get(), 1, description.c_str(), static_cast<int>(description.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(other.get(), 2, rowid);
    if (familyField)
        sqlite3_bind_text(other.get(), 3, family.c_str(), static_cast<int>(family.size()),
                          SQLITE_TRANSIENT);
    const int rc = sqlite3_step(other.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* code = sqlite3_column_text(other.get(), 0);
        const std::string shown = code ? reinterpret_cast<const char*>(code) : "";
        throw Error("La descrizione \"" + description + "\" è già del record '" + shown + "'" +
                    (familyField ? " della famiglia '" + family + "'" : std::string()) +
                    ": le liste non li distinguerebbero. Scegliere un'altra descrizione.");
    }
    if (rc != SQLITE_DONE)
        fail("leggere il database");
}

} // namespace velcaro::data
