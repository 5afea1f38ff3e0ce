#include "stowage/uDislocazione.h"

#include "analysis/uMain.h"
#include "platform/Error.h"
#include "platform/text/Conversions.h"
#include "platform/ui/Application.h"
#include "stowage/StowageArithmetic.h"
#include "stowage/StowageDrawing.h"
#include "stowage/uStivaggio.h"

namespace velcaro::stowage {

std::int32_t ContaDislocazione(ui::Application& app, std::int32_t p1, std::int32_t p2,
                               std::int32_t o1, std::int32_t o2, std::int32_t k)
{
    if (const auto conta = stowage::ContaDislocazione(p1, p2, o1, o2, k))
        return *conta;
    app.MessageDlg(ui::DialogKind::Error, "Prima di fare ogni simulazione\rbisogna lanciare il CALCOLO",
                   {ui::DialogButton::OK});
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
      bbClose(*this, "bbClose", "&Chiudi"), BitBtn1(*this, "BitBtn1", "&Aiuto")
{
    rgSaturaPallet.SetItemIndex(0);
    bbOk.SetDefault(true);
    bbClose.SetHint("Abbandona i Dati e chiude la sessione");

    OnActivate = [this] { FormActivate(); };
    bbOk.OnClick = [this] { bbOkClick(); };
    bbClose.OnClick = [this] { bbCloseClick(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
}

// The arrow belongs to the window itself: a damaged Images folder costs no error here. The
// drawing follows the four lists.
void TfDislocazione::FormCreate()
{
    iRightArrow.SetPicture(kFrecciaDislocazione);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &cbFirstDimensionPack, &cbSecondDimensionPack, &cbFirstDimensionOwner,
             &cbSecondDimensionOwner})
        c->Observe([this] { disegno_.Notify(); });
}

int TfDislocazione::ObserveDisegno(std::function<void()> cb)
{
    return disegno_.Add(std::move(cb));
}

void TfDislocazione::UnobserveDisegno(int id) { disegno_.Remove(id); }

int TfDislocazione::Associazione() const
{
    const auto* s = App().Find<TfStivaggio>();
    return s ? s->Tag() : kNessunaAssociazione;
}

std::optional<drawings::Disposizione> TfDislocazione::DisposizioneScelta() const
{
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
    if (!p1 || !p2 || !o1 || !o2 || sides.size() != 2 ||
        cbFirstDimensionOwner.ItemIndex() == cbSecondDimensionOwner.ItemIndex() ||
        !text::TryStrToInt(text::Trim(sides[0]), larghezza) ||
        !text::TryStrToInt(text::Trim(sides[1]), lunghezza))
        return std::nullopt;
    return stowage::Associazione(*p1, *p2, *o1, *o2, lunghezza, larghezza);
}

std::optional<drawings::DatiPallet> TfDislocazione::DisegnoPallet() const
{
    const auto piano = DisposizioneScelta();
    if (Associazione() != kImballoPallet || !piano)
        return std::nullopt;
    drawings::DatiPallet d;
    d.piano = *piano;
    return d;
}

std::optional<drawings::DatiMezzo> TfDislocazione::DisegnoMezzo() const
{
    const int kind = Associazione();
    const auto piano = DisposizioneScelta();
    const auto* s = App().Find<TfStivaggio>();
    if ((kind != kPalletMezzo && kind != kImballoMezzo) || !piano || !s)
        return std::nullopt;
    drawings::DatiMezzo d;
    d.piano = *piano;
    d.impilati = s->seQtaImpilabile.Value();
    d.pallet = kind == kPalletMezzo;
    return d;
}

std::vector<std::pair<std::string, std::string>> TfDislocazione::DrawingFigures() const
{
    if (const auto p = DisegnoPallet())
        return FigurePallet(*p);
    if (const auto m = DisegnoMezzo())
        return FigureMezzo(*m);
    return {};
}

// The windows it works with, found by their class.
TfStivaggio& TfDislocazione::Stivaggio() const { return App().Get<TfStivaggio>(); }

analysis::TMainForm& TfDislocazione::Main() const { return App().Get<analysis::TMainForm>(); }

void TfDislocazione::FormActivate()
{
    rgSaturaPallet.SetItemIndex(0);
    rgSaturaPallet.SetEnabled(false);
    iDislocazione.LoadFromFile("Images\\BOX.ico");

    TfStivaggio& s = Stivaggio();
    const int kind = s.Tag();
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
    const Tipo tipi[] = {
        {"IMBALLO", "PALLET", "Images\\Dislocazione IMBALLO-PALLET.jpg", &m.eLarghezzaEsterna,
         &m.eLunghezzaEsterna, &s.leLarghezzaPallet, &s.leLunghezzaPallet},
        {"PALLET", "MEZZO", "Images\\Dislocazione PALLET-MEZZO.jpg", &s.leLarghezzaPallet,
         &s.leLunghezzaPallet, &m.eLarghezzaMezzo, &m.eLunghezzaMezzo},
        {"IMBALLO", "MEZZO", "Images\\Dislocazione COLLI-MEZZO.jpg", &m.eLarghezzaEsterna,
         &m.eLunghezzaEsterna, &m.eLarghezzaMezzo, &m.eLunghezzaMezzo},
    };
    const Tipo& t = tipi[kind - 1];
    lPack.SetCaption(t.pack);
    lOwner.SetCaption(t.owner);
    iDislocazione.LoadFromFile(t.picture);
    const std::vector<std::string> pack{t.packWidth->Text(), t.packLength->Text()};
    const std::vector<std::string> owner{t.ownerWidth->Text(), t.ownerLength->Text()};
    cbFirstDimensionPack.SetItems(pack);
    cbFirstDimensionPack.SetItemIndex(0);
    cbSecondDimensionPack.SetItems(pack);
    cbSecondDimensionPack.SetItemIndex(1);
    cbFirstDimensionOwner.SetItems(owner);
    cbSecondDimensionOwner.SetItems(owner);
    if (kind == kImballoPallet)
        rgSaturaPallet.SetEnabled(true);
}

bool TfDislocazione::LeggiDimensioni()
{
    const std::pair<const ui::ComboBox*, std::int32_t*> fields[] = {
        {&cbFirstDimensionPack, &FirstDimensionPack},
        {&cbSecondDimensionPack, &SecondDimensionPack},
        {&cbFirstDimensionOwner, &FirstDimensionOwner},
        {&cbSecondDimensionOwner, &SecondDimensionOwner}};
    for (const auto& [list, stored] : fields) {
        std::int32_t value = 0;
        // An owner list left without a choice has an empty text.
        if (!text::TryStrToInt(text::Trim(list->Text()), value)) {
            App().MessageDlg(ui::DialogKind::Error,
                             "VALORE IMMESSO non VALIDO...!\rCorreggere i dati prima della simulazione",
                             {ui::DialogButton::OK});
            return false;
        }
        *stored = value;
    }
    return true;
}

bool TfDislocazione::DimensioniCongruenti()
{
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

void TfDislocazione::bbOkClick()
{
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
    s.leNumeroContenitori.SetText(text::IntToStr(
        ContaDislocazione(App(), FirstDimensionPack, SecondDimensionPack, FirstDimensionOwner,
                          SecondDimensionOwner, s.seQtaImpilabile.Value())));
    const std::string p1 = text::IntToStr(FirstDimensionPack);
    const std::string p2 = text::IntToStr(SecondDimensionPack);
    const std::string o1 = text::IntToStr(FirstDimensionOwner);
    const std::string o2 = text::IntToStr(SecondDimensionOwner);
    switch (s.Tag()) {
    case kImballoPallet:
        s.leIMBALLO_PALLET_1Imballo.SetText(p1);
        s.leIMBALLO_PALLET_2Imballo.SetText(p2);
        s.leIMBALLO_PALLET_1Pallet.SetText(o1);
        s.leIMBALLO_PALLET_2Pallet.SetText(o2);
        break;
    case kPalletMezzo:
        s.lePALLET_MEZZO_1Pallet.SetText(p1);
        s.lePALLET_MEZZO_2Pallet.SetText(p2);
        s.lePALLET_MEZZO_1Mezzo.SetText(o1);
        s.lePALLET_MEZZO_2Mezzo.SetText(o2);
        break;
    default:
        s.SetTag(kNessunaAssociazione);
        break;
    }
    Close();
}

void TfDislocazione::bbCloseClick() { Close(); }

void TfDislocazione::BitBtn1Click()
{
    if (App().Help())
        App().Help()->ShowTopic("Stivaggio");
}

} // namespace velcaro::stowage
