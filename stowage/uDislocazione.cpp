/*
 * Lets the user choose how a pack's two sides line up with an owner's two sides for one of three
 * associations, read from the stowage window's Tag, and writes the chosen sizes and the unit count
 * back to that window. FormActivate fills the four size lists from fields of the main and stowage
 * windows. OK parses the lists, checks them against each other and counts units, either by the
 * plain arrangement or, when saturation is chosen, by a solver pattern times the stacking
 * quantity. Solved patterns are cached under their sorted sizes, and MostraSchema keeps a snapshot
 * of the last one shown for DisegnoSchema. Two observer lists tell drawing code when the size
 * lists or the shown pattern change.
 */
#include "stowage/uDislocazione.h"

#include "analysis/uMain.h"
#include "drawings/Stowage.h"
#include "platform/Error.h"
#include "platform/text/Checked.h"
#include "platform/text/Conversions.h"
#include "platform/ui/Application.h"
#include "stowage/StowageArithmetic.h"
#include "stowage/StowageDrawing.h"
#include "stowage/uStivaggio.h"

#include <algorithm>

namespace velcaro::stowage {

namespace {

// Shown whenever a count can't be obtained, for the plain arrangement and for a saturated pattern
// alike.
const char* const kPrimaIlCalcolo = "Prima di fare ogni simulazione\rbisogna lanciare il CALCOLO";
const char* const kSchemaNonDisponibile = "Schema non disponibile: misure non valide.";

// Patterns kept for the counts that follow a choice (three kinds, a few sizes each).
constexpr std::size_t kSchemiTenuti = 8;

std::string PerPianoTesto(std::int32_t n) {
    return text::IntToStr(n) + " per piano";
}

} // namespace

// Counts units for the plain arrangement, with pack sizes p1 and p2 against owner sizes o1 and o2
// and k layers. When the arithmetic gives no count, the user is told to run the calculation first
// and 0 is returned, which OK then writes as the unit count.
std::int32_t ContaDislocazione(ui::Application& app, std::int32_t p1, std::int32_t p2,
                               std::int32_t o1, std::int32_t o2, std::int32_t k) {
    if (const auto conta = stowage::ContaDislocazione(p1, p2, o1, o2, k))
        return *conta;
    app.MessageDlg(ui::DialogKind::Error, kPrimaIlCalcolo, {ui::DialogButton::OK});
    return 0;
}

TfDislocazione::TfDislocazione(ui::Application& app)
    : Form(app, "fDislocazione", "SCELTA della DISLOCAZIONE"),
      GroupBox1(*this, "GroupBox1", "Dislocazione"), lPack(*this, "lPack", "PACK"),
      lOwner(*this, "lOwner", "OWNER"), cbFirstDimensionPack(*this, "cbFirstDimensionPack"),
      cbSecondDimensionPack(*this, "cbSecondDimensionPack"),
      cbFirstDimensionOwner(*this, "cbFirstDimensionOwner"),
      cbSecondDimensionOwner(*this, "cbSecondDimensionOwner"), iRightArrow(*this, "iRightArrow"),
      rgSaturaPallet(*this, "rgSaturaPallet", "Si desidera saturare il PALLET?", {"No", "Si"}, 2),
      iDislocazione(*this, "iDislocazione"), bbOk(*this, "bbOk", "OK"),
      bbClose(*this, "bbClose", "&Chiudi"), BitBtn1(*this, "BitBtn1", "&Aiuto"),
      gbSaturazione(*this, "gbSaturazione", "Schema saturato"), lbSchema(*this, "lbSchema"),
      lbGriglia(*this, "lbGriglia"), lbOttimo(*this, "lbOttimo") {
    SetHelpTopic("Dislocazione");
    // Index 0 is the "No" item, and the pattern box starts hidden to match.
    rgSaturaPallet.SetItemIndex(0);
    gbSaturazione.SetVisible(false);
    bbOk.SetDefault(true);
    bbClose.SetHint("Abbandona i Dati e chiude la sessione");

    OnActivate = [this] { FormActivate(); };
    bbOk.OnClick = [this] { bbOkClick(); };
    bbClose.OnClick = [this] { bbCloseClick(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
    rgSaturaPallet.OnClick = [this] { rgSaturaPalletClick(); };
    // A change in any of the four lists redraws the saturated pattern, but only while saturation
    // is chosen.
    for (ui::ComboBox* list : {&cbFirstDimensionPack, &cbSecondDimensionPack,
                               &cbFirstDimensionOwner, &cbSecondDimensionOwner})
        list->OnChange = [this] { DimensioniChange(); };
}

// The arrow belongs to the window itself: a damaged Images folder costs no error here. The
// drawing follows the four lists.
void TfDislocazione::FormCreate() {
    iRightArrow.SetPicture(kFrecciaDislocazione);
    // Drawing observers registered through ObserveDisegno hear of every change to these lists.
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&cbFirstDimensionPack, &cbSecondDimensionPack,
                                             &cbFirstDimensionOwner, &cbSecondDimensionOwner})
        c->Observe([this] { disegno_.Notify(); });
}

int TfDislocazione::ObserveDisegno(std::function<void()> cb) {
    return disegno_.Add(std::move(cb));
}

void TfDislocazione::UnobserveDisegno(int id) {
    disegno_.Remove(id);
}

// Returns the stowage window's Tag, which names the association being filled, or
// kNessunaAssociazione when no such window is found.
int TfDislocazione::Associazione() const {
    const auto* s = App().Find<TfStivaggio>();
    return s ? s->Tag() : kNessunaAssociazione;
}

// Builds the plan the drawing shows from the four lists. There is no plan if any list lacks a
// parsable choice, if both owner lists choose the same line, or if the owner doesn't hold exactly
// two sides.
std::optional<drawings::Disposizione> TfDislocazione::DisposizioneScelta() const {
    const auto numero = [](const ui::ComboBox& list) -> std::optional<std::int32_t> {
        std::int32_t v = 0;
        if (list.ItemIndex() < 0 || !text::TryStrToInt(text::Trim(list.Text()), v))
            return std::nullopt;
        return v;
    };
    const auto p1 = numero(cbFirstDimensionPack), p2 = numero(cbSecondDimensionPack);
    const auto o1 = numero(cbFirstDimensionOwner), o2 = numero(cbSecondDimensionOwner);
    // The owner's lines: its width, then its length.
    const auto& sides = cbFirstDimensionOwner.Items();
    std::int32_t larghezza = 0, lunghezza = 0;
    // The owner's width and length come from its item texts, not from the choices, since
    // FormActivate loads them as width then length.
    if (!p1 || !p2 || !o1 || !o2 || sides.size() != 2 ||
        cbFirstDimensionOwner.ItemIndex() == cbSecondDimensionOwner.ItemIndex() ||
        !text::TryStrToInt(text::Trim(sides[0]), larghezza) ||
        !text::TryStrToInt(text::Trim(sides[1]), lunghezza))
        return std::nullopt;
    return stowage::Associazione(*p1, *p2, *o1, *o2, lunghezza, larghezza);
}

std::optional<drawings::DatiPallet> TfDislocazione::DisegnoPallet() const {
    const auto piano = DisposizioneScelta();
    if (Associazione() != kImballoPallet || !piano)
        return std::nullopt;
    drawings::DatiPallet d;
    d.piano = *piano;
    return d;
}

std::optional<drawings::DatiMezzo> TfDislocazione::DisegnoMezzo() const {
    const int kind = Associazione();
    const auto piano = DisposizioneScelta();
    const auto* s = App().Find<TfStivaggio>();
    // Both vehicle associations draw a vehicle, and the stacking quantity is read live from the
    // stowage window.
    if ((kind != kPalletMezzo && kind != kImballoMezzo) || !piano || !s)
        return std::nullopt;
    drawings::DatiMezzo d;
    d.piano = *piano;
    d.impilati = s->seQtaImpilabile.Value();
    d.pallet = kind == kPalletMezzo;
    return d;
}

std::vector<std::pair<std::string, std::string>> TfDislocazione::DrawingFigures() const {
    if (const auto p = DisegnoPallet())
        return FigurePallet(*p);
    if (const auto m = DisegnoMezzo())
        return FigureMezzo(*m);
    return {};
}

// The windows it works with, found by their class.
TfStivaggio& TfDislocazione::Stivaggio() const {
    return App().Get<TfStivaggio>();
}

analysis::TMainForm& TfDislocazione::Main() const {
    return App().Get<analysis::TMainForm>();
}

void TfDislocazione::FormActivate() {
    rgSaturaPallet.SetItemIndex(0);
    rgSaturaPallet.SetEnabled(false);
    MostraSchema();
    iDislocazione.LoadFromFile("Images\\BOX.ico");

    TfStivaggio& s = Stivaggio();
    const int kind = s.Tag();
    // Only the three known associations can fill the lists. For any other Tag, the stowage
    // window's Tag is cleared and the window closes before anything is loaded.
    if (kind < kImballoPallet || kind > kImballoMezzo) {
        App().MessageDlg(ui::DialogKind::Warning,
                         "Non è possibile inizializzare la Matrice con le misure\r"
                         "pechè mancano i Dati a causa di qualche errore!\r"
                         "Correggere i dati prima della simulazione",
                         {ui::DialogButton::OK});
        s.SetTag(kNessunaAssociazione);
        Close();
        return;
    }
    analysis::TMainForm& m = Main();
    struct Tipo {
        const char* pack;
        const char* owner;
        const char* picture;
        const ui::Control* packWidth;
        const ui::Control* packLength;
        const ui::Control* ownerWidth;
        const ui::Control* ownerLength;
    };
    // Each row names the two captions, the picture and the four fields whose texts become the
    // pack's and the owner's width and length.
    const Tipo tipi[] = {
        {"IMBALLO", "PALLET", "Images\\Dislocazione IMBALLO-PALLET.jpg", &m.eLarghezzaEsterna,
         &m.eLunghezzaEsterna, &s.leLarghezzaPallet, &s.leLunghezzaPallet},
        {"PALLET", "MEZZO", "Images\\Dislocazione PALLET-MEZZO.jpg", &s.leLarghezzaPallet,
         &s.leLunghezzaPallet, &m.eLarghezzaMezzo, &m.eLunghezzaMezzo},
        {"IMBALLO", "MEZZO", "Images\\Dislocazione COLLI-MEZZO.jpg", &m.eLarghezzaEsterna,
         &m.eLunghezzaEsterna, &m.eLarghezzaMezzo, &m.eLunghezzaMezzo},
    };
    // Indexing by kind - 1 takes kImballoPallet as 1, so the rows must keep the order of the kind
    // constants up to kImballoMezzo.
    const Tipo& t = tipi[kind - 1];
    lPack.SetCaption(t.pack);
    lOwner.SetCaption(t.owner);
    iDislocazione.LoadFromFile(t.picture);
    const std::vector<std::string> pack{t.packWidth->Text(), t.packLength->Text()};
    const std::vector<std::string> owner{t.ownerWidth->Text(), t.ownerLength->Text()};
    // The pack lists start on width and length. The owner lists are left without a choice, which
    // RigheOwner completes when saturating and LeggiDimensioni otherwise refuses.
    cbFirstDimensionPack.SetItems(pack);
    cbFirstDimensionPack.SetItemIndex(0);
    cbSecondDimensionPack.SetItems(pack);
    cbSecondDimensionPack.SetItemIndex(1);
    cbFirstDimensionOwner.SetItems(owner);
    cbSecondDimensionOwner.SetItems(owner);
    // The pack may saturate the pallet's deck or the vehicle's floor alike.
    rgSaturaPallet.SetCaption(kind == kImballoPallet ? "Si desidera saturare il PALLET?"
                                                     : "Si desidera saturare il MEZZO?");
    rgSaturaPallet.SetEnabled(true);
}

void TfDislocazione::rgSaturaPalletClick() {
    MostraSchema();
}

void TfDislocazione::DimensioniChange() {
    // With saturation off the pattern box is hidden, so a list change needs no new pattern.
    if (Saturare())
        MostraSchema();
}

// Completes the owner's two choices so they name different lines. With neither chosen it gives (0,
// 1); with only the second on 0 it gives (1, 0); with only the first on 1 it gives (1, 0). Two
// explicit choices are returned as they are, even when they are equal.
std::pair<int, int> TfDislocazione::RigheOwner() const {
    int primo = cbFirstDimensionOwner.ItemIndex();
    int secondo = cbSecondDimensionOwner.ItemIndex();
    if (primo < 0)
        primo = secondo < 0 ? 0 : 1 - secondo;
    if (secondo < 0)
        secondo = 1 - primo;
    return {primo, secondo};
}

void TfDislocazione::LatiOwnerInOrdine() {
    // Writing the completed choices back gives the owner lists texts that LeggiDimensioni can
    // read, where it would otherwise find an empty text.
    if (cbFirstDimensionOwner.Items().size() != 2 || cbSecondDimensionOwner.Items().size() != 2)
        return;
    const auto [primo, secondo] = RigheOwner();
    cbFirstDimensionOwner.SetItemIndex(primo);
    cbSecondDimensionOwner.SetItemIndex(secondo);
}

std::optional<pattern::Result> TfDislocazione::Schema(std::int32_t p1, std::int32_t p2,
                                                      std::int32_t o1, std::int32_t o2) const {
    // The solver's own normal form: the same four sizes in any order are one pattern.
    const std::array<std::int32_t, 4> misure{std::max(o1, o2), std::min(o1, o2), std::max(p1, p2),
                                             std::min(p1, p2)};
    // A linear search over at most kSchemiTenuti entries; a hit skips the solver entirely.
    const auto kept = std::find_if(risolti_.begin(), risolti_.end(),
                                   [&](const SchemaRisolto& r) { return r.misure == misure; });
    if (kept != risolti_.end())
        return kept->schema;
    // Only solved patterns are kept, so sizes with no pattern go to the solver again on each
    // request. An exception here leaves the cache as it was, and once the cache is full the oldest
    // entry goes first.
    auto schema = SchemaSaturo(p1, p2, o1, o2);
    if (schema) {
        if (risolti_.size() == kSchemiTenuti)
            risolti_.erase(risolti_.begin());
        risolti_.push_back({misure, *schema});
    }
    return schema;
}

// Units for a saturated choice are the pattern's count per layer times k layers; for example, 20
// per layer and 3 layers give 60. No pattern gives the same message and 0 as the plain count.
std::int32_t TfDislocazione::ContaSatura(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                         std::int32_t o2, std::int32_t k) {
    const auto schema = Schema(p1, p2, o1, o2);
    if (!schema) {
        App().MessageDlg(ui::DialogKind::Error, kPrimaIlCalcolo, {ui::DialogButton::OK});
        return 0;
    }
    return text::CheckedMul(schema->count, k);
}

void TfDislocazione::MostraSchema() {
    // The old snapshot is dropped first, so a failed read leaves DisegnoSchema with nothing to
    // draw rather than a stale pattern.
    mostrato_.reset();
    const bool si = Saturare();
    gbSaturazione.SetVisible(si);
    for (ui::Label* l : {&lbSchema, &lbGriglia, &lbOttimo})
        l->SetCaption("");
    if (si) {
        // The sizes as OK reads them: the pack's two lists, the owner's chosen or in order.
        const auto misura = [](const ui::ComboBox& list, int line, std::int32_t& v) {
            const auto& items = list.Items();
            return line >= 0 && line < static_cast<int>(items.size()) &&
                   text::TryStrToInt(text::Trim(items[line]), v);
        };
        // Unlike OK, this completes the owner's choices without writing them back to the lists.
        const auto [primo, secondo] = RigheOwner();
        std::int32_t p1 = 0, p2 = 0, o1 = 0, o2 = 0;
        // Any list whose line is missing or not a number shows the unavailable message in place of
        // the pattern.
        if (!misura(cbFirstDimensionPack, cbFirstDimensionPack.ItemIndex(), p1) ||
            !misura(cbSecondDimensionPack, cbSecondDimensionPack.ItemIndex(), p2) ||
            !misura(cbFirstDimensionOwner, primo, o1) ||
            !misura(cbSecondDimensionOwner, secondo, o2)) {
            lbSchema.SetCaption(kSchemaNonDisponibile);
        } else {
            try {
                const auto schema = Schema(p1, p2, o1, o2);
                if (!schema) {
                    lbSchema.SetCaption(kSchemaNonDisponibile);
                } else {
                    lbSchema.SetCaption("Schema saturato: " + PerPianoTesto(schema->count));
                    lbOttimo.SetCaption(schema->provenOptimal
                                            ? std::string("Ottimo dimostrato")
                                            : "Limite superiore: " +
                                                  PerPianoTesto(schema->upperBound));
                    const TfStivaggio& s = Stivaggio();
                    // The snapshot stores the owner's longer side as length and the pack's sides
                    // as long then short: owner 80 and 120 with pack 30 and 40 stores 120, 80, 40,
                    // 30. It also keeps the stowage window's Tag and stacking quantity as they are
                    // at this moment.
                    mostrato_ = SchemaMostrato{s.Tag(),          std::max(o1, o2),
                                               std::min(o1, o2), std::max(p1, p2),
                                               std::min(p1, p2), s.seQtaImpilabile.Value(),
                                               *schema};
                }
                // The grid count is shown whenever PerPiano gives one, even when no saturated
                // pattern was found.
                if (const auto griglia = PerPiano(p1, p2, o1, o2))
                    lbGriglia.SetCaption("Griglia scelta: " + PerPianoTesto(*griglia));
            } catch (const Error& e) {
                // Sizes the solver refuses: the reason, where the pattern would be.
                lbSchema.SetCaption(e.what());
            }
        }
    }
    // Observers hear of every call, including ones that cleared the pattern, so a drawing can be
    // removed as well as replaced.
    schemaObservers_.Notify();
}

// Draws only the snapshot taken by MostraSchema, so the picture keeps the association and stacking
// quantity of that moment even if the stowage window changes afterwards.
std::optional<drawings::Vista> TfDislocazione::DisegnoSchema() const {
    if (!mostrato_)
        return std::nullopt;
    const SchemaMostrato& m = *mostrato_;
    drawings::Disposizione piano;
    piano.lunghezzaBase = m.lunghezza;
    piano.larghezzaBase = m.larghezza;
    piano.unitaLungoLunghezza = m.latoLungo;
    piano.unitaLungoLarghezza = m.latoCorto;
    piano.pose.reserve(m.schema.placements.size());
    for (const pattern::Placement& p : m.schema.placements)
        piano.pose.push_back({p.x, p.y, p.alongL, p.alongW});
    // Any other stored kind draws a vehicle, which carries a pallet only for kPalletMezzo.
    if (m.tipo == kImballoPallet) {
        drawings::DatiPallet d;
        d.piano = std::move(piano);
        return drawings::PiantaPallet(d);
    }
    drawings::DatiMezzo d;
    d.piano = std::move(piano);
    d.impilati = m.impilati;
    d.pallet = m.tipo == kPalletMezzo;
    return drawings::PiantaMezzo(d);
}

int TfDislocazione::ObserveSchema(std::function<void()> cb) {
    return schemaObservers_.Add(std::move(cb));
}

void TfDislocazione::UnobserveSchema(int id) {
    schemaObservers_.Remove(id);
}

// Parses the four lists' texts into the stored sizes in order and stops at the first failure with
// one message. Sizes before the failing list hold their new values; later ones keep their old
// ones.
bool TfDislocazione::LeggiDimensioni() {
    const std::pair<const ui::ComboBox*, std::int32_t*> fields[] = {
        {&cbFirstDimensionPack, &FirstDimensionPack},
        {&cbSecondDimensionPack, &SecondDimensionPack},
        {&cbFirstDimensionOwner, &FirstDimensionOwner},
        {&cbSecondDimensionOwner, &SecondDimensionOwner}};
    for (const auto& [list, stored] : fields) {
        std::int32_t value = 0;
        // An owner list left without a choice has an empty text.
        if (!text::TryStrToInt(text::Trim(list->Text()), value)) {
            App().MessageDlg(
                ui::DialogKind::Error,
                "VALORE IMMESSO non VALIDO...!\rCorreggere i dati prima della simulazione",
                {ui::DialogButton::OK});
            return false;
        }
        *stored = value;
    }
    return true;
}

// Each failing check shows its own message, so up to three can appear, and all checks run before
// the result is returned. Pack sides are compared with the owner's sides in the chosen order: a
// pack first side of 120 against an owner first side of 100 is refused.
bool TfDislocazione::DimensioniCongruenti() {
    bool ok = true;
    auto refuse = [&](const std::string& message) {
        App().MessageDlg(ui::DialogKind::Error, message, {ui::DialogButton::OK});
        cbFirstDimensionOwner.SetFocus();
        ok = false;
    };
    // The check stops the same side of the owner being chosen twice. A square owner (a pallet
    // or vehicle as wide as long) has two equal sides whichever is chosen: it is accepted.
    const auto& sides = cbFirstDimensionOwner.Items();
    const bool quadrato = sides.size() == 2 && text::Trim(sides[0]) == text::Trim(sides[1]);
    if (FirstDimensionOwner == SecondDimensionOwner && !quadrato)
        refuse("Avete selezionato un " + lOwner.Caption() +
               "\rche ha le 2 dimensioni uguali.\rDATI INCONGRUENTI, verificare...!");
    if (FirstDimensionPack > FirstDimensionOwner)
        refuse("Avete selezionato la 1° Dimensione del " + lPack.Caption() +
               "\rche è maggiore della corrispettiva del " + lOwner.Caption() +
               "\rDATI INCONGRUENTI, verificare...!");
    if (SecondDimensionPack > SecondDimensionOwner)
        refuse("Avete selezionato la 2° Dimensione del " + lPack.Caption() +
               "\rche è maggiore della corrispettiva del " + lOwner.Caption() +
               "\rDATI INCONGRUENTI, verificare...!");
    return ok;
}

void TfDislocazione::bbOkClick() {
    const bool satura = Saturare();
    // Saturation needs both owner choices, so any missing ones are filled in order before the
    // texts are read.
    if (satura)
        LatiOwnerInOrdine();
    bool valid = LeggiDimensioni();
    // The checks run whatever the parsing gave, on the sizes as they now stand.
    valid = DimensioniCongruenti() && valid;
    if (!valid) {
        // The window stays open, the stowage window's Tag as it was: a second OK in the same
        // showing still fills the association asked.
        Main().ConfermaDati(false);
        return;
    }
    TfStivaggio& s = Stivaggio();
    // SaturaUltima and the per-association flags below record which way the count was made.
    SaturaUltima = satura;
    const std::int32_t k = s.seQtaImpilabile.Value();
    // The unit count goes into the stowage window's number field; on either path, a missing count
    // writes 0.
    s.leNumeroContenitori.SetText(
        text::IntToStr(satura ? ContaSatura(FirstDimensionPack, SecondDimensionPack,
                                            FirstDimensionOwner, SecondDimensionOwner, k)
                              : ContaDislocazione(App(), FirstDimensionPack, SecondDimensionPack,
                                                  FirstDimensionOwner, SecondDimensionOwner, k)));
    const std::string p1 = text::IntToStr(FirstDimensionPack);
    const std::string p2 = text::IntToStr(SecondDimensionPack);
    const std::string o1 = text::IntToStr(FirstDimensionOwner);
    const std::string o2 = text::IntToStr(SecondDimensionOwner);
    // Only the two associations with size fields receive the chosen sizes. Any other Tag,
    // kImballoMezzo included, is set to kNessunaAssociazione.
    switch (s.Tag()) {
    case kImballoPallet:
        s.leIMBALLO_PALLET_1Imballo.SetText(p1);
        s.leIMBALLO_PALLET_2Imballo.SetText(p2);
        s.leIMBALLO_PALLET_1Pallet.SetText(o1);
        s.leIMBALLO_PALLET_2Pallet.SetText(o2);
        s.SaturaImballoPallet = satura;
        break;
    case kPalletMezzo:
        s.lePALLET_MEZZO_1Pallet.SetText(p1);
        s.lePALLET_MEZZO_2Pallet.SetText(p2);
        s.lePALLET_MEZZO_1Mezzo.SetText(o1);
        s.lePALLET_MEZZO_2Mezzo.SetText(o2);
        s.SaturaPalletMezzo = satura;
        break;
    default:
        s.SetTag(kNessunaAssociazione);
        break;
    }
    Close();
}

void TfDislocazione::bbCloseClick() {
    Close();
}

void TfDislocazione::BitBtn1Click() {
    if (App().Help())
        App().Help()->ShowTopic("Stivaggio");
}

} // namespace velcaro::stowage
