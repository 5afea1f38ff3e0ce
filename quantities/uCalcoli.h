#pragma once
// The quantity window: the six orientation solutions of the last calculation, the figures of
// the solution under the cursor (quantity, load, net weight with the payload light, space
// left over in plan and in height), the tools that change a solution (layers, void filling,
// top layers of another orientation) and the import of the chosen solution into the main
// window and the report record of the piece.
//
// The window also carries the handlers of the results cursor (calculated fields, scroll,
// post, state): they fill this window's boxes and the last-layer window's, so they live
// with the boxes. They are hooked onto the data module's cursor by FormCreate and unhooked
// by the destructor, because the cursor outlives the window.
//
// Ownership: the Application owns the window; the data module, the report state, the main
// window and the last-layer window are only referred to and outlive every use made here.
#include "data/ReportRecords.h"
#include "data/uModuloDati.h"
#include "drawings/Container.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"
#include "quantities/SolutionArithmetic.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace velcaro::analysis {
class TMainForm;
}

namespace velcaro::quantities {

class TfUltimoStrato;

class TfCalcoli : public ui::Form {
public:
    TfCalcoli(ui::Application& app, data::TdmModuloDati& dm, data::AnalysisState& state,
              analysis::TMainForm& mainForm);
    ~TfCalcoli() override;

    void FormCreate();

    // The results cursor.
    void tbCalcoliCalcFields(store::Table& dataSet);
    void tbCalcoliBeforeScroll(store::Table& dataSet);
    void tbCalcoliAfterScroll(store::Table& dataSet);
    void tbCalcoliBeforePost(store::Table& dataSet);
    void dsCalcoliStateChange(store::DataSource& source);

    // The window.
    void FormActivate();
    void dbnCalcoliClick(ui::NavButton button);
    void bbOKClick();
    void bbCancelClick();
    void bbCloseClick();
    void ToolButton4Click();

    // Layers, void filling, top layers.
    void seModificaStratiChange();
    void bbScriviStratiClick();
    void bbRiempiVuotiClick();
    void bbEliminaRiempimentoClick();
    void cbUltimoStratoDropDown();
    void cbUltimoStratoChange();
    void seUltimoStratoChange();
    void cbAggiungereStratoClick();

    // The last-layer window, which this window fills; none in a build without it.
    TfUltimoStrato* UltimoStrato() const;

    // What the drawing panel shows: the container of the row under the cursor as the boxes
    // describe it now: the layers of seModificaStrati while it changes, the strip when the
    // row is filled or while the window proposes one, the top layers of the chosen line as
    // soon as eQtaVuotoH counts them. None without a row, or when a figure it needs does not
    // convert (the panel then says so). Never throws: a paint event calls it.
    std::optional<drawings::DatiContenitore> DisegnoCorrente() const;
    // Runs cb after every change that may change DisegnoCorrente (controls, cursor).
    int ObserveDisegno(std::function<void()> cb);
    void UnobserveDisegno(int id);
    std::vector<std::pair<std::string, std::string>> DrawingFigures() const override;

    // Indexed by solution ID, 1 to 6 (element 0 unused).
    std::array<std::int32_t, 7> StratiMassimi{};
    std::array<std::int32_t, 7> PezziPerStrato{};
    // Height taken by the top layers of the chosen orientation, mm.
    std::int32_t SpazioUltimiStrati = 0;

    data::TdmModuloDati& dm;
    data::AnalysisState& state;
    analysis::TMainForm& MainForm;

    // Solutions grid and tool bar.
    ui::DBGrid DBGrid1;
    ui::DBNavigator dbnCalcoli;
    ui::Button tbCalcolatrice, tbStop, ToolButton4, bbClose;

    // "Modifica N° Strati..."
    ui::GroupBox gbModificaStrati;
    ui::SpinEdit seModificaStrati;
    ui::Edit leQuantita, leKilogrammi;
    ui::Button bbScriviStrati;

    // "Peso netto [Kg]"
    ui::GroupBox gbPesoNetto;
    ui::Image iSemaforoCalcoli;
    ui::Edit ePesoNetto, ePesoNettoSaturo;

    // "Spazio Avanzato in Pianta"
    ui::GroupBox gbSpazioPianta;
    ui::DBEdit dbeVuotoContenitoreA, dbeVuotoPezzoA;
    ui::Edit leSpazioAvanzatoA, eQtaVuotoA, pSpazioAvanzatoASaturo;
    ui::DBEdit dbeVuotoContenitoreB, dbeVuotoPezzoB;
    ui::Edit leSpazioAvanzatoB, eQtaVuotoB, pSpazioAvanzatoBSaturo;
    ui::Edit eQtaVuotoTOTALE, eTotaleFull, eQtaContenitore;
    ui::Button bbRiempiVuoti, bbEliminaRiempimento;

    // "Spazio avanzato in Altezza"
    ui::GroupBox gbSpazioAltezza;
    ui::DBEdit DBEdit5;
    ui::Edit leSpazioAvanzatoH;
    ui::ComboBox cbUltimoStrato;
    ui::SpinEdit seUltimoStrato;
    ui::Edit eQtaVuotoH;
    ui::CheckBox cbAggiungereStrato;

    ui::StatusBar sbCalcoli;

private:
    // The steps of OK.
    void ImportaNellaFinestraPrincipale();
    void ScriviRecordComponente();
    // The main window's inputs, converted when a handler reads them.
    ImpostazioniTramezzi Tramezzi() const;
    std::int32_t PesoPezzo() const;  // g
    std::int32_t Grammatura() const; // g/m², 0 without separators
    std::int32_t Spessore() const;   // mm, 0 without separators
    std::string Portata() const;     // the payload text as shown

    // The row as stored and the figures it gives.
    ContiRiga ContiDellaRiga() const;
    PesoNetto PesoRigaScritta() const; // net weight of its layers, without the filling
    void MostraRiga();
    void RicalcolaUltimiStrati();
    void MostraUltimoStrato(bool mostra);

    bool Attiva() const;   // the quantity window has the user's attention
    bool Riempita() const; // the current row has been filled
    std::int32_t Campo(store::Field* f) const { return f->AsInteger(); }

    struct Spazi {
        std::int32_t a = 0, b = 0, h = 0;
    };
    Spazi SpaziAvanzati(std::int32_t strati) const;
    void MostraSpazi(const Spazi& s);
    void ImpostaModificaStrati();
    PesoNetto PesoRiga(std::int32_t extra, std::int32_t strati, ModoPeso modo) const;
    void MostraSemaforo(PesoNetto peso);
    void AzzeraRiempimento();
    void MostraRiempimento();
    void ProponiRiempimento();
    void RipristinaFiguraFinestraUltimoStrato(bool ancheCarico);
    std::int32_t LineaScelta() const; // the solution ID on the chosen line, 0 for none
    // The drawing of the current row with these layers; the top layers of the chosen line
    // when `ultimi` (and a count is set). Conversion errors pass through.
    drawings::DatiContenitore DisegnoRiga(std::int32_t strati, bool proposta, bool ultimi) const;
    std::optional<drawings::EsterneContenitore> Esterne() const;
    void SeguiDisegno();

    // The row of the orientation chosen for the top layers, read while the choice located it.
    std::optional<drawings::RigaSoluzione> rigaUltimiStrati_;
    ui::Observers disegno_;
    int ascoltoCalcoli_ = 0; // on dsCalcoli, which outlives the window
};

} // namespace velcaro::quantities
