#pragma once
// The stowage window "STIVAGGIO nel MEZZO": the filled containers of the chosen packing
// solution go into the vehicle chosen on the main window, either straight into the hold or
// stacked on pallets first. Its pallet side (which pallet, how high the loaded pallet, the
// containers laid on it, the pallet's load and payload light) and its vehicle side (how many
// stand on each other, how many go in the hold, the totals that OK writes to the main window
// and to the report records) are one window.
//
// The window takes what it needs as it is made; the windows it works with (the main window,
// the dislocation window, the pallets catalogue) are found through the application when a
// handler needs them.
//
// Ownership: the Application owns the window for the whole run; the data module and the
// report state are only referred to and outlive it.
#include "data/ReportRecords.h"
#include "data/uModuloDati.h"
#include "drawings/Stowage.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velcaro::analysis {
class TMainForm;
}

namespace velcaro::stowage {

class TfDislocazione;

// The association that the dislocation window is asked for, carried in the window's Tag.
enum TipoAssociazione : int {
    kNessunaAssociazione = 0,
    kImballoPallet = 1, // "IMBALLO -> PALLET": containers on the pallet
    kPalletMezzo = 2,   // "PALLET -> MEZZO": pallets in the vehicle
    kImballoMezzo = 3,  // containers straight in the vehicle
};

class TfStivaggio : public ui::Form {
public:
    TfStivaggio(ui::Application& app, data::TdmModuloDati& dm, data::AnalysisState& state);

    // Events.
    void FormCreate();
    void FormActivate();
    void AzzeraSezionePallet();
    void rgConsiderarePalletClick();
    void cbPalletChange();
    void dblcbPalletCloseUp();
    void seAltezzaPalletChange();
    void bbAssocia_ImballoPalletClick();
    void bbCalcoliPalletClick();
    void seQtaImpilabileChange();
    void bbAssocia_PalletMezzoClick();
    void bbOKClick();
    void bbCancelClick();
    void bbCloseClick();
    void BitBtn1Click();
    void sbTabellaPalletClick();

    // Writes the vehicle totals to the main window: a units in the hold, b containers per
    // unit, c the unit's own weight, d the load one unit carries (kg), w, l, h the unit's
    // sides (mm), whether the units are loaded pallets.
    void ScriviTotaliStivaggio(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                               std::int32_t w, std::int32_t l, std::int32_t h, bool withPallet);

    // "Si" stands in "BISOGNA CONSIDERARE il PALLET?".
    bool ConPallet() const { return rgConsiderarePallet.ItemIndex() == 1; }

    // What the drawing panels show, from the numbers the window shows now. The pallet: with
    // "Si", once "IMBALLO -> PALLET" is associated, its containers on the deck and the layers
    // that the height of the loaded pallet gives, under the vehicle's roof. The vehicle: the
    // units on its floor as the count in leNumeroContenitori lays them ("PALLET -> MEZZO", or
    // without pallet the last arrangement chosen), stacked by seQtaImpilabile. None where an
    // association is missing or a number does not convert. Never throw (paint events call
    // them).
    std::optional<drawings::DatiPallet> DisegnoPallet() const;
    std::optional<drawings::DatiMezzo> DisegnoMezzo() const;
    // Runs cb after every change that may change the drawings (the associations, "CALCOLA",
    // the stack, the pallet and its height).
    int ObserveDisegno(std::function<void()> cb);
    void UnobserveDisegno(int id);
    std::vector<std::pair<std::string, std::string>> DrawingFigures() const override;
    // Whether the association edits of "IMBALLO -> PALLET" and of "PALLET -> MEZZO" are
    // counted with the best pattern ("Si" in the dislocation window at their OK) rather than
    // as a grid. The reset of the pallet section clears them with the edits.
    bool SaturaImballoPallet = false;
    bool SaturaPalletMezzo = false;

    data::TdmModuloDati& dm;
    data::AnalysisState& state;

    ui::RadioGroup rgConsiderarePallet;

    // "GESTIONE del PALLET"
    ui::GroupBox gbGestionePallet;
    ui::GroupBox gbDefinizionePallet;
    ui::Label lbFamigliaPallet;
    ui::ComboBox cbPallet;
    ui::Button sbTabellaPallet;
    ui::Label lbTipoPallet;
    ui::DBLookupComboBox dblcbPallet;
    ui::Image iPallet;
    ui::Edit leLarghezzaPallet, leLunghezzaPallet, leAltezzaPallet, lePortataMaxPallet;
    ui::GroupBox gbDimensioniImballo;
    ui::Label lbAltezzaMaxImballo;
    ui::SpinEdit seAltezzaPallet;
    ui::Label lbLuce1, lbLuce2, lbLuce3;
    ui::Edit leNumeroContenitoriStratoPallet, leNumeroStratiPallet, leNumeroContenitoriPallet,
        leCaricoPallet;

    ui::Label lbSemaforoPallet;
    ui::Image iSemaforoPallet;

    // "MODALITA' di STIVAGGIO"
    ui::GroupBox gbModalitaStivaggio;
    ui::GroupBox gbImballo_Pallet;
    ui::Edit leIMBALLO_PALLET_1Imballo, leIMBALLO_PALLET_2Imballo, leIMBALLO_PALLET_1Pallet,
        leIMBALLO_PALLET_2Pallet;
    ui::Button bbAssocia_ImballoPallet;
    ui::GroupBox gbPallet_Mezzo;
    ui::Edit lePALLET_MEZZO_1Pallet, lePALLET_MEZZO_2Pallet, lePALLET_MEZZO_1Mezzo,
        lePALLET_MEZZO_2Mezzo;
    ui::Button bbAssocia_PalletMezzo;

    // "STIVAGGIO sul MEZZO di TRASPORTO"
    ui::GroupBox gbSimulazione;
    ui::SpinEdit seQtaImpilabile;
    ui::Label lbNumeroContenitori; // the caption of leNumeroContenitori
    ui::Edit leNumeroContenitori;

    ui::Button bbCalcoliPallet, bbOK, bbCancel, bbClose, BitBtn1;

private:
    // The controls that "Si" enables and "No" disables.
    std::vector<ui::Control*> ControlliPallet();
    analysis::TMainForm& Main() const;
    TfDislocazione& Dislocazione() const;
    // Shows the dislocation window for an association kind.
    void ChiediDislocazione(TipoAssociazione kind);
    // The "Matrice" warning: an association asked with no pallet shown.
    bool PalletMostrato();
    // The vehicle and the chosen pallet as another program may have written them: a value
    // the stowage cannot count with is shown, naming catalogue, record and field, and stops
    // the command before anything is calculated or written.
    bool StoredValuesSound();
    void ScriviRecordStivaggio();
    void SeguiDisegno();

    ui::Observers disegno_;
    // The units of an association on a base as the count lays them: the grid, or with
    // `satura` the best pattern's placements. None where the association is not made or the
    // pattern cannot be had (never throws: paint events get here).
    std::optional<drawings::Disposizione> Piano(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                                std::int32_t o2, std::int32_t lunghezza,
                                                std::int32_t larghezza, bool satura) const;
    // The count of an association, k floors: the grid's, or the pattern's when saturated.
    std::int32_t Conta(std::int32_t p1, std::int32_t p2, std::int32_t o1, std::int32_t o2,
                       std::int32_t k, bool satura);

    // Sets a spin's maximum and keeps its value within it: a value above the new maximum is
    // brought to it (its change handling runs, the counts follow) and the user is told, once,
    // naming the control by its caption.
    void ImpostaMassimo(ui::SpinEdit& spin, std::int32_t massimo, const char* nome);

    bool azzeramento_ = false; // the reset is clearing the loaded pallet's height
    bool adeguamento_ = false; // the program is bringing the stack within a new maximum
};

} // namespace velcaro::stowage
