/*
 * Runs the packing window: the user picks a container family and model from the catalogue, types
 * the piece's weight, sizes and nesting, chooses whether separators are used and picks a vehicle.
 * bbCalcoliClick checks the inputs in a fixed order in DatiCalcoloAccettati, counts six solutions
 * with CalcolaSoluzioni, writes them to tbCalcoli and tbAppoggioStrati in one transaction and
 * shows the quantity window. It then fills the report records in the shared AnalysisState and sets
 * CalcoloEffettuato, which the export needs. The chosen container, separator and vehicle are kept
 * by ID, so that after a catalogue window edits its table the choice is found again or dropped.
 */
#include "analysis/uMain.h"

#include "analysis/Calculation.h"
#include "analysis/uSplash.h"
#include "catalogues/FamilyList.h"
#include "catalogues/uTabelle.h"
#include "data/StoredValues.h"
#include "platform/Cifrel.h"
#include "platform/Error.h"
#include "platform/text/Conversions.h"
#include "platform/ui/Application.h"
#include "quantities/uCalcoli.h"
#include "report/Progform.h"
#include "report/uFunction_Procedure.h"
#include "stowage/uCostoTrasporto.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace velcaro::analysis {

using ui::Button;

// Each control is built with its name and its caption or data source. kPieceMask and
// kEmptyPieceText give the seven piece fields one mask and one empty text; DatiCalcoloAccettati
// compares against that text to find a value that is missing.
TMainForm::TMainForm(ui::Application& app, data::TdmModuloDati& dmRef, data::AnalysisState& st)
    : Form(app, "MainForm", "Velcaro"), dm(dmRef), state(st),
      gbGenerale(*this, "gbGenerale", "CONTENITORE"), iImage(*this, "iImage"),
      gbFamiglia(*this, "gbFamiglia", "Famiglia"),
      cbCategorieContenitori(*this, "cbCategorieContenitori"),
      sbContenitori(*this, "sbContenitori", "...", false),
      gbNormalizzato(*this, "gbNormalizzato", "Definizione del normalizzato"),
      cbNormalizzato(*this, "cbNormalizzato", &dm.dsContenitoriAppoggio, "Descrizione",
                     "Descrizione", {"Codice", "Descrizione"}),
      gbDimensioni(*this, "gbDimensioni", "Dimensioni [mm]"),
      eLarghezzaUtile(*this, "eLarghezzaUtile", "", true),
      eLunghezzaUtile(*this, "eLunghezzaUtile", "", true),
      eAltezzaUtile(*this, "eAltezzaUtile", "", true),
      eLarghezzaEsterna(*this, "eLarghezzaEsterna", "", true),
      eLunghezzaEsterna(*this, "eLunghezzaEsterna", "", true),
      eAltezzaEsterna(*this, "eAltezzaEsterna", "", true), eTara(*this, "eTara", "", true),
      ePortataMassima(*this, "ePortataMassima", "", true), iSemaforoMain(*this, "iSemaforoMain"),
      gbAnalisiPezzo(*this, "gbAnalisiPezzo", "PEZZO da IMBALLARE"),
      gbDimensioniPezzo(*this, "gbDimensioniPezzo", "Dimensioni del pezzo"),
      mePesoManufatto(*this, "mePesoManufatto", kPieceMask, kEmptyPieceText),
      meLarghezzaManufatto(*this, "meLarghezzaManufatto", kPieceMask, kEmptyPieceText),
      meLunghezzaManufatto(*this, "meLunghezzaManufatto", kPieceMask, kEmptyPieceText),
      meAltezzaManufatto(*this, "meAltezzaManufatto", kPieceMask, kEmptyPieceText),
      gbCompenetrazione(*this, "gbCompenetrazione", "Compenetrazione sul..."),
      meLarghezzaCompenetra(*this, "meLarghezzaCompenetra", kPieceMask, kEmptyPieceText),
      meLunghezzaCompenetra(*this, "meLunghezzaCompenetra", kPieceMask, kEmptyPieceText),
      meAltezzaCompenetra(*this, "meAltezzaCompenetra", kPieceMask, kEmptyPieceText),
      gbDatiImballo(*this, "gbDatiImballo", "IMBALLO"), eCarico(*this, "eCarico", "", true),
      ePesoLordo(*this, "ePesoLordo", "", true), ePesoNetto(*this, "ePesoNetto", "", true),
      gSaturazione(*this, "gSaturazione"), eSpazioAvanzatoA(*this, "eSpazioAvanzatoA", "0", true),
      eSpazioAvanzatoB(*this, "eSpazioAvanzatoB", "0", true),
      eSpazioAvanzatoH(*this, "eSpazioAvanzatoH", "0", true),
      ePezziSaturiH(*this, "ePezziSaturiH", "0", true),
      gbMezzoTrasporto(*this, "gbMezzoTrasporto", "MEZZO di TRASPORTO"),
      cbMezzo(*this, "cbMezzo", &dm.dsAutomezzi, "Descrizione", "Descrizione"),
      sbAutomezzi(*this, "sbAutomezzi", "...", false),
      sbTabellaPallet(*this, "sbTabellaPallet", "...", false),
      eLunghezzaMezzo(*this, "eLunghezzaMezzo", "", true),
      eLarghezzaMezzo(*this, "eLarghezzaMezzo", "", true),
      eAltezzaMezzo(*this, "eAltezzaMezzo", "", true),
      eNumeroContenitori(*this, "eNumeroContenitori", "", true),
      eQuantitaStivabile(*this, "eQuantitaStivabile", "", true),
      ePesoCarico(*this, "ePesoCarico", "", true), eVolumeCarico(*this, "eVolumeCarico", "", true),
      gSaturazioneMezzo(*this, "gSaturazioneMezzo"), sbMezzo(*this, "sbMezzo", "Stivaggio", false),
      gbTramezzi(*this, "gbTramezzi", "TRAMEZZI (sepratori inframezzo)"),
      rgTramezzi(*this, "rgTramezzi", "Considerare", {"No", "Si"}, 2),
      cbFondo(*this, "cbFondo", "Fondo"), cbTesta(*this, "cbTesta", "Testa"),
      cbOndeSeparatori(*this, "cbOndeSeparatori"),
      DBlcbTipo(*this, "DBlcbTipo", &dm.dsSeparatoriAppoggio, "Descrizione", "Descrizione",
                {"Spessore", "Descrizione", "Grammatura"}),
      dbeSpessoreSeparatore(*this, "dbeSpessoreSeparatore", &dm.dsSeparatoriAppoggio, "Spessore",
                            true),
      dbePesoSeparatore(*this, "dbePesoSeparatore", &dm.dsSeparatoriAppoggio, "Grammatura", true),
      eNumeroTramezzi(*this, "eNumeroTramezzi", "", true),
      sbSeparatori(*this, "sbSeparatori", "...", false), sbEditor(*this, "sbEditor", "...", false),
      lbOndeSeparatori(*this, "lbOndeSeparatori", "Famiglia"),
      lbSpessoreSeparatori(*this, "lbSpessoreSeparatori", "Sp.[mm]"),
      lbPesoSeparatore(*this, "lbPesoSeparatore", "Peso [gr/m²]"),
      lbNumeroTramezzi(*this, "lbNumeroTramezzi", "N° Tramezzi"),
      lbTipoSeparatori(*this, "lbTipoSeparatori", "Tipo"),
      GroupBox1(*this, "GroupBox1", "DATI RIEPILOGATIVI"),
      ePezziPiano(*this, "ePezziPiano", "0", true), eNumeroPiani(*this, "eNumeroPiani", "0", true),
      eTotalePezzi(*this, "eTotalePezzi", "0", true),
      eContenitoriPallet(*this, "eContenitoriPallet", "0", true),
      ePalletMezzo(*this, "ePalletMezzo", "0", true),
      eTotalePezziPallet(*this, "eTotalePezziPallet", "0", true),
      bbClose(*this, "bbClose", "&Chiudi"), bbStampa(*this, "bbStampa", "Esporta"),
      bbCancel(*this, "bbCancel", "Annulla"), bbCalcoli(*this, "bbCalcoli", "Calcola"),
      bbHelp(*this, "bbHelp", "&Aiuto"), bbSplash(*this, "bbSplash", "About Velcaro") {
    // F1 opens what the help button opens.
    SetHelpContext(2);
    // These five families are in the same order as the pictures in cbCategorieContenitoriChange,
    // so index 0 shows the first picture, index 4 the last.
    cbCategorieContenitori.SetItems({"CASSONE METALLICO", "CASSA di LEGNO", "CASSETTA ODETTE",
                                     "SCATOLA di CARTONE", "CONTENITORE in RETE"});
    cbNormalizzato.SetDropDownWidth(280);
    cbMezzo.SetDropDownWidth(220);
    DBlcbTipo.SetDropDownWidth(250);
    // Separators start off, so the separator controls below start disabled, as rgTramezziClick
    // leaves them for index 0.
    rgTramezzi.SetItemIndex(0);
    sbMezzo.SetEnabled(false);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &cbFondo, &cbTesta, &cbOndeSeparatori, &DBlcbTipo, &dbeSpessoreSeparatore,
             &dbePesoSeparatore, &lbOndeSeparatori, &lbSpessoreSeparatori, &lbPesoSeparatore,
             &lbNumeroTramezzi, &lbTipoSeparatori})
        c->SetEnabled(false);

    sbContenitori.SetHint("Tabella Famiglia Contenitori");
    sbAutomezzi.SetHint("Tabella Mezzi di Trasporto");
    sbTabellaPallet.SetHint("Tabella Pallets");
    sbMezzo.SetHint("Stivaggio su Mezzo");
    sbMezzo.SetGlyph("Images\\BOX.ICO");
    sbSeparatori.SetHint("Tabella Tipo Tramezzi");
    sbEditor.SetHint("Editor di Testo");
    bbClose.SetHint("Chiude la sessione");
    bbStampa.SetHint("Esporta Dati in EXCEL");
    bbCancel.SetHint("Annulla tutti i campi");
    bbCalcoli.SetHint("Apre la finestra con i calcoli");
    bbCalcoli.SetDefault(true);
    bbCancel.SetCancel(true);
    bbHelp.SetHint("Visualizza l'Help in linea");
    bbSplash.SetHint("Visualizza la Splash Screen");

    OnActivate = [this] { FormActivate(); };
    cbCategorieContenitori.OnChange = [this] { cbCategorieContenitoriChange(); };
    cbNormalizzato.OnCloseUp = [this] { cbNormalizzatoCloseUp(); };
    // All seven piece fields share one exit handler, and each tells it which field is being left.
    for (ui::MaskEdit* me : PieceEdits())
        me->OnExit = [this, me] { mePesoManufattoExit(*me); };
    rgTramezzi.OnClick = [this] { rgTramezziClick(); };
    cbOndeSeparatori.OnChange = [this] { cbOndeSeparatoriChange(); };
    DBlcbTipo.OnCloseUp = [this] { DBlcbTipoCloseUp(); };
    cbMezzo.OnCloseUp = [this] { cbMezzoCloseUp(); };
    bbCalcoli.OnClick = [this] { bbCalcoliClick(); };
    bbCancel.OnClick = [this] { bbCancelClick(); };
    bbStampa.OnClick = [this] { bbStampaClick(); };
    sbMezzo.OnClick = [this] { sbMezzo_Click(); };
    // The catalogue and editor windows are opened by name: a build without them offers
    // the buttons and they do nothing.
    sbContenitori.OnClick = [this] { sbContenitoriClick(); };
    sbTabellaPallet.OnClick = [this] { sbTabellaPalletClick(); };
    sbSeparatori.OnClick = [this] { sbSeparatoriClick(); };
    sbAutomezzi.OnClick = [this] { sbAutomezziClick(); };
    sbEditor.OnClick = [this] { ShowModalIfThere(App().FindForm("fEditor")); };
    bbHelp.OnClick = [this] { bbHelpClick(); };
    bbSplash.OnClick = [this] { bbSplashClick(); };
    bbClose.OnClick = [this] { bbCloseClick(); };
}

TMainForm::~TMainForm() {
    // Destroying the form closes the data module's cursors and any open help.
    FormDestroy();
}

void TMainForm::FormCreate() {
    // The cursors open when the start-up runs FormCreate, not at construction. CancelRange
    // followed by Refresh shows the whole container and separator lists until a family is picked.
    dm.OpenCursors();
    iImage.LoadFromFile("Images\\LOGO.jpg");
    dm.tbContenitoriAppoggio.CancelRange();
    dm.tbContenitoriAppoggio.Refresh();
    dm.tbSeparatoriAppoggio.CancelRange();
    dm.tbSeparatoriAppoggio.Refresh();
}

void TMainForm::FormDestroy() {
    dm.CloseCursors();
    if (App().Help())
        App().Help()->Close();
}

// The seven mask edits in one fixed order, used by the constructor to attach the exit handler and
// by the handler to check each field.
std::vector<ui::MaskEdit*> TMainForm::PieceEdits() {
    return {&mePesoManufatto,    &meLarghezzaManufatto,  &meLunghezzaManufatto,
            &meAltezzaManufatto, &meLarghezzaCompenetra, &meLunghezzaCompenetra,
            &meAltezzaCompenetra};
}

void TMainForm::ShowModalIfThere(ui::Form* form) {
    // The catalogue and editor windows join the program one by one; until a window exists
    // its button has nothing to open.
    if (form)
        form->ShowModal();
}

void TMainForm::FormActivate() {
    dbePesoSeparatore.SetText("0");
    dbeSpessoreSeparatore.SetText("0");
}

void TMainForm::cbCategorieContenitoriChange() {
    static const char* const pictures[] = {"Images\\CASSONE.JPG", "Images\\CASSA di LEGNO.JPG",
                                           "Images\\ODETTE.JPG", "Images\\SCATOLA.JPG",
                                           "Images\\CONTENITORE in RETE.JPG"};
    const int i = cbCategorieContenitori.ItemIndex();
    // ItemIndex is -1 when nothing is picked; the bound 5 is the size of pictures, so any index
    // outside it keeps the current picture.
    if (i >= 0 && i < 5)
        iImage.LoadFromFile(pictures[i]);
    const std::string family = cbCategorieContenitori.Text();
    // The new range replaces the old one at once: dropping the old range first would read
    // the whole catalogue's keys only to throw them away.
    dm.tbContenitoriAppoggio.SetRange({family}, {family});
}

void TMainForm::cbNormalizzatoCloseUp() {
    // An empty key means the list closed without a choice; the figures already shown stay.
    if (cbNormalizzato.KeyValue().empty())
        return;
    // The ID and family are kept so that ContenitoriCambiati can find this model again after the
    // catalogue is edited. The figures come from the current record of tbContenitoriAppoggio.
    contenitoreScelto_ = dm.tbContenitoriAppoggioID->AsInteger();
    famigliaContenitoreScelto_ = cbCategorieContenitori.Text();
    eLarghezzaUtile.SetText(dm.tbContenitoriAppoggioLarghezzaUtile->AsString());
    eLunghezzaUtile.SetText(dm.tbContenitoriAppoggioLunghezzaUtile->AsString());
    eAltezzaUtile.SetText(dm.tbContenitoriAppoggioAltezzaUtile->AsString());
    eLarghezzaEsterna.SetText(dm.tbContenitoriAppoggioLarghezza->AsString());
    eLunghezzaEsterna.SetText(dm.tbContenitoriAppoggioLunghezza->AsString());
    eAltezzaEsterna.SetText(dm.tbContenitoriAppoggioAltezza->AsString());
    // Tara goes through AsInteger and IntToStr while the other figures go through AsString, so
    // Tara always shows as a whole number.
    eTara.SetText(text::IntToStr(dm.tbContenitoriAppoggioTara->AsInteger()));
    ePortataMassima.SetText(dm.tbContenitoriAppoggioPortataMassima->AsString());
}

void TMainForm::mePesoManufattoExit(ui::MaskEdit& leaving) {
    // Every piece field is checked, not only the one being left. At the first one whose trimmed
    // text is not an integer, the error is shown, the field being left gets the focus back and is
    // set to "0____", and the check stops there.
    for (ui::MaskEdit* me : PieceEdits()) {
        std::int32_t value = 0;
        if (!text::TryStrToInt(text::Trim(me->Text()), value)) {
            App().MessageDlg(ui::DialogKind::Error, "VALORE IMMESSO non VALIDO...!",
                             {ui::DialogButton::OK});
            leaving.SetFocus();
            leaving.SetText("0____");
            return;
        }
    }
}

void TMainForm::rgTramezziClick() {
    const bool si = rgTramezzi.ItemIndex() == 1;
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &cbFondo, &cbTesta, &cbOndeSeparatori, &dbeSpessoreSeparatore, &dbePesoSeparatore,
             &DBlcbTipo, &lbOndeSeparatori, &lbSpessoreSeparatori, &lbPesoSeparatore,
             &lbNumeroTramezzi, &lbTipoSeparatori})
        c->SetEnabled(si);
    if (si) {
        // The family list is read from the text file, resolved against the program folder, each
        // time Si is chosen, so changes to the file show at the next switch.
        const std::string file = "Testo\\Famiglie Separatori.txt";
        cbOndeSeparatori.SetItems(catalogues::ReadFamilyList(App().ResolvePath(file), file));
        return;
    }
    // Switching to No clears the separator type, family and checkboxes and shows zeros, so a later
    // Si starts with nothing chosen.
    DBlcbTipo.SetKeyValue("");
    cbOndeSeparatori.SetItemIndex(-1);
    cbTesta.SetChecked(false);
    cbFondo.SetChecked(false);
    dbePesoSeparatore.SetText("0");
    dbeSpessoreSeparatore.SetText("0");
}

void TMainForm::cbOndeSeparatoriChange() {
    const std::string family = cbOndeSeparatori.Text();
    // The old range is dropped and the table refreshed before the new family's range is set. The
    // two read-outs go back to 0, since no type of the new family has been picked yet.
    dm.tbSeparatoriAppoggio.CancelRange();
    dm.tbSeparatoriAppoggio.Refresh();
    dm.tbSeparatoriAppoggio.SetRange({family}, {family});
    dbePesoSeparatore.SetText("0");
    dbeSpessoreSeparatore.SetText("0");
}

void TMainForm::DBlcbTipoCloseUp() {
    if (DBlcbTipo.KeyValue().empty()) {
        dbePesoSeparatore.SetText("0");
        dbeSpessoreSeparatore.SetText("0");
    }
    // The ID is kept only for a real choice, so that SeparatoriCambiati can find it again after
    // the catalogue is edited.
    if (!DBlcbTipo.KeyValue().empty())
        separatoreScelto_ = dm.tbSeparatoriAppoggioID->AsInteger();
    // Cost and grammage are copied to the report record from the current separator record at every
    // close-up, whether or not a type was picked.
    state.ExcelTramezzi.Costo = dm.tbSeparatoriAppoggioCosto->AsFloat();
    state.ExcelTramezzi.Grammatura = dm.tbSeparatoriAppoggioGrammatura->AsInteger();
}

void TMainForm::cbMezzoCloseUp() {
    if (cbMezzo.KeyValue().empty())
        return;
    // The vehicle is kept by ID for AutomezziCambiati. Stowage is enabled only once a vehicle is
    // chosen; bbCancelClick and AutomezziCambiati disable it again.
    mezzoScelto_ = dm.tbAutomezziID->AsInteger();
    eLarghezzaMezzo.SetText(dm.tbAutomezziLarghezza->AsString());
    eLunghezzaMezzo.SetText(dm.tbAutomezziLunghezza->AsString());
    eAltezzaMezzo.SetText(dm.tbAutomezziAltezza->AsString());
    sbMezzo.SetEnabled(true);
}

bool TMainForm::ConfermaDati(bool confirm) {
    // With false, the summary of what to check is shown and false returned. With true, the user is
    // asked whether to go on, and only Yes gives true. Lines are split with \r, as in the other
    // messages.
    if (!confirm) {
        App().MessageDlg(ui::DialogKind::Error,
                         "Manca la compilazione di tutti i campi,\r"
                         "oppure qualche valore non è corretto!\r"
                         "Per il calcolo della Quantità è necessario\r"
                         "ricontrollare tutti i campi errati o mancanti,\r"
                         "dopo di chè, rilanciare il comando CALCOLA.",
                         {ui::DialogButton::OK});
        return false;
    }
    return App().MessageDlg(ui::DialogKind::Confirmation,
                            "Tutti i campi sono stati\rinseriti correttamente.\r"
                            "Procedere con il Calcolo?",
                            {ui::DialogButton::Yes, ui::DialogButton::No}) == ui::DialogButton::Yes;
}

namespace {
// Reads the control's text as an integer after trimming its surrounding spaces.
std::int32_t TrimmedInt(const ui::Control& c) {
    return text::StrToInt(text::Trim(c.Text()));
}
} // namespace

void TMainForm::WriteSolutions(const std::array<RigaSoluzione, kNumeroSoluzioni>& rows) {
    // Each table is closed, emptied and reopened before rows are added. Each solution then gives
    // one tbCalcoli row, marked Saturo "No", and one tbAppoggioStrati row holding its layer count
    // QuantitaH, so both tables end with the same number of rows in the same order.
    dm.tbCalcoli.Close();
    dm.tbCalcoli.EmptyTable();
    dm.tbCalcoli.Open();
    dm.tbAppoggioStrati.Close();
    dm.tbAppoggioStrati.EmptyTable();
    dm.tbAppoggioStrati.Open();
    for (const RigaSoluzione& r : rows) {
        dm.tbCalcoli.Append();
        dm.tbCalcoliID->SetAsInteger(r.ID);
        dm.tbCalcoliSaturo->SetAsString("No");
        dm.tbCalcoliContenitoreA->SetAsInteger(r.ContenitoreA);
        dm.tbCalcoliContenitoreB->SetAsInteger(r.ContenitoreB);
        dm.tbCalcoliContenitoreH->SetAsInteger(r.ContenitoreH);
        dm.tbCalcoliPezzoA->SetAsInteger(r.PezzoA);
        dm.tbCalcoliPezzoB->SetAsInteger(r.PezzoB);
        dm.tbCalcoliPezzoH->SetAsInteger(r.PezzoH);
        dm.tbCalcoliCompenetraA->SetAsInteger(r.CompenetraA);
        dm.tbCalcoliCompenetraB->SetAsInteger(r.CompenetraB);
        dm.tbCalcoliCompenetraH->SetAsInteger(r.CompenetraH);
        dm.tbCalcoliQuantita->SetAsInteger(r.Quantita);
        dm.tbCalcoliQuantitaA->SetAsInteger(r.QuantitaA);
        dm.tbCalcoliQuantitaB->SetAsInteger(r.QuantitaB);
        dm.tbCalcoliQuantitaH->SetAsInteger(r.QuantitaH);
        dm.tbCalcoli.Post();
        dm.tbAppoggioStrati.Append();
        dm.tbAppoggioStratiNumeroStrati->SetAsInteger(r.QuantitaH);
        dm.tbAppoggioStrati.Post();
    }
}

// What is wrong with the chosen container's numbers in the catalogue; "" when nothing.
std::string TMainForm::CatalogueValueFault() {
    // When the current record is not the chosen model, it is looked up by ID. If it cannot be
    // found, this check reports nothing and the caller goes on.
    store::Table& t = dm.tbContenitoriAppoggio;
    if (dm.tbContenitoriAppoggioID->AsInteger() != contenitoreScelto_ &&
        !t.Locate("ID", store::Value{std::int64_t{contenitoreScelto_}}))
        return {};
    try {
        // The catalogue check reports a fault by throwing Error, and its text becomes the refusal
        // message.
        data::CheckContenitoreForCalculation(t);
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

// The checks of "Calcola", in their order: each refusal shows its message and the error
// summary, puts the focus where it names one, and gives false. The separator thickness read
// on the way is handed back.
bool TMainForm::DatiCalcoloAccettati(std::int32_t& spessore) {
    // A failed check: its message, the error summary, the focus where one is named.
    auto refuse = [this](const std::string& message, ui::Control* focus) {
        // The specific message comes first, then the general summary from ConfermaDati(false),
        // then the focus moves; the caller returns the false this gives.
        App().ShowMessage(message);
        ConfermaDati(false);
        if (focus)
            focus->SetFocus();
        return false;
    };

    if (cbCategorieContenitori.Text().empty())
        return refuse("Manca la CATEGORIA CONTENITORE", &cbCategorieContenitori);
    if (cbNormalizzato.KeyValue().empty())
        return refuse("Manca il NORMALIZZATO del CONTENITORE", &cbNormalizzato);
    // The container's numbers as the catalogue holds them, whoever wrote them there.
    if (const std::string bad = CatalogueValueFault(); !bad.empty())
        return refuse(bad, &cbNormalizzato);

    const std::pair<ui::MaskEdit*, const char*> missing[] = {
        {&mePesoManufatto, "Manca il PESO del MANUFATTO"},
        {&meLarghezzaManufatto, "Manca la LARGHEZZA del MANUFATTO"},
        {&meLunghezzaManufatto, "Manca la LUNGHEZZA del MANUFATTO"},
        {&meAltezzaManufatto, "Manca la ALTEZZA del MANUFATTO"}};
    // A field whose text still equals kEmptyPieceText was never filled in. Nesting fields are not
    // checked this way, because an empty nesting is allowed.
    for (const auto& [edit, message] : missing)
        if (edit->Text() == kEmptyPieceText)
            return refuse(message, nullptr);

    const std::int64_t peso = TrimmedInt(mePesoManufatto);
    const std::int64_t portata = TrimmedInt(ePortataMassima);
    // The weight is compared with a thousand times the capacity. For example, a capacity of 50
    // gives a limit of 50000, so a weight of 60000 is refused and 50000 passes.
    if (peso > portata * 1000)
        return refuse("Il peso del Pezzo supera la portata max del Contenitore.", &mePesoManufatto);

    const std::int32_t utile[3] = {TrimmedInt(eLarghezzaUtile), TrimmedInt(eLunghezzaUtile),
                                   TrimmedInt(eAltezzaUtile)};
    const std::int32_t lati[3] = {TrimmedInt(meLarghezzaManufatto),
                                  TrimmedInt(meLunghezzaManufatto), TrimmedInt(meAltezzaManufatto)};
    static const char* const nomi[3] = {"LARGHEZZA", "LUNGHEZZA", "ALTEZZA"};
    // Each side of the piece is compared with the largest useful size, not with the matching one,
    // because the piece may be turned. For example, useful sizes 400, 600 and 300 give a limit of
    // 600, so a piece 500 wide passes.
    const std::int32_t massimo = std::max({utile[0], utile[1], utile[2]});
    for (int i = 0; i < 3; ++i)
        if (lati[i] > massimo)
            return refuse(std::string("La ") + nomi[i] +
                              " del Pezzo supera la dimensione max del Contenitore",
                          nullptr);
    // A piece side equal to any useful size is refused. For example, a piece 300 high in a
    // container with a useful width of 300 stops here.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (lati[i] == utile[j])
                return refuse(std::string("La ") + nomi[i] +
                                  " del Manufatto coincide con una Dimensione Utile",
                              nullptr);

    const bool tramezzi = rgTramezzi.ItemIndex() == 1;
    // Only a warning: the checks go on after OK.
    if (tramezzi)
        App().MessageDlg(ui::DialogKind::Warning,
                         "            A T T E N Z I O N E            \r\r"
                         "    Su ciascuna delle 6 Soluzioni verrà    \r"
                         "     Inibita la Compenetrazione in \"H\"     \r"
                         "a causa della interposizione dei Tramezzi!!",
                         {ui::DialogButton::OK});

    const std::pair<ui::MaskEdit*, const char*> compenetra[] = {
        {&meLarghezzaCompenetra, "La Compenetrazione deve essere < della Larghezza del Pezzo."},
        {&meLunghezzaCompenetra, "La Compenetrazione deve essere < della Lunghezza del Pezzo."},
        {&meAltezzaCompenetra, "La Compenetrazione deve essere < della Altezza del Pezzo."}};
    // Each nesting value has to be strictly below its side. For example, a nesting of 50 on a
    // width of 50 is refused, and 49 passes.
    for (int i = 0; i < 3; ++i)
        if (!(TrimmedInt(*compenetra[i].first) < lati[i]))
            return refuse(compenetra[i].second, compenetra[i].first);

    spessore = 0;
    if (tramezzi) {
        // The catalogue record is checked only when a type is picked; with none, the thickness
        // read-out shows "0" and the next check refuses it.
        if (!DBlcbTipo.KeyValue().empty()) {
            try {
                data::CheckSeparatoreForCalculation(dm.tbSeparatoriAppoggio);
            } catch (const Error& e) {
                return refuse(e.what(), &dbeSpessoreSeparatore);
            }
        }
        // The thickness is read from the read-out, not from the table, so it is the figure the
        // window shows.
        spessore = text::StrToInt(dbeSpessoreSeparatore.Text());
        if (spessore == 0)
            return refuse("Manca lo SPESSORE del Tramezzo", &dbeSpessoreSeparatore);
        // A negative thickness would leave the layers without a height of their own: the
        // count along H would have no positive divisor.
        if (spessore < 0)
            return refuse("Lo SPESSORE del Tramezzo non può essere negativo: correggerlo nella "
                          "Tabella Separatori.",
                          &dbeSpessoreSeparatore);
        // With neither bottom nor top ticked no extra sheets are added. This is only a notice, and
        // the calculation goes on.
        if (FogliAggiuntivi(true, cbFondo.Checked(), cbTesta.Checked()) == 0)
            App().MessageDlg(ui::DialogKind::Information,
                             "Non sono stati richiesti Tramezzi\r"
                             "ne sullo Fondo ne di Testa.\r"
                             "Saranno considerati solo Framezzi.",
                             {ui::DialogButton::Yes});
    }
    // After all the checks pass, the user still has to confirm before anything is written.
    return ConfermaDati(true);
}

// The piece as the window shows it, nesting included.
Pezzo TMainForm::PezzoDaCalcolare() {
    // Nesting sizes are read without the checks above, so only DatiCalcoloAccettati's order keeps
    // them below the sides.
    Pezzo pezzo;
    pezzo.larghezza = TrimmedInt(meLarghezzaManufatto);
    pezzo.lunghezza = TrimmedInt(meLunghezzaManufatto);
    pezzo.altezza = TrimmedInt(meAltezzaManufatto);
    pezzo.compenetraLarghezza = TrimmedInt(meLarghezzaCompenetra);
    pezzo.compenetraLunghezza = TrimmedInt(meLunghezzaCompenetra);
    pezzo.compenetraAltezza = TrimmedInt(meAltezzaCompenetra);
    return pezzo;
}

// The chosen container's useful sizes.
Contenitore TMainForm::ContenitoreScelto() {
    // Only the useful sizes go into the calculation; the outer sizes and the tare serve the report
    // alone.
    Contenitore contenitore;
    contenitore.lunghezzaUtile = TrimmedInt(eLunghezzaUtile);
    contenitore.larghezzaUtile = TrimmedInt(eLarghezzaUtile);
    contenitore.altezzaUtile = TrimmedInt(eAltezzaUtile);
    return contenitore;
}

// The old results go and the new ones come in one transaction: the tables never hold half a
// calculation, and the disk is flushed once instead of once per row.
void TMainForm::ScriviSoluzioni(const std::array<RigaSoluzione, kNumeroSoluzioni>& rows) {
    // The transaction is on the database that holds tbCalcoli, and tbAppoggioStrati is written
    // inside it as well.
    store::Database& db = *dm.tbCalcoli.GetDatabase();
    db.Begin();
    try {
        WriteSolutions(rows);
        db.Commit();
    } catch (...) {
        // After the rollback, both cursors are closed and reopened so that they show the rows the
        // database holds again.
        db.Rollback();
        // The cursors saw rows that are no longer there.
        dm.tbCalcoli.Close();
        dm.tbCalcoli.Open();
        dm.tbAppoggioStrati.Close();
        dm.tbAppoggioStrati.Open();
        // Rethrown so that bbCalcoliClick stops before the quantity window opens and before
        // CalcoloEffettuato is set.
        throw;
    }
}

// The report records of the container, the separators (when considered) and the vehicle.
void TMainForm::ScriviRecordCalcolo() {
    // When separators are not used, ExcelTramezzi keeps its earlier values, apart from Costo and
    // Grammatura, which DBlcbTipoCloseUp writes.
    const bool tramezzi = rgTramezzi.ItemIndex() == 1;
    data::TExcelContenitore& c = state.ExcelContenitore;
    c.Famiglia = cbCategorieContenitori.Text();
    c.Contenitore = cbNormalizzato.Text();
    // Code, cost and sizes come from the current container record, which CatalogueValueFault has
    // moved to the chosen model when it was elsewhere.
    c.Codice = dm.tbContenitoriAppoggioCodice->AsString();
    c.Costo = dm.tbContenitoriAppoggioCosto->AsFloat();
    c.LarghezzaEsterna = dm.tbContenitoriAppoggioLarghezza->AsInteger();
    c.LunghezzaEsterna = dm.tbContenitoriAppoggioLunghezza->AsInteger();
    c.AltezzaEsterna = dm.tbContenitoriAppoggioAltezza->AsInteger();
    c.LarghezzaUtile = dm.tbContenitoriAppoggioLarghezzaUtile->AsInteger();
    c.LunghezzaUtile = dm.tbContenitoriAppoggioLunghezzaUtile->AsInteger();
    c.AltezzaUtile = dm.tbContenitoriAppoggioAltezzaUtile->AsInteger();
    c.Tara = dm.tbContenitoriAppoggioTara->AsInteger();
    c.PortataMax = dm.tbContenitoriAppoggioPortataMassima->AsInteger();
    c.PezziContenitore = text::StrToInt(FindPointString(eTotalePezzi.Text()));

    if (tramezzi) {
        data::TExcelTramezzi& t = state.ExcelTramezzi;
        t.Considerare = rgTramezzi.Text();
        t.Spessore = text::StrToInt(dbeSpessoreSeparatore.Text());
        t.Grammatura = text::StrToInt(dbePesoSeparatore.Text());
        t.Famiglia = cbOndeSeparatori.Text();
        t.Tipo = DBlcbTipo.Text();
        t.Fondo = cbFondo.Checked() ? "Si" : "No";
        t.Testa = cbTesta.Checked() ? "Si" : "No";
        t.NumeroTramezzi = text::StrToInt(eNumeroTramezzi.Text());
    }

    data::TExcelMezzo& m = state.ExcelMezzo;
    // The vehicle figures come from the current record of tbAutomezzi, which AutomezziCambiati
    // keeps on the chosen vehicle after its catalogue is edited.
    m.Descrizione = dm.tbAutomezziDescrizione->AsString();
    m.Larghezza = dm.tbAutomezziLarghezza->AsInteger();
    m.Lunghezza = dm.tbAutomezziLunghezza->AsInteger();
    m.Altezza = dm.tbAutomezziAltezza->AsInteger();
}

void TMainForm::bbCalcoliClick() {
    // Cleared first, so a calculation that is refused or fails leaves the export blocked.
    state.CalcoloEffettuato = false;
    std::int32_t spessore = 0;
    if (!DatiCalcoloAccettati(spessore))
        return;
    // The thickness checked by DatiCalcoloAccettati goes into the sheets; it stays 0 when
    // separators are not used.
    const Tramezzi sheets{rgTramezzi.ItemIndex() == 1, spessore, cbFondo.Checked(),
                          cbTesta.Checked()};
    // All six solutions are counted before the tables are touched: a count that does not
    // fit in 32 bits is refused with the previous results still in place.
    const auto rows = CalcolaSoluzioni(ContenitoreScelto(), PezzoDaCalcolare(), sheets);
    ScriviSoluzioni(rows);
    // The cursor goes to the first solution so that the quantity window opens on it.
    dm.tbCalcoli.First();
    ShowModalIfThere(App().Find<quantities::TfCalcoli>());
    // The report records are written after the quantity window closes, from the fields as they
    // stand then, which that window may have changed.
    ScriviRecordCalcolo();
    state.CalcoloEffettuato = true;
}

void TMainForm::bbCancelClick() {
    // Puts the window back in its start state: logo picture, no family range, empty choices and
    // figures, zero counts and no calculation done.
    iImage.LoadFromFile("Images\\LOGO.JPG");
    dm.tbContenitoriAppoggio.CancelRange();
    cbCategorieContenitori.SetItemIndex(-1);
    cbOndeSeparatori.SetItemIndex(-1);
    cbNormalizzato.SetKeyValue("");
    DBlcbTipo.SetKeyValue("");
    cbMezzo.SetKeyValue("");
    sbMezzo.SetEnabled(false);
    for (ui::Edit* e : {&eLarghezzaUtile, &eLunghezzaUtile, &eAltezzaUtile, &eLarghezzaEsterna,
                        &eLunghezzaEsterna, &eAltezzaEsterna, &eTara, &ePortataMassima})
        e->SetText("");
    // The main traffic light goes back to its neutral picture along with the rest of the window.
    iSemaforoMain.LoadFromFile("Images\\Traffic Light JELLOW.ICO");
    for (ui::MaskEdit* me :
         {&mePesoManufatto, &meLunghezzaManufatto, &meLarghezzaManufatto, &meAltezzaManufatto,
          &meLunghezzaCompenetra, &meLarghezzaCompenetra, &meAltezzaCompenetra})
        me->SetText("0____");
    gSaturazione.SetProgress(0);
    for (ui::Edit* e : {&eCarico, &ePesoNetto, &ePesoLordo})
        e->SetText("");
    for (ui::Edit* e : {&ePezziPiano, &eNumeroPiani, &eTotalePezzi, &eContenitoriPallet,
                        &ePalletMezzo, &eTotalePezziPallet, &eSpazioAvanzatoA, &eSpazioAvanzatoB,
                        &eSpazioAvanzatoH, &ePezziSaturiH})
        e->SetText("0");
    // rgTramezziClick is run only when Si was set, so its No branch clears the separator choice
    // and disables those controls.
    if (rgTramezzi.ItemIndex() != 0) {
        rgTramezzi.SetItemIndex(0);
        rgTramezziClick();
    }
    cbFondo.SetChecked(false);
    cbTesta.SetChecked(false);
    dbeSpessoreSeparatore.SetText("0");
    dbePesoSeparatore.SetText("0");
    for (ui::Edit* e : {&eLunghezzaMezzo, &eLarghezzaMezzo, &eAltezzaMezzo, &eNumeroContenitori,
                        &eQuantitaStivabile, &eVolumeCarico, &ePesoCarico})
        e->SetText("");
    gSaturazioneMezzo.SetProgress(0);
    cbCategorieContenitori.SetFocus();
    // The export is blocked again until a new calculation.
    state.CalcoloEffettuato = false;
}

void TMainForm::bbStampaClick() {
    if (!state.CalcoloEffettuato) {
        App().MessageDlg(ui::DialogKind::Warning,
                         "Non è stata fatta alcuna simulazione di Imballo\r"
                         "Pertanto, prima di chiedere il Report in EXCEL,\r"
                         "è necessario che avviate la procedura CALCOLA.",
                         {ui::DialogButton::OK});
        return;
    }
    // The transport cost window and the export join the program with the export itself.
    auto* fCostoTrasporto = App().Find<stowage::TfCostoTrasporto>();
    if (!fCostoTrasporto)
        return;
    // The transport cost window is modal, so its Tag is read only after it closes.
    fCostoTrasporto->ShowModal();
    // A Tag of 1 is read as "a cost was set"; any other value refuses the export.
    if (fCostoTrasporto->Tag() != 1) {
        App().MessageDlg(ui::DialogKind::Warning,
                         "Non è stato impostato un COSTO inerente\r"
                         "il Viaggio. Pertanto è impossibile\r"
                         "esportare i dati in EXCEL perchè Incompleti!",
                         {ui::DialogButton::OK});
        return;
    }
    // The workbook written is .xlsx, so the dialog offers that and adds it to a bare name;
    // the same summary as a PDF document when the program can paint one.
    auto* progress = App().Find<report::TProgress>();
    ui::FileDialogOptions sdEXCEL;
    sdEXCEL.title = "SALVA REPORT in EXCEL";
    // The folder the program proposes (the installed one: the user's Documents, or the folder
    // last chosen), else the program folder's EXCEL, wherever it is and whatever its name.
    sdEXCEL.initialDir = ExportDir.empty() ? App().ResolvePath("EXCEL") : ExportDir;
    sdEXCEL.filter = "Cartella di lavoro Microsoft Office Excel (*.xlsx)|*.xlsx";
    // The PDF entry is offered only when the progress window's exporter reports that it can paint
    // one.
    if (progress && progress->Export && progress->Export->PdfAvailable())
        sdEXCEL.filter += "|Documento PDF (*.pdf)|*.pdf";
    sdEXCEL.defaultExt = "xlsx";
    const auto NomeFile = App().GetHost().SaveFileDialog(sdEXCEL);
    // A cancelled dialog gives no name, so nothing is written.
    if (NomeFile && progress && progress->Export)
        progress->Export->EsportaExcel(report::WithWorkbookExtension(*NomeFile));
    // The folder the user went to is the one proposed next time.
    const std::string chosen =
        NomeFile ? std::filesystem::path(*NomeFile).parent_path().string() : "";
    // ExportDir changes, and OnExportDirChosen is told, only when the folder really changed;
    // cancelling keeps the earlier folder.
    if (!chosen.empty() && chosen != ExportDir) {
        ExportDir = chosen;
        if (OnExportDirChosen)
            OnExportDirChosen(chosen);
    }
}

void TMainForm::sbMezzo_Click() {
    // The figures are only checked here: a box left empty (no model chosen) stops the
    // command before the stowage window opens.
    for (ui::Edit* e : {&eLarghezzaEsterna, &eLunghezzaEsterna, &eLarghezzaMezzo, &eLunghezzaMezzo})
        (void)text::StrToFloat(e->Text());
    if (text::Trim(eTotalePezzi.Text()) == "0")
        App().MessageDlg(ui::DialogKind::Error,
                         "Manca la quantità per contenitore.\rLanciare prima di tutto il Calcolo!",
                         {ui::DialogButton::OK});
    // fStivaggio is looked up by name, so it is null in a build without it and nothing opens.
    ui::Form* fStivaggio = App().FindForm("fStivaggio");
    if (text::Trim(eTotalePezzi.Text()) != "0" && fStivaggio)
        if (ui::Control* ok = fStivaggio->FindControl("bbOK"))
            ok->SetEnabled(false);
    ShowModalIfThere(fStivaggio);
}

void TMainForm::bbHelpClick() {
    // Without a help system the button does nothing.
    if (App().Help())
        App().Help()->ShowContext(2);
}

void TMainForm::bbSplashClick() {
    ShowModalIfThere(App().Find<TAboutBox>());
}

void TMainForm::bbCloseClick() {
    Close();
}

// ---- the catalogues -----------------------------------------------------------------------

// A list over a catalogue of any size is read again only when the catalogue changed.
void TMainForm::sbContenitoriClick() {
    // The catalogue's write count before and after the modal window tells whether anything was
    // written; an unchanged count skips the refresh of a list that may be large.
    const int writes = dm.CatalogueWrites(dm.tbContenitori);
    ShowModalIfThere(App().Find<catalogues::TfTabellaContenitori>());
    if (dm.CatalogueWrites(dm.tbContenitori) != writes)
        ContenitoriCambiati();
}

// The pallets are listed by the stowage window, which reads its list as it opens.
void TMainForm::sbTabellaPalletClick() {
    const int writes = dm.CatalogueWrites(dm.tbPallet);
    ShowModalIfThere(App().Find<catalogues::TfTabellaPallet>());
    // The supporting pallet table is refreshed only when it is open.
    if (dm.CatalogueWrites(dm.tbPallet) != writes && dm.tbPalletAppoggio.Active())
        dm.tbPalletAppoggio.Refresh();
}

void TMainForm::sbSeparatoriClick() {
    const int writes = dm.CatalogueWrites(dm.tbSeparatori);
    ShowModalIfThere(App().Find<catalogues::TfTabellaSeparatori>());
    if (dm.CatalogueWrites(dm.tbSeparatori) != writes)
        SeparatoriCambiati();
}

// The vehicles window moves the cursor of the vehicle list itself: the chosen vehicle is
// found again even when nothing was written.
void TMainForm::sbAutomezziClick() {
    ShowModalIfThere(App().Find<catalogues::TfAutomezzi>());
    // Run whether or not anything was written, because the vehicles window moves the cursor of
    // tbAutomezzi itself.
    AutomezziCambiati();
}

void TMainForm::ContenitoriCambiati() {
    store::Table& t = dm.tbContenitoriAppoggio;
    if (!t.Active())
        return; // the tables could not be opened at start-up
    t.Refresh();
    // Nothing chosen, or no ID kept: there is nothing to find again.
    if (cbNormalizzato.KeyValue().empty() || contenitoreScelto_ == 0)
        return;
    // Found: the list shows the current description again and cbNormalizzatoCloseUp reloads the
    // figures, so edits made in the catalogue show at once.
    if (t.Locate("ID", contenitoreScelto_)) {
        cbNormalizzato.SetKeyValue(dm.tbContenitoriAppoggioDescrizione->AsString());
        cbNormalizzatoCloseUp();
        return;
    }
    // Listed under another family since it was chosen: its figures stay, as after a change of
    // family. Gone from the family it was chosen in (deleted, or moved to another family): it
    // can no longer be the model of a calculation.
    if (cbCategorieContenitori.Text() != famigliaContenitoreScelto_)
        return;
    // The choice, its ID and all eight figures are cleared, so Calcola refuses with the
    // missing-model message.
    cbNormalizzato.SetKeyValue("");
    contenitoreScelto_ = 0;
    for (ui::Edit* e : {&eLarghezzaUtile, &eLunghezzaUtile, &eAltezzaUtile, &eLarghezzaEsterna,
                        &eLunghezzaEsterna, &eAltezzaEsterna, &eTara, &ePortataMassima})
        e->SetText("");
}

void TMainForm::SeparatoriCambiati() {
    store::Table& t = dm.tbSeparatoriAppoggio;
    if (!t.Active())
        return; // the tables could not be opened at start-up
    t.Refresh();
    // A choice counts only when the list has a key and an ID was kept.
    const bool chosen = !DBlcbTipo.KeyValue().empty() && separatoreScelto_ != 0;
    if (chosen && t.Locate("ID", separatoreScelto_)) {
        // Found: the description is shown again and DBlcbTipoCloseUp copies the cost and grammage
        // again, in case the catalogue edit changed them.
        DBlcbTipo.SetKeyValue(dm.tbSeparatoriAppoggioDescrizione->AsString());
        DBlcbTipoCloseUp();
        return;
    }
    // Nothing chosen (any more): the two read-outs show "0", as before a choice.
    DBlcbTipo.SetKeyValue("");
    separatoreScelto_ = 0;
    dbePesoSeparatore.SetText("0");
    dbeSpessoreSeparatore.SetText("0");
}

// The chosen vehicle becomes current again, so that the calculation reads the vehicle the
// window shows.
void TMainForm::AutomezziCambiati() {
    store::Table& t = dm.tbAutomezzi;
    if (!t.Active())
        return; // the tables could not be opened at start-up
    t.Refresh();
    if (cbMezzo.KeyValue().empty() || mezzoScelto_ == 0)
        return;
    // Found: the description is shown again and cbMezzoCloseUp reloads the three sizes and keeps
    // stowage enabled.
    if (t.Locate("ID", mezzoScelto_)) {
        cbMezzo.SetKeyValue(dm.tbAutomezziDescrizione->AsString());
        cbMezzoCloseUp();
        return;
    }
    // Gone from the catalogue: the choice and its sizes are cleared and stowage is disabled, as
    // before any vehicle was chosen.
    cbMezzo.SetKeyValue("");
    mezzoScelto_ = 0;
    for (ui::Edit* e : {&eLunghezzaMezzo, &eLarghezzaMezzo, &eAltezzaMezzo})
        e->SetText("");
    sbMezzo.SetEnabled(false);
}

} // namespace velcaro::analysis
