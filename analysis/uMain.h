#pragma once
// The main window: the container, the piece, the separators, the vehicle and the results
// of one packing analysis, and the commands that run on them.
#include "analysis/Calculation.h"
#include "data/ReportRecords.h"
#include "data/uModuloDati.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace velcaro::analysis {

class TMainForm : public ui::Form {
public:
    TMainForm(ui::Application& app, data::TdmModuloDati& dm, data::AnalysisState& state);
    ~TMainForm() override;

    // Events.
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void cbCategorieContenitoriChange();
    void cbNormalizzatoCloseUp();
    void mePesoManufattoExit(ui::MaskEdit& leaving);
    void rgTramezziClick();
    void cbOndeSeparatoriChange();
    void DBlcbTipoCloseUp();
    void cbMezzoCloseUp();
    void bbCalcoliClick();
    void bbCancelClick();
    void bbStampaClick();
    // The folder the export's save dialog proposes; empty: EXCEL\ of the data folder. The
    // user's choice of another folder becomes the proposal and is handed to
    // OnExportDirChosen (the installed program keeps it in the user's configuration).
    std::string ExportDir;
    std::function<void(const std::string& dir)> OnExportDirChosen;
    void sbMezzo_Click();
    void bbHelpClick();
    void bbSplashClick();
    void bbCloseClick();
    // The catalogue windows; once one closes, the lists offer the catalogue as it now is.
    void sbContenitoriClick();
    void sbTabellaPalletClick();
    void sbSeparatoriClick();
    void sbAutomezziClick();

    // The error summary (false) or the "Procedere con il Calcolo?" question (true: returns
    // whether the user answered Yes). Also used by the stowage and dislocation windows.
    bool ConfermaDati(bool confirm);

    data::TdmModuloDati& dm;
    data::AnalysisState& state;

    // Group "CONTENITORE".
    ui::GroupBox gbGenerale;
    ui::Image iImage;
    ui::GroupBox gbFamiglia;
    ui::ComboBox cbCategorieContenitori;
    ui::Button sbContenitori;
    ui::GroupBox gbNormalizzato;
    ui::DBLookupComboBox cbNormalizzato;
    ui::GroupBox gbDimensioni;
    ui::Edit eLarghezzaUtile, eLunghezzaUtile, eAltezzaUtile;
    ui::Edit eLarghezzaEsterna, eLunghezzaEsterna, eAltezzaEsterna;
    ui::Edit eTara, ePortataMassima;
    ui::Image iSemaforoMain;

    // Group "PEZZO da IMBALLARE".
    ui::GroupBox gbAnalisiPezzo;
    ui::GroupBox gbDimensioniPezzo;
    ui::MaskEdit mePesoManufatto, meLarghezzaManufatto, meLunghezzaManufatto, meAltezzaManufatto;
    ui::GroupBox gbCompenetrazione;
    ui::MaskEdit meLarghezzaCompenetra, meLunghezzaCompenetra, meAltezzaCompenetra;

    // Group "IMBALLO".
    ui::GroupBox gbDatiImballo;
    ui::Edit eCarico, ePesoLordo, ePesoNetto;
    ui::Gauge gSaturazione;
    ui::Edit eSpazioAvanzatoA, eSpazioAvanzatoB, eSpazioAvanzatoH, ePezziSaturiH;

    // Group "MEZZO di TRASPORTO".
    ui::GroupBox gbMezzoTrasporto;
    ui::DBLookupComboBox cbMezzo;
    ui::Button sbAutomezzi, sbTabellaPallet;
    ui::Edit eLunghezzaMezzo, eLarghezzaMezzo, eAltezzaMezzo;
    ui::Edit eNumeroContenitori, eQuantitaStivabile, ePesoCarico, eVolumeCarico;
    ui::Gauge gSaturazioneMezzo;
    ui::Button sbMezzo;

    // Group "TRAMEZZI".
    ui::GroupBox gbTramezzi;
    ui::RadioGroup rgTramezzi;
    ui::CheckBox cbFondo, cbTesta;
    ui::ComboBox cbOndeSeparatori;
    ui::DBLookupComboBox DBlcbTipo;
    ui::DBEdit dbeSpessoreSeparatore, dbePesoSeparatore;
    ui::Edit eNumeroTramezzi;
    ui::Button sbSeparatori, sbEditor;
    ui::Label lbOndeSeparatori, lbSpessoreSeparatori, lbPesoSeparatore, lbNumeroTramezzi,
        lbTipoSeparatori;

    // Group "DATI RIEPILOGATIVI".
    ui::GroupBox GroupBox1;
    ui::Edit ePezziPiano, eNumeroPiani, eTotalePezzi;
    ui::Edit eContenitoriPallet, ePalletMezzo, eTotalePezziPallet;

    // Buttons along the bottom.
    ui::Button bbClose, bbStampa, bbCancel, bbCalcoli, bbHelp, bbSplash;

private:
    std::vector<ui::MaskEdit*> PieceEdits(); // weight, width, length, height, cW, cL, cT
    // Empties the two result tables and appends the six solutions and their layer counts.
    void WriteSolutions(const std::array<RigaSoluzione, kNumeroSoluzioni>& rows);
    void ShowModalIfThere(ui::Form* form);
    // The steps of "Calcola".
    // What is wrong with the chosen container's numbers in the catalogue; "" when nothing.
    std::string CatalogueValueFault();
    bool DatiCalcoloAccettati(std::int32_t& spessore);
    Pezzo PezzoDaCalcolare();
    Contenitore ContenitoreScelto();
    void ScriviSoluzioni(const std::array<RigaSoluzione, kNumeroSoluzioni>& rows);
    void ScriviRecordCalcolo();
    // After a catalogue has been edited: the lists re-read their range, and a chosen model,
    // separator or vehicle is found again by its record number (a renamed one keeps its
    // place, its figures are read again; one no longer there is no longer chosen).
    void ContenitoriCambiati();
    void SeparatoriCambiati();
    void AutomezziCambiati();

    // The records chosen in the three lists, by record number, and the family the model was
    // chosen in.
    std::int64_t contenitoreScelto_ = 0;
    std::string famigliaContenitoreScelto_;
    std::int64_t separatoreScelto_ = 0;
    std::int64_t mezzoScelto_ = 0;
};

// The masked edits' mask and the text of an edit that holds no entry.
inline constexpr const char* kPieceMask = "!99999;1;_";
inline constexpr const char* kEmptyPieceText = "0    ";

} // namespace velcaro::analysis
