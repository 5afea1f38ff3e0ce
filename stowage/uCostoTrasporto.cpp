/*
 * Asks for a transport cost in currency, which the Excel report uses, and stores it in the
 * analysis state's ExcelMezzo record. The form's Tag carries the outcome to the caller: activation
 * sets it to 1; a text of "0" on leaving the field, a text that won't parse, or Cancel sets it to
 * 0; and OK with a nonzero cost sets it back to 1.
 */
#include "stowage/uCostoTrasporto.h"

#include "platform/text/Conversions.h"
#include "platform/ui/Application.h"

namespace velcaro::stowage {

TfCostoTrasporto::TfCostoTrasporto(ui::Application& app, data::AnalysisState& state)
    : Form(app, "fCostoTrasporto", "COSTO TRASPORTO"), state(state),
      GroupBox1(*this, "GroupBox1", "Immettere il COSTO in Valuta"),
      Label1(*this, "Label1", "Questo campo serve sul Report in EXCEL"),
      Label2(*this, "Label2", "per calcolare l'impatto del Costo di Trasporto"),
      meCostoTrasporto(*this, "meCostoTrasporto", kCostoMask, "     0"), bbOK(*this, "bbOK", "OK"),
      bbCANCEL(*this, "bbCANCEL", "Annulla"), BitBtn1(*this, "BitBtn1", "&Aiuto"),
      Image1(*this, "Image1") {
    SetHelpTopic("Esporta");
    // Six characters, the width of the initial text "     0".
    meCostoTrasporto.SetMaxLength(6);
    bbOK.SetDefault(true);
    bbCANCEL.SetCancel(true);
    // Cancel closes the window with mrCancel and, through bbCANCELClick, also clears the Tag.
    bbCANCEL.SetModalResult(ui::mrCancel);
    SetTag(1);

    OnActivate = [this] { FormActivate(); };
    meCostoTrasporto.OnExit = [this] { meCostoTrasportoExit(); };
    bbOK.OnClick = [this] { bbOKClick(); };
    bbCANCEL.OnClick = [this] { bbCANCELClick(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
}

// The picture belongs to the window itself, so a damaged Images folder costs no error here.
void TfCostoTrasporto::FormCreate() {
    Image1.SetPicture("Images\\BOX.ICO");
}

void TfCostoTrasporto::FormActivate() {
    // Each showing starts from zero, so a cost typed in an earlier showing is not offered again.
    meCostoTrasporto.SetText("0");
    meCostoTrasporto.SetFocus();
    SetTag(1);
}

// Compares texts, not numbers: "000" passes here and is taken as 0 by OK.
void TfCostoTrasporto::meCostoTrasportoExit() {
    if (text::Trim(meCostoTrasporto.Text()) != "0")
        return;
    App().MessageDlg(ui::DialogKind::Error,
                     "Non è possibile fare una scelta\rsu una quantità che è zero...!",
                     {ui::DialogButton::OK});
    SetTag(0);
}

void TfCostoTrasporto::bbOKClick() {
    std::int32_t costo = 0;
    if (text::TryStrToInt(text::Trim(meCostoTrasporto.Text()), costo)) {
        state.ExcelMezzo.CostoTrasporto = costo;
        // A zero cost is still stored, but the Tag stays as the exit check or activation left it.
        if (costo != 0)
            SetTag(1);
    } else {
        // The record keeps the cost it had.
        App().MessageDlg(ui::DialogKind::Error,
                         "VALORE IMMESSO non VALIDO...!\rÈ richiesto un valore diverso da ZERO.",
                         {ui::DialogButton::OK});
        meCostoTrasporto.SetFocus();
        SetTag(0);
    }
    Close();
}

void TfCostoTrasporto::bbCANCELClick() {
    SetTag(0);
}

void TfCostoTrasporto::BitBtn1Click() {
    if (App().Help())
        App().Help()->ShowTopic("Esporta");
}

} // namespace velcaro::stowage
