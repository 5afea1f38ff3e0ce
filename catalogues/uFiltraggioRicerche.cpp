#include "catalogues/uFiltraggioRicerche.h"

#include "catalogues/FamilyList.h"
#include "platform/ui/Application.h"

namespace velcaro::catalogues {

TfFiltraggioRicerche::TfFiltraggioRicerche(ui::Application& app, data::TdmModuloDati& dmRef)
    : Form(app, "fFiltraggioRicerche", "FILTRAGGIO e RICERCHE"), dm(dmRef),
      GroupBox1(*this, "GroupBox1", "Filtraggio"),
      lbFiltraggio(*this, "lbFiltraggio", "Famiglia ..."),
      cbFiltraggioFamiglia(*this, "cbFiltraggioFamiglia"),
      cbFiltroAttivo(*this, "cbFiltroAttivo", "Filtro Attivo"), Image1(*this, "Image1"),
      GroupBox2(*this, "GroupBox2", "Ricerca"), lbCodice(*this, "lbCodice", "Codice"),
      eRicercaCodice(*this, "eRicercaCodice"), Image2(*this, "Image2"),
      BitBtn3(*this, "BitBtn3", "OK"), BitBtn2(*this, "BitBtn2", "Cancel"),
      BitBtn1(*this, "BitBtn1", "&Chiudi"), BitBtn4(*this, "BitBtn4", "&Aiuto") {
    SetHelpTopic("FiltraggioRicerche");
    // The pictures belong to the window: no file error can keep it from opening.
    Image1.SetPicture("Images\\FILTRO.ICO");
    Image2.SetPicture("Images\\CERCA.ICO");
    BitBtn3.SetDefault(true);
    BitBtn2.SetCancel(true);
    BitBtn1.SetModalResult(ui::mrCancel);

    OnActivate = [this] { FormActivate(); };
    cbFiltroAttivo.OnClick = [this] { cbFiltroAttivoClick(); };
    BitBtn3.OnClick = [this] { BitBtn3Click(); };
    BitBtn2.OnClick = [this] { BitBtn2Click(); };
    BitBtn4.OnClick = [this] { BitBtn4Click(); };
}

TfFiltraggioRicerche::Kind TfFiltraggioRicerche::KindOfTag() const {
    if (Tag() == 1)
        return {&dm.tbContenitori, "iFamiglia", "iCodice"};
    return {&dm.tbPallet, "iFamigliaPallet", "iCodicePallet"};
}

// The family list of the kind, read afresh (and so without a selection); any other kind
// changes nothing.
void TfFiltraggioRicerche::FormActivate() {
    const char* file = nullptr;
    if (Tag() == 1) {
        lbFiltraggio.SetCaption("Famiglia CONTENITORI");
        file = "Testo\\Famiglie Contenitori.txt";
    } else if (Tag() == 2) {
        lbFiltraggio.SetCaption("Famiglia PALLET");
        file = "Testo\\Famiglie Pallet.txt";
    }
    if (file)
        cbFiltraggioFamiglia.SetItems(ReadFamilyList(App().ResolvePath(file), file));
}

void TfFiltraggioRicerche::cbFiltroAttivoClick() {
    if (cbFiltroAttivo.Checked()) {
        cbFiltraggioFamiglia.SetEnabled(true);
        eRicercaCodice.SetText("");
        eRicercaCodice.SetEnabled(false);
    } else {
        eRicercaCodice.SetEnabled(true);
        cbFiltraggioFamiglia.SetItemIndex(-1);
        cbFiltraggioFamiglia.SetEnabled(false);
    }
}

void TfFiltraggioRicerche::BitBtn3Click() {
    if (cbFiltroAttivo.Checked()) {
        if (cbFiltraggioFamiglia.Text().empty()) {
            App().MessageDlg(ui::DialogKind::Error,
                             "È stato richiesto di effettuare il FILTRAGGIO\r"
                             "ma non è stato specificato il Campo!",
                             {ui::DialogButton::OK});
            return;
        }
        modo_ = "FILTRO";
    } else {
        if (eRicercaCodice.Text().empty()) {
            App().MessageDlg(ui::DialogKind::Error,
                             "È stato richiesto di effettuare la RICERCA\r"
                             "ma non è stato specificato il Campo!",
                             {ui::DialogButton::OK});
            return;
        }
        modo_ = "CERCA";
    }

    const Kind kind = KindOfTag();
    store::Table& cursor = *kind.cursor;
    if (rememberedCursor_)
        rememberedCursor_->FreeBookmark(remembered_);
    remembered_ = cursor.GetBookmark();
    rememberedCursor_ = &cursor;

    if (modo_ == "FILTRO") {
        const std::string family = cbFiltraggioFamiglia.Text();
        cursor.SetRangeOnIndex(kind.familyIndex, {family}, {family});
        SetModalResult(ui::mrOK);
        return;
    }
    cursor.SetIndexName(kind.codeIndex);
    if (cursor.FindKey({eRicercaCodice.Text()})) {
        SetModalResult(ui::mrOK);
        return;
    }
    App().MessageDlg(ui::DialogKind::Information, "RECORD non TROVATO!", {ui::DialogButton::OK});
}

// The catalogue back to all its records in primary order, on the record OK remembered when
// there is one (and it is still there), and the window's own controls back to their start.
void TfFiltraggioRicerche::BitBtn2Click() {
    store::Table& cursor = *KindOfTag().cursor;
    cursor.CancelRange();
    cursor.SetIndexName("");
    if (rememberedCursor_ == &cursor) {
        if (cursor.BookmarkValid(remembered_))
            cursor.GotoBookmark(remembered_);
        cursor.FreeBookmark(remembered_);
        remembered_ = 0;
        rememberedCursor_ = nullptr;
    }
    cursor.Refresh();
    cbFiltroAttivo.SetChecked(false);
    cbFiltraggioFamiglia.SetItemIndex(-1);
    eRicercaCodice.SetText("");
    SetModalResult(ui::mrCancel);
}

void TfFiltraggioRicerche::BitBtn4Click() {
    if (App().Help())
        App().Help()->ShowTopic(HelpTopic());
}

} // namespace velcaro::catalogues
