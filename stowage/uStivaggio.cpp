/*
 * Runs the stowage window: whether the load goes on a pallet, which pallet and how high it is
 * loaded, the associations of container to pallet and of pallet or container to vehicle, and the
 * counts and totals that follow. Each association is chosen in the dislocation window, which
 * ChiediDislocazione opens modally after setting this window's Tag to the kind asked; "CALCOLA"
 * then counts the pallet's layers and load, and every change of the stack recounts the units in
 * the hold. OK checks the stack and the payload, writes the totals to the main window and the
 * report records, and keeps the confirmed drawings in the analysis state. The flags azzeramento_
 * and adeguamento_ are raised only while the program itself moves a spin edit, so that its change
 * handler can tell that from the user. The saturation flags and the "0" association boxes are
 * reset together, and a 0 side is read throughout as "not associated yet".
 */
#include "stowage/uStivaggio.h"

#include "analysis/uMain.h"
#include "catalogues/FamilyList.h"
#include "data/StoredValues.h"
#include "platform/Cifrel.h"
#include "platform/Error.h"
#include "platform/text/Checked.h"
#include "platform/text/Conversions.h"
#include "platform/text/FormatFloat.h"
#include "platform/ui/Application.h"
#include "stowage/StowageArithmetic.h"
#include "stowage/StowageDrawing.h"
#include "stowage/uDislocazione.h"

#include <algorithm>

namespace velcaro::stowage {

namespace {

using text::IntToStr;

// int(x): the whole number that a control shows, parsed strictly.
std::int32_t Int(const ui::Control& c) {
    // Used where a bad text must stop the whole command: the comments in CALCOLA and OK rely on
    // this parse stopping them before anything is written. Numero, further down, is the form for
    // drawings, which gives none instead.
    return text::StrToInt(c.Text());
}
// The number shown in x: a text with thousands separators read as its number (an empty
// text as 0).
std::int32_t Shown(const ui::Control& c) {
    // Used for the totals the main window shows formatted (gross weight, total pieces, load
    // volume), which a strict parse of the raw text would refuse.
    return text::StrToInt(FindPointString(c.Text()));
}

// The name that the value-reduced notice of ImpostaMassimo gives the stack control.
const char* const kQtaImpilabile = "Q.tà impilabile";

// Shown by OK with a pallet while either pallet side of "PALLET -> MEZZO" is still 0, so no pallet
// has been laid in the vehicle yet.
const char* const kPalletNonAssociati = "I PALLET non sono ancora stati disposti nel Mezzo:\r"
                                        "premere \"Associa\" di \"PALLET -> MEZZO\"\r"
                                        "prima di confermare.";

// Shown by PalletMostrato when either pallet size box is empty, so no pallet has been picked from
// the lookup.
const char* const kMatrice = "Non è possibile effettuare la Matrice mediante\r"
                             "Associazione se non si seleziona prima un Pallet\r"
                             "Correggere i dati prima della simulazione";

} // namespace

// Only builds and wires the controls; the pallet section gets its real starting state from
// AzzeraSezionePallet, which FormCreate and each activation run.
TfStivaggio::TfStivaggio(ui::Application& app, data::TdmModuloDati& dmRef, data::AnalysisState& st)
    : Form(app, "fStivaggio", "STIVAGGIO nel MEZZO"), dm(dmRef), state(st),
      rgConsiderarePallet(*this, "rgConsiderarePallet", "BISOGNA CONSIDERARE il PALLET?",
                          {"No", "Si"}, 2),
      gbGestionePallet(*this, "gbGestionePallet", "GESTIONE del PALLET"),
      gbDefinizionePallet(*this, "gbDefinizionePallet", "Definizione del Pallet"),
      lbFamigliaPallet(*this, "lbFamigliaPallet", "Famiglia del Pallet"),
      cbPallet(*this, "cbPallet"), sbTabellaPallet(*this, "sbTabellaPallet", "...", false),
      lbTipoPallet(*this, "lbTipoPallet", "Scegliere il Tipo di Pallet"),
      dblcbPallet(*this, "dblcbPallet", &dm.dsPalletAppoggio, "Codice", "Descrizione",
                  {"Codice", "Descrizione"}),
      iPallet(*this, "iPallet"), leLarghezzaPallet(*this, "leLarghezzaPallet", "", true),
      leLunghezzaPallet(*this, "leLunghezzaPallet", "", true),
      leAltezzaPallet(*this, "leAltezzaPallet", "", true),
      lePortataMaxPallet(*this, "lePortataMaxPallet", "", true),
      gbDimensioniImballo(*this, "gbDimensioniImballo", "CONFORMAZIONE del PALLET [mm]"),
      lbAltezzaMaxImballo(*this, "lbAltezzaMaxImballo", "h Max [mm]"),
      seAltezzaPallet(*this, "seAltezzaPallet"),
      lbLuce1(*this, "lbLuce1", "Per il calcolo dell'altezza Max è stata considerata una"),
      lbLuce2(*this, "lbLuce2", "LUCE di 150 mm per dare lo Spazio Utile di Manovra al"),
      lbLuce3(*this, "lbLuce3", "\"Carrellista\" durante l'operazione di Impilamento Pallet."),
      leNumeroContenitoriStratoPallet(*this, "leNumeroContenitoriStratoPallet", "0", true),
      leNumeroStratiPallet(*this, "leNumeroStratiPallet", "0", true),
      leNumeroContenitoriPallet(*this, "leNumeroContenitoriPallet", "0", true),
      leCaricoPallet(*this, "leCaricoPallet", "0", true),
      lbSemaforoPallet(*this, "lbSemaforoPallet", "Allarme portata Max"),
      iSemaforoPallet(*this, "iSemaforoPallet"),
      gbModalitaStivaggio(*this, "gbModalitaStivaggio", "MODALITA' di STIVAGGIO"),
      gbImballo_Pallet(*this, "gbImballo_Pallet", "IMBALLO -> PALLET"),
      leIMBALLO_PALLET_1Imballo(*this, "leIMBALLO_PALLET_1Imballo", "0", true),
      leIMBALLO_PALLET_2Imballo(*this, "leIMBALLO_PALLET_2Imballo", "0", true),
      leIMBALLO_PALLET_1Pallet(*this, "leIMBALLO_PALLET_1Pallet", "0", true),
      leIMBALLO_PALLET_2Pallet(*this, "leIMBALLO_PALLET_2Pallet", "0", true),
      bbAssocia_ImballoPallet(*this, "bbAssocia_ImballoPallet", "Associa"),
      gbPallet_Mezzo(*this, "gbPallet_Mezzo", "PALLET -> MEZZO"),
      lePALLET_MEZZO_1Pallet(*this, "lePALLET_MEZZO_1Pallet", "0", true),
      lePALLET_MEZZO_2Pallet(*this, "lePALLET_MEZZO_2Pallet", "0", true),
      lePALLET_MEZZO_1Mezzo(*this, "lePALLET_MEZZO_1Mezzo", "0", true),
      lePALLET_MEZZO_2Mezzo(*this, "lePALLET_MEZZO_2Mezzo", "0", true),
      bbAssocia_PalletMezzo(*this, "bbAssocia_PalletMezzo", "Associa"),
      gbSimulazione(*this, "gbSimulazione", "STIVAGGIO sul MEZZO di TRASPORTO"),
      seQtaImpilabile(*this, "seQtaImpilabile"),
      lbNumeroContenitori(*this, "lbNumeroContenitori", "N° di IMBALLI"),
      leNumeroContenitori(*this, "leNumeroContenitori", "0", true),
      bbCalcoliPallet(*this, "bbCalcoliPallet", "CALCOLA"), bbOK(*this, "bbOK", "OK"),
      bbCancel(*this, "bbCancel", "Cancel"), bbClose(*this, "bbClose", "&Chiudi"),
      BitBtn1(*this, "BitBtn1", "&Aiuto") {
    SetHelpContext(4);
    // "No" to start with: the pallet controls are disabled below to match it.
    rgConsiderarePallet.SetItemIndex(0);
    // The items built into the window; every activation replaces them with the family list.
    cbPallet.SetItems({"LEGNO", "PLASTICA", "ALLUMINIO"});
    sbTabellaPallet.SetHint("Manutenzione Tabella");
    // The loaded height does not step until a pallet is chosen; dblcbPalletCloseUp then sets the
    // step to one container height.
    seAltezzaPallet.SetIncrement(0);
    // The stack runs from 1 to 100 here; each activation can only lower the maximum, through
    // LimiteImpilabile and ImpostaMassimo.
    seQtaImpilabile.SetMinValue(1);
    seQtaImpilabile.SetMaxValue(100);
    seQtaImpilabile.SetValue(1);
    bbCalcoliPallet.SetHint("Effettua i calcoli per la Simulazione");
    bbOK.SetHint("Riporta i dati sulla Finestra Principale");
    bbCancel.SetHint("Annuulla la sessione senza riportare i dati sulla Form Principale");
    bbCancel.SetCancel(true);
    // The state that "No" would give, without running its handler, which reads the container
    // table.
    for (ui::Control* c : ControlliPallet())
        c->SetEnabled(false);

    OnActivate = [this] { FormActivate(); };
    rgConsiderarePallet.OnClick = [this] { rgConsiderarePalletClick(); };
    cbPallet.OnChange = [this] { cbPalletChange(); };
    dblcbPallet.OnCloseUp = [this] { dblcbPalletCloseUp(); };
    seAltezzaPallet.OnChange = [this] { seAltezzaPalletChange(); };
    bbAssocia_ImballoPallet.OnClick = [this] { bbAssocia_ImballoPalletClick(); };
    bbCalcoliPallet.OnClick = [this] { bbCalcoliPalletClick(); };
    seQtaImpilabile.OnChange = [this] { seQtaImpilabileChange(); };
    bbAssocia_PalletMezzo.OnClick = [this] { bbAssocia_PalletMezzoClick(); };
    bbOK.OnClick = [this] { bbOKClick(); };
    bbCancel.OnClick = [this] { bbCancelClick(); };
    bbClose.OnClick = [this] { bbCloseClick(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
    sbTabellaPallet.OnClick = [this] { sbTabellaPalletClick(); };
}

// The controls that "Si" enables and "No" disables together. The stack, the unit count and the
// CALCOLA, OK, Cancel and close buttons are not among them: they serve the count without pallet
// too.
std::vector<ui::Control*> TfStivaggio::ControlliPallet() {
    return {&lbSemaforoPallet,
            &lbFamigliaPallet,
            &lbTipoPallet,
            &lbAltezzaMaxImballo,
            &cbPallet,
            &dblcbPallet,
            &leLunghezzaPallet,
            &leLarghezzaPallet,
            &leAltezzaPallet,
            &lePortataMaxPallet,
            &leNumeroStratiPallet,
            &leNumeroContenitoriStratoPallet,
            &leCaricoPallet,
            &leNumeroContenitoriPallet,
            &seAltezzaPallet,
            &leIMBALLO_PALLET_1Imballo,
            &leIMBALLO_PALLET_2Imballo,
            &leIMBALLO_PALLET_1Pallet,
            &leIMBALLO_PALLET_2Pallet,
            &bbAssocia_ImballoPallet,
            &lePALLET_MEZZO_1Pallet,
            &lePALLET_MEZZO_2Pallet,
            &lePALLET_MEZZO_1Mezzo,
            &lePALLET_MEZZO_2Mezzo,
            &bbAssocia_PalletMezzo};
}

// The windows it works with, found by their class.
analysis::TMainForm& TfStivaggio::Main() const {
    // Commands use these; the drawing readers use App().Find instead, so that a paint never
    // depends on the other window being present.
    return App().Get<analysis::TMainForm>();
}

TfDislocazione& TfStivaggio::Dislocazione() const {
    return App().Get<TfDislocazione>();
}

// The reset runs before SeguiDisegno attaches the drawing observers.
void TfStivaggio::FormCreate() {
    AzzeraSezionePallet();
    SeguiDisegno();
}

// ---- the drawings ------------------------------------------------------------------------

// The drawings follow every box they are made from: the associations and the count that
// "Associa" writes, the layers and the load of "CALCOLA", the stack, the pallet and its height.
void TfStivaggio::SeguiDisegno() {
    // Every box listed forwards its changes to disegno_, whose subscribers come through
    // ObserveDisegno. Main window fields that the drawings also read, such as the vehicle's sizes,
    // are not in the list.
    const auto notifica = [this] { disegno_.Notify(); };
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &rgConsiderarePallet, &leLarghezzaPallet, &leLunghezzaPallet, &leAltezzaPallet,
             &seAltezzaPallet, &leNumeroStratiPallet, &leNumeroContenitoriStratoPallet,
             &leIMBALLO_PALLET_1Imballo, &leIMBALLO_PALLET_2Imballo, &leIMBALLO_PALLET_1Pallet,
             &leIMBALLO_PALLET_2Pallet, &lePALLET_MEZZO_1Pallet, &lePALLET_MEZZO_2Pallet,
             &lePALLET_MEZZO_1Mezzo, &lePALLET_MEZZO_2Mezzo, &seQtaImpilabile,
             &leNumeroContenitori})
        c->Observe(notifica);
}

int TfStivaggio::ObserveDisegno(std::function<void()> cb) {
    // The id returned is the one UnobserveDisegno takes.
    return disegno_.Add(std::move(cb));
}

void TfStivaggio::UnobserveDisegno(int id) {
    disegno_.Remove(id);
}

namespace {
// A whole number a box shows, or none: the drawings never stop on a text.
std::optional<std::int32_t> Numero(const ui::Control& c) {
    // Spaces around the number are allowed; an empty or non-numeric text gives none, never an
    // exception.
    std::int32_t v = 0;
    if (!text::TryStrToInt(text::Trim(c.Text()), v))
        return std::nullopt;
    return v;
}
} // namespace

// None without a pallet, without the main window, or when any of the nine boxes is not a number.
// None also when Piano cannot lay the plan. The plan is the container-to-pallet association on the
// pallet's own length and width.
std::optional<drawings::DatiPallet> TfStivaggio::DisegnoPallet() const {
    const auto* m = App().Find<analysis::TMainForm>();
    if (!ConPallet() || !m)
        return std::nullopt;
    const auto p1 = Numero(leIMBALLO_PALLET_1Imballo), p2 = Numero(leIMBALLO_PALLET_2Imballo);
    const auto o1 = Numero(leIMBALLO_PALLET_1Pallet), o2 = Numero(leIMBALLO_PALLET_2Pallet);
    const auto lunghezza = Numero(leLunghezzaPallet), larghezza = Numero(leLarghezzaPallet);
    const auto altezza = Numero(leAltezzaPallet), contenitore = Numero(m->eAltezzaEsterna);
    const auto mezzo = Numero(m->eAltezzaMezzo);
    if (!p1 || !p2 || !o1 || !o2 || !lunghezza || !larghezza || !altezza || !contenitore || !mezzo)
        return std::nullopt;
    // Laid with the saturated pattern only when the container-to-pallet association was confirmed
    // with "Si".
    const auto piano = Piano(*p1, *p2, *o1, *o2, *lunghezza, *larghezza, SaturaImballoPallet);
    if (!piano)
        return std::nullopt;
    drawings::DatiPallet d;
    d.piano = *piano;
    d.altezzaPallet = *altezza;
    d.altezzaContenitore = *contenitore;
    // The loaded height as the spin edit stands, which starts at pallet plus one container height.
    d.altezzaCarico = seAltezzaPallet.Value();
    d.altezzaMezzo = *mezzo;
    return d;
}

// The vehicle floor and its stack. With a pallet, the plan comes from the "PALLET -> MEZZO" boxes
// and the unit is the loaded pallet. Without one, the plan is the last arrangement confirmed in
// the dislocation window, and the unit is the container. None when any box needed is not a number
// or no plan can be laid.
std::optional<drawings::DatiMezzo> TfStivaggio::DisegnoMezzo() const {
    const auto* m = App().Find<analysis::TMainForm>();
    if (!m)
        return std::nullopt;
    const auto lunghezza = Numero(m->eLunghezzaMezzo), larghezza = Numero(m->eLarghezzaMezzo);
    const auto altezza = Numero(m->eAltezzaMezzo), contenitore = Numero(m->eAltezzaEsterna);
    if (!lunghezza || !larghezza || !altezza || !contenitore)
        return std::nullopt;
    drawings::DatiMezzo d;
    d.altezzaMezzo = *altezza;
    d.impilati = seQtaImpilabile.Value();
    std::optional<drawings::Disposizione> piano;
    if (ConPallet()) {
        const auto p1 = Numero(lePALLET_MEZZO_1Pallet), p2 = Numero(lePALLET_MEZZO_2Pallet);
        const auto o1 = Numero(lePALLET_MEZZO_1Mezzo), o2 = Numero(lePALLET_MEZZO_2Mezzo);
        const auto pallet = Numero(leAltezzaPallet);
        if (!p1 || !p2 || !o1 || !o2 || !pallet)
            return std::nullopt;
        piano = Piano(*p1, *p2, *o1, *o2, *lunghezza, *larghezza, SaturaPalletMezzo);
        d.pallet = true;
        d.altezzaUnita = seAltezzaPallet.Value();
        d.altezzaPallet = *pallet;
        d.altezzaContenitore = *contenitore;
        // A DatiPallet with an empty plan and only its heights, in the field order piano, pallet,
        // container, load, vehicle, which is all the layer count needs.
        d.stratiPallet = static_cast<std::int32_t>(drawings::StratiPallet(
            {{}, d.altezzaPallet, d.altezzaContenitore, d.altezzaUnita, d.altezzaMezzo}));
    } else if (const auto* dislocazione = App().Find<TfDislocazione>()) {
        // The count without pallet lays the last arrangement chosen, whichever it was.
        piano = Piano(dislocazione->FirstDimensionPack, dislocazione->SecondDimensionPack,
                      dislocazione->FirstDimensionOwner, dislocazione->SecondDimensionOwner,
                      *lunghezza, *larghezza, dislocazione->SaturaUltima);
        // Without the dislocation window the plan stays none, and so does the whole drawing.
        d.altezzaUnita = *contenitore;
    }
    if (!piano)
        return std::nullopt;
    d.piano = *piano;
    return d;
}

std::optional<drawings::Disposizione>
TfStivaggio::Piano(std::int32_t p1, std::int32_t p2, std::int32_t o1, std::int32_t o2,
                   std::int32_t lunghezza, std::int32_t larghezza, bool satura) const {
    // Without saturation, the plain grid of the sides chosen, laid on lunghezza × larghezza.
    if (!satura)
        return Associazione(p1, p2, o1, o2, lunghezza, larghezza);
    // The pattern counted o1 × o2; drawn on this base only when it is that base.
    if (std::min(o1, o2) != std::min(lunghezza, larghezza) ||
        std::max(o1, o2) != std::max(lunghezza, larghezza))
        return std::nullopt;
    const auto* dislocazione = App().Find<TfDislocazione>();
    if (!dislocazione)
        return std::nullopt;
    // Schema may solve and throw; a paint must not, so every std::exception becomes none.
    try {
        const auto schema = dislocazione->Schema(p1, p2, o1, o2);
        if (!schema)
            return std::nullopt;
        // Saturata turns the pattern's placements into the plan on this base's length and width.
        return Saturata(*schema, p1, p2, lunghezza, larghezza);
    } catch (const std::exception&) {
        return std::nullopt; // the count said why, in its own box
    }
}

// Pallet figures prefixed "pallet.", then vehicle figures prefixed "mezzo.", each only when its
// drawing exists; empty when neither does.
std::vector<std::pair<std::string, std::string>> TfStivaggio::DrawingFigures() const {
    FigureNominate figure;
    if (const auto p = DisegnoPallet())
        figure = FigurePallet(*p, "pallet.");
    if (const auto m = DisegnoMezzo()) {
        const FigureNominate mezzo = FigureMezzo(*m, "mezzo.");
        figure.insert(figure.end(), mezzo.begin(), mezzo.end());
    }
    return figure;
}

// Brings the pallet section back to "no pallet, nothing associated": the "0" texts, the saturation
// flags and the Tag below are the state that the association checks of OK and of the stack count
// test for.
void TfStivaggio::AzzeraSezionePallet() {
    rgConsiderarePallet.SetItemIndex(0);
    // Runs the "No" branch of the handler, which disables the pallet controls and restores the
    // container caption.
    rgConsiderarePalletClick();
    iPallet.LoadFromFile("Images\\BOX.ICO");
    // A cursor that could not be opened (no database) has no range to remove: the start-up
    // has already said why.
    if (dm.tbPalletAppoggio.Active())
        dm.tbPalletAppoggio.CancelRange();
    // No family and no pallet chosen: the pallet size boxes are then emptied, which PalletMostrato
    // reads as no pallet.
    cbPallet.SetItemIndex(-1);
    dblcbPallet.SetKeyValue("");
    for (ui::Edit* e :
         {&leLunghezzaPallet, &leLarghezzaPallet, &leAltezzaPallet, &lePortataMaxPallet})
        e->SetText("");
    // The value first, under the bounds still in force; then the bounds go.
    {
        // Lets seAltezzaPalletChange skip the change to 0 that follows. The Fine guard lowers the
        // flag again on leaving the block, even if SetValue throws.
        azzeramento_ = true;
        struct Fine {
            bool& flag;
            ~Fine() { flag = false; }
        } fine{azzeramento_};
        seAltezzaPallet.SetValue(0);
    }
    // All three set to 0: the height is frozen until a pallet is chosen again.
    seAltezzaPallet.SetMinValue(0);
    seAltezzaPallet.SetMaxValue(0);
    seAltezzaPallet.SetIncrement(0);
    for (ui::Edit* e :
         {&leNumeroStratiPallet, &leNumeroContenitoriStratoPallet, &leCaricoPallet,
          &leNumeroContenitoriPallet, &leIMBALLO_PALLET_1Imballo, &leIMBALLO_PALLET_2Imballo,
          &leIMBALLO_PALLET_1Pallet, &leIMBALLO_PALLET_2Pallet, &lePALLET_MEZZO_1Pallet,
          &lePALLET_MEZZO_2Pallet, &lePALLET_MEZZO_1Mezzo, &lePALLET_MEZZO_2Mezzo})
        e->SetText("0");
    // A new association starts as a grid until the dislocation window confirms "Si" again.
    SaturaImballoPallet = false;
    SaturaPalletMezzo = false;
    iSemaforoPallet.LoadFromFile(quantities::FileSemaforo(quantities::Semaforo::Giallo));
    SetTag(kNessunaAssociazione);
    // OK stays disabled until CALCOLA runs.
    bbOK.SetEnabled(false);
}

void TfStivaggio::FormActivate() {
    const std::string families = "Testo\\Famiglie Pallet.txt";
    // The family file's lines replace the built-in items each time; the pallet pictures follow
    // their order.
    cbPallet.SetItems(catalogues::ReadFamilyList(App().ResolvePath(families), families));
    AzzeraSezionePallet();
    bbOK.SetEnabled(false);
    analysis::TMainForm& m = Main();
    // Strict parses: a vehicle or container height that is not a number stops the activation here.
    const std::int32_t Hv = Int(m.eAltezzaMezzo);
    const std::int32_t Hc = Int(m.eAltezzaEsterna);
    // A container taller than the vehicle leaves the stack maximum as it was, after the error box.
    if (Hv < Hc) {
        App().MessageDlg(ui::DialogKind::Error,
                         "Altezza del Contenitore\rmaggiore del Mezzo di Trasporto.\r"
                         "Correggere i dati prima della simulazione",
                         {ui::DialogButton::OK});
        return;
    }
    // With no limit from LimiteImpilabile, the maximum stays as it is.
    if (const auto limite = LimiteImpilabile(Hv, Hc))
        ImpostaMassimo(seQtaImpilabile, *limite, kQtaImpilabile);
}

// Lowers or raises the maximum and pulls the value inside it. When the value had to move, a notice
// gives the old and the new value: with a maximum of 3 and a value of 5, the value becomes 3 and
// the notice names 5 and 3. adeguamento_ stays raised only for the pull, and Fine lowers it even
// on an exception, so the stack handler can tell the program's change from the user's.
void TfStivaggio::ImpostaMassimo(ui::SpinEdit& spin, std::int32_t massimo, const char* nome) {
    spin.SetMaxValue(massimo);
    std::optional<int> prima;
    {
        adeguamento_ = true;
        struct Fine {
            bool& flag;
            ~Fine() { flag = false; }
        } fine{adeguamento_};
        prima = spin.BringWithinBounds();
    }
    if (prima)
        App().MessageDlg(ui::DialogKind::Information,
                         quantities::AvvisoValoreRidotto(nome, *prima, spin.Value()),
                         {ui::DialogButton::OK});
}

void TfStivaggio::rgConsiderarePalletClick() {
    if (ConPallet()) {
        // The container record's need-pallet flag decides: without it, "Si" is refused, turned
        // back to "No", and the handler runs again for the "No" branch.
        if (!dm.tbContenitoriAppoggioNeedPallet->AsBoolean()) {
            App().MessageDlg(ui::DialogKind::Warning,
                             "Il Contenitore selezionato non\r"
                             "necessita del Pallet per lo Stivaggio.\r"
                             "Modificare il campo di origine in Tabella\r"
                             "\"CONTENITORI\" se lo si ritiene necessario.",
                             {ui::DialogButton::OK});
            rgConsiderarePallet.SetItemIndex(0);
            rgConsiderarePalletClick();
            return;
        }
        for (ui::Control* c : ControlliPallet())
            c->SetEnabled(true);
        // With a pallet the unit counted in the hold is the pallet, and the caption says so.
        lbNumeroContenitori.SetCaption("N° di PALLET");
        return;
    }
    for (ui::Control* c : ControlliPallet())
        c->SetEnabled(false);
    lbNumeroContenitori.SetCaption("N° di CONTENITORI");
}

void TfStivaggio::cbPalletChange() {
    // Four pictures against three built-in families: an index past the list, or -1 for no choice,
    // loads no picture and keeps the one shown.
    static const char* const pictures[] = {
        "Images\\PALLET LEGNO.JPG", "Images\\PALLET PLASTICA.BMP", "Images\\PALLET ALLUMINIO.BMP",
        "Images\\PALLET CARTONE.BMP"};
    const int i = cbPallet.ItemIndex();
    if (i >= 0 && i < static_cast<int>(std::size(pictures)))
        iPallet.LoadFromFile(pictures[i]);
    const std::string family = cbPallet.Text();
    // The new range replaces the old one at once, as removing it first and setting it again
    // would: only the family's pallets are read.
    dm.tbPalletAppoggio.SetRange({family}, {family});
}

void TfStivaggio::dblcbPalletCloseUp() {
    // A lookup closed with no pallet chosen changes nothing.
    if (dblcbPallet.KeyValue().empty())
        return;
    leLunghezzaPallet.SetText(dm.tbPalletAppoggioLunghezza->DisplayText());
    leLarghezzaPallet.SetText(dm.tbPalletAppoggioLarghezza->DisplayText());
    leAltezzaPallet.SetText(dm.tbPalletAppoggioAltezza->DisplayText());
    lePortataMaxPallet.SetText(dm.tbPalletAppoggioPortataMassima->DisplayText());

    analysis::TMainForm& m = Main();
    const std::int32_t Hc = Int(m.eAltezzaEsterna);
    const std::int32_t Hv = Int(m.eAltezzaMezzo);
    // Container plus pallet height, added with an overflow check: the loaded height with one
    // layer.
    const std::int32_t h0 = text::CheckedAdd(Hc, Int(leAltezzaPallet));
    // A vehicle lower than that resets the whole section after the error box.
    if (Hv < h0) {
        App().MessageDlg(ui::DialogKind::Error,
                         "La altezza del Contenitore\rpiù la altezza del Pallet\r"
                         "supera quella del Mezzo...!\rPrima di impostare i dati del Pallett\r"
                         "assicurarsi che i dati immessi siano corretti.",
                         {ui::DialogButton::OK});
        AzzeraSezionePallet();
    } else {
        // One layer of containers to start with; each arrow step adds or removes one.
        seAltezzaPallet.SetValue(h0);
        seAltezzaPallet.SetMinValue(h0);
        seAltezzaPallet.SetIncrement(Hc);
    }
    // The check runs after either branch; a negative maximum resets the section and stops, so
    // ImpostaMassimo never gets a negative bound.
    const std::int32_t massima = AltezzaMassimaPallet(Hv);
    if (massima < 0) {
        App().MessageDlg(
            ui::DialogKind::Error,
            "La altezza del Mezzo\rmeno la altezza del Pallet\r"
            "dà come risultato un numero negativo...!\r"
            "Questo può significare soltanto che la\r"
            "altezza del Pallett supera quella del Mezzo.\rDATI INCONGRUENTI, verificare...!",
            {ui::DialogButton::OK});
        AzzeraSezionePallet();
        return;
    }
    // The loaded height may come down to this maximum, with a notice when it had to.
    ImpostaMassimo(seAltezzaPallet, massima, "h Max [mm]");
}

void TfStivaggio::seAltezzaPalletChange() {
    // With no bounds left (a reset after an earlier reset) the height goes to 0: the section
    // is being cleared, there is no loaded pallet to stack, and nothing to divide by.
    if (azzeramento_ && seAltezzaPallet.Value() == 0)
        return;
    // Strict parse: a vehicle height that is not a number stops the handler here.
    const std::int32_t Hv = Int(Main().eAltezzaMezzo);
    const std::int32_t massima = AltezzaMassimaPallet(Hv);
    std::int32_t h = seAltezzaPallet.Value();
    // How many loaded pallets of this height fit one over another in the vehicle; it bounds the
    // stack below.
    std::int32_t livelli = LivelliPallet(Hv, h);
    // Reaching the maximum is refused: the height goes back to its minimum, one layer, and the
    // levels are counted again for it.
    if (h == massima) {
        App().MessageDlg(ui::DialogKind::Warning,
                         "É stata raggiunta la ALTEZZA MAX del Pallet\r"
                         "per far si che si possa stivare nel Mezzo.\r"
                         "Bisogna scendere con il n° di Strati!",
                         {ui::DialogButton::OK});
        seAltezzaPallet.SetValue(seAltezzaPallet.MinValue());
        seQtaImpilabile.SetIncrement(1);
        h = seAltezzaPallet.Value();
        livelli = LivelliPallet(Hv, h);
    }
    // One pallet level only: the stack control stays at 1, its arrows frozen. Whatever the
    // levels, a stack taller than they allow comes down to them: no count of pallets above
    // the roof is left standing.
    seQtaImpilabile.SetIncrement(livelli == 1 && h < massima ? 0 : 1);
    // This runs with adeguamento_ raised, so seQtaImpilabileChange writes "0" rather than counting
    // while the pallet association is still 0.
    ImpostaMassimo(seQtaImpilabile, livelli, kQtaImpilabile);
}

// True when both pallet size boxes show something. Otherwise it warns with kMatrice, puts the
// focus on the family list and gives false.
bool TfStivaggio::PalletMostrato() {
    if (!leLunghezzaPallet.Text().empty() && !leLarghezzaPallet.Text().empty())
        return true;
    App().MessageDlg(ui::DialogKind::Warning, kMatrice, {ui::DialogButton::OK});
    cbPallet.SetFocus();
    return false;
}

// Checks the stored vehicle record, when its table is open and not empty, and the stored pallet
// record, when a pallet is chosen. Only an Error is caught: its text is shown and false is
// returned; other exceptions pass on.
bool TfStivaggio::StoredValuesSound() {
    try {
        if (dm.tbAutomezzi.Active() && !dm.tbAutomezzi.IsEmpty())
            data::CheckAutomezzoForCalculation(dm.tbAutomezzi);
        if (ConPallet() && !dblcbPallet.KeyValue().empty())
            data::CheckPalletForCalculation(dm.tbPalletAppoggio);
    } catch (const Error& e) {
        App().ShowMessage(e.what());
        return false;
    }
    return true;
}

void TfStivaggio::ChiediDislocazione(TipoAssociazione kind) {
    TfDislocazione& d = Dislocazione();
    // The Tag is set first: the dislocation window reads the association kind from it. ShowModal
    // returns only once that window is closed.
    SetTag(kind);
    d.ShowModal();
}

void TfStivaggio::bbAssocia_ImballoPalletClick() {
    // Both association buttons need a pallet shown and sound stored records before the dislocation
    // window opens.
    if (PalletMostrato() && StoredValuesSound())
        ChiediDislocazione(kImballoPallet);
}

void TfStivaggio::bbAssocia_PalletMezzoClick() {
    if (PalletMostrato() && StoredValuesSound())
        ChiediDislocazione(kPalletMezzo);
}

void TfStivaggio::bbCalcoliPalletClick() {
    if (!StoredValuesSound())
        return;
    analysis::TMainForm& m = Main();
    // Read whatever the choice: a text that is not a number stops the command here.
    (void)Int(m.eLunghezzaEsterna);
    (void)Int(m.eLarghezzaEsterna);
    const std::int32_t T = Int(m.eTara);
    const std::int32_t G = Shown(m.ePesoLordo);

    // Without a pallet there is nothing to count here: OK is enabled and the container-to-vehicle
    // association is asked, and its dislocation window confirms the count.
    if (!ConPallet()) {
        bbOK.SetEnabled(true);
        ChiediDislocazione(kImballoMezzo);
        return;
    }

    // Each refusal shows its message, tells the main window the data are not confirmed and moves
    // the focus to the control named.
    auto refuse = [&](const char* message, ui::Control& focus) {
        App().ShowMessage(message);
        m.ConfermaDati(false);
        focus.SetFocus();
    };
    if (cbPallet.Text().empty() || dblcbPallet.KeyValue().empty())
        return refuse("Non è stato selezionato alcun PALLET!", cbPallet);
    if (Int(lePortataMaxPallet) < T)
        return refuse("Già solo la TARA del Contenitore è > della Portata Max del PALLET",
                      dblcbPallet);
    if (Int(lePortataMaxPallet) < G)
        return refuse("Il PESO LORDO del Contenitore è > della Portata Max del PALLET",
                      dblcbPallet);
    // The main window's own confirmation must pass too before anything is counted.
    if (!m.ConfermaDati(true))
        return;

    bbOK.SetEnabled(true);
    // The layers from the loaded height, the pallet height and the container height.
    const std::int32_t strati =
        StratiPallet(Int(seAltezzaPallet), Int(leAltezzaPallet), Int(m.eAltezzaEsterna));
    leNumeroStratiPallet.SetText(IntToStr(strati));
    // One floor of the container-to-pallet association, k = 1, counted with the pattern when it
    // was confirmed with "Si".
    const std::int32_t perStrato =
        Conta(Int(leIMBALLO_PALLET_1Imballo), Int(leIMBALLO_PALLET_2Imballo),
              Int(leIMBALLO_PALLET_1Pallet), Int(leIMBALLO_PALLET_2Pallet), 1, SaturaImballoPallet);
    leNumeroContenitoriStratoPallet.SetText(IntToStr(perStrato));
    const std::int32_t contenitori =
        ContenitoriPallet(strati, Int(leNumeroContenitoriStratoPallet));
    leNumeroContenitoriPallet.SetText(IntToStr(contenitori));
    // The load from the containers on the pallet and the gross weight of one; the traffic light
    // compares it with the payload.
    const std::int32_t carico = CaricoPallet(contenitori, G);
    leCaricoPallet.SetText(IntToStr(carico));
    iSemaforoPallet.LoadFromFile(
        quantities::FileSemaforo(SemaforoCarico(carico, Int(lePortataMaxPallet))));
}

void TfStivaggio::seQtaImpilabileChange() {
    // Recounts the hold for a stack of k, e.g. pallets 800 × 1200 on a 2400 × 13600 floor as a
    // grid: 3 × 11 = 33 per floor, 66 with k = 2.
    const std::int32_t k = seQtaImpilabile.Value();
    std::int32_t p1 = 0, p2 = 0, o1 = 0, o2 = 0;
    bool satura = false;
    if (ConPallet()) {
        p1 = Int(lePALLET_MEZZO_1Pallet);
        p2 = Int(lePALLET_MEZZO_2Pallet);
        o1 = Int(lePALLET_MEZZO_1Mezzo);
        o2 = Int(lePALLET_MEZZO_2Mezzo);
        satura = SaturaPalletMezzo;
    } else {
        // The last arrangement chosen in any dislocation, counted as it was chosen.
        const TfDislocazione& d = Dislocazione();
        p1 = d.FirstDimensionPack;
        p2 = d.SecondDimensionPack;
        o1 = d.FirstDimensionOwner;
        o2 = d.SecondDimensionOwner;
        satura = d.SaturaUltima;
    }
    // The program bringing the stack within a new maximum before the association is made has
    // nothing to count yet: no units in the hold, and no second message after the one that
    // told the user of the new maximum.
    if (adeguamento_ && (p1 == 0 || p2 == 0)) {
        leNumeroContenitori.SetText("0");
        return;
    }
    // Outside the case above, a 0 side reaches the count, which shows its "CALCOLO" error box and
    // counts 0.
    leNumeroContenitori.SetText(IntToStr(Conta(p1, p2, o1, o2, k, satura)));
}

std::int32_t TfStivaggio::Conta(std::int32_t p1, std::int32_t p2, std::int32_t o1, std::int32_t o2,
                                std::int32_t k, bool satura) {
    // The pattern's count per floor times k from the dislocation window; otherwise (o1 div p1) ×
    // (o2 div p2) × k.
    if (satura)
        return Dislocazione().ContaSatura(p1, p2, o1, o2, k);
    return ContaDislocazione(App(), p1, p2, o1, o2, k);
}

// The callers pass either pallets, containers per pallet, pallet tare, pallet load and pallet
// sizes, or containers, 1, gross weight, 0 and container sizes. The main window's totals all
// derive from these.
void TfStivaggio::ScriviTotaliStivaggio(std::int32_t a, std::int32_t b, std::int32_t c,
                                        std::int32_t d, std::int32_t w, std::int32_t l,
                                        std::int32_t h, bool withPallet) {
    analysis::TMainForm& m = Main();
    // The containers in the hold, from the units counted and the containers in each.
    const std::int32_t contenitori = ContenitoriStivati(a, b);
    m.eNumeroContenitori.SetText(IntToStr(contenitori));
    const std::int32_t P = Shown(m.eTotalePezzi);
    // The pieces stowed, from the main window's total pieces and the containers just counted.
    m.eQuantitaStivabile.SetText(IntToStr(PezziStivati(P, contenitori)));
    m.ePesoCarico.SetText(IntToStr(PesoCarico(c, d, a)));
    // The volume is written formatted with thousands grouping; the saturation below re-reads this
    // text.
    m.eVolumeCarico.SetText(text::FormatFloat("#,#", VolumeCarico(a, w, l, h)));
    // The whole cubic metres shown, not the exact volume, against the vehicle's.
    m.gSaturazioneMezzo.SetProgress(
        SaturazioneMezzo(Shown(m.eVolumeCarico), dm.tbAutomezziVolume->AsFloat()));
    // With a pallet the pallet counts are copied from this window; without one, the three pallet
    // totals are set to "0" so none from an earlier pallet run remains.
    if (withPallet) {
        m.eContenitoriPallet.SetText(leNumeroContenitoriPallet.Text());
        m.ePalletMezzo.SetText(leNumeroContenitori.Text());
        m.eTotalePezziPallet.SetText(IntToStr(PezziPallet(P, Shown(m.eContenitoriPallet))));
    } else {
        for (ui::Edit* e : {&m.eContenitoriPallet, &m.ePalletMezzo, &m.eTotalePezziPallet})
            e->SetText("0");
    }
}

void TfStivaggio::bbOKClick() {
    if (!StoredValuesSound())
        return;
    analysis::TMainForm& m = Main();
    // A load that the vehicle cannot take is refused before anything is written: the stack
    // above the roof, a pallet loaded over its payload.
    const auto rifiuta = [this](const std::optional<std::string>& motivo) {
        if (!motivo)
            return false;
        App().MessageDlg(ui::DialogKind::Error, *motivo, {ui::DialogButton::OK});
        seQtaImpilabile.SetFocus();
        return true;
    };
    // Strict parse of the vehicle height, used by both stack checks below.
    const std::int32_t Hv = Int(m.eAltezzaMezzo);
    // The arguments in their order: a text that is not a number stops OK before anything is
    // written.
    if (ConPallet()) {
        // Before "PALLET -> MEZZO" the count in the hold is still the one without pallet (or
        // none): it would be written as pallets.
        if (Int(lePALLET_MEZZO_1Pallet) == 0 || Int(lePALLET_MEZZO_2Pallet) == 0) {
            rifiuta(std::string(kPalletNonAssociati));
            return;
        }
        // The parses run in this order before any refusal check, so a bad box stops OK without a
        // message from rifiuta.
        const std::int32_t pallet = Int(leNumeroContenitori);
        const std::int32_t colli = Int(leNumeroContenitoriPallet);
        const std::int32_t tara = dm.tbPalletAppoggioTara->AsInteger();
        const std::int32_t carico = Int(leCaricoPallet);
        const std::int32_t w = Int(leLarghezzaPallet);
        const std::int32_t l = Int(leLunghezzaPallet);
        const std::int32_t h = seAltezzaPallet.Value();
        // The stack of loaded pallets against the vehicle height, then the pallet's load against
        // its payload; the first refusal stops OK.
        if (rifiuta(PilaOltreIlMezzo(seQtaImpilabile.Value(), h, Hv, true)) ||
            rifiuta(CaricoOltreLaPortata(carico, Int(lePortataMaxPallet))))
            return;
        ScriviTotaliStivaggio(pallet, colli, tara, carico, w, l, h, true);
    } else {
        const std::int32_t contenitori = Int(leNumeroContenitori);
        const std::int32_t lordo = Shown(m.ePesoLordo);
        const std::int32_t w = Int(m.eLarghezzaEsterna);
        const std::int32_t l = Int(m.eLunghezzaEsterna);
        const std::int32_t h = Int(m.eAltezzaEsterna);
        // Without a pallet only the stack of containers is checked; no payload applies.
        if (rifiuta(PilaOltreIlMezzo(seQtaImpilabile.Value(), h, Hv, false)))
            return;
        ScriviTotaliStivaggio(contenitori, 1, lordo, 0, w, l, h, false);
    }
    // After the totals: the report record reads the stowable quantity just written to the main
    // window.
    ScriviRecordStivaggio();
    // The summary draws what was confirmed.
    state.Disegni.pallet = DisegnoPallet();
    state.Disegni.mezzo = DisegnoMezzo();
}

// The report records, field by field: the pallet, the vehicle's pieces, the container's
// stacked and stowed counts.
void TfStivaggio::ScriviRecordStivaggio() {
    analysis::TMainForm& m = Main();
    data::TExcelPallet& p = state.ExcelPallet;
    data::TExcelContenitore& c = state.ExcelContenitore;
    // With a pallet, the pallet's identity and sizes come from its stored record and the
    // associations from this window's boxes. The container's stacked and stowed counts are 0,
    // because the hold's count is kept in the pallet record.
    if (ConPallet()) {
        p.Famiglia = cbPallet.Text();
        p.Pallet = dblcbPallet.Text();
        p.Costo = dm.tbPalletAppoggioCosto->AsFloat();
        p.Larghezza = dm.tbPalletAppoggioLarghezza->AsInteger();
        p.Lunghezza = dm.tbPalletAppoggioLunghezza->AsInteger();
        p.Altezza = dm.tbPalletAppoggioAltezza->AsInteger();
        p.Tara = dm.tbPalletAppoggioTara->AsInteger();
        p.PortataMax = dm.tbPalletAppoggioPortataMassima->AsInteger();
        p.ImballoPallet1Imballo = Int(leIMBALLO_PALLET_1Imballo);
        p.ImballoPallet1Pallet = Int(leIMBALLO_PALLET_1Pallet);
        p.ImballoPallet2Imballo = Int(leIMBALLO_PALLET_2Imballo);
        p.ImballoPallet2Pallet = Int(leIMBALLO_PALLET_2Pallet);
        p.ColliPallet = Int(leNumeroContenitoriPallet);
        p.PalletMezzo1Pallet = Int(lePALLET_MEZZO_1Pallet);
        p.PalletMezzo1Mezzo = Int(lePALLET_MEZZO_1Mezzo);
        p.PalletMezzo2Pallet = Int(lePALLET_MEZZO_2Pallet);
        p.PalletMezzo2Mezzo = Int(lePALLET_MEZZO_2Mezzo);
        p.PalletImpilati = seQtaImpilabile.Value();
        p.PalletStiva = Int(leNumeroContenitori);
        p.ColliPiano = Int(leNumeroContenitoriStratoPallet);
        p.NumeroPiani = Int(leNumeroStratiPallet);
        p.AltezzaPallet = seAltezzaPallet.Value();
        // Uses the pieces per container already in the container record, which this window does
        // not set.
        p.PezziPallet = PezziPallet(c.PezziContenitore, p.ColliPallet);
        state.ExcelMezzo.TotalePezzi = Int(m.eQuantitaStivabile);
        c.ContenitoriImpilati = 0;
        c.ContenitoriStivati = 0;
        return;
    }
    // Without a pallet, the pallet record is emptied and marked "-", and the stack and the hold's
    // count go to the container record.
    p = data::TExcelPallet{};
    p.Famiglia = "-";
    p.Pallet = "-";
    state.ExcelMezzo.TotalePezzi = Int(m.eQuantitaStivabile);
    c.ContenitoriImpilati = seQtaImpilabile.Value();
    c.ContenitoriStivati = Int(leNumeroContenitori);
}

void TfStivaggio::bbCancelClick() {
    // OK closes without writing anything; No leaves the window open.
    if (App().MessageDlg(ui::DialogKind::Confirmation,
                         "Non è stata apportata alcuna variante.\r"
                         "I campi della finestra principale\r"
                         "rimarranno invariati. Confermi?",
                         {ui::DialogButton::OK, ui::DialogButton::No}) == ui::DialogButton::OK)
        Close();
}

void TfStivaggio::bbCloseClick() {
    Close();
}

void TfStivaggio::BitBtn1Click() {
    // Only when the application has a help system.
    if (App().Help())
        App().Help()->ShowTopic("Stivaggio");
}

// The pallets catalogue joins the program with the catalogue windows; until then the button
// has nothing to open.
void TfStivaggio::sbTabellaPalletClick() {
    if (ui::Form* f = App().FindForm("fTabellaPallet"))
        f->ShowModal();
}

} // namespace velcaro::stowage
