#pragma once
// The dislocation window "SCELTA della DISLOCAZIONE": which side of a rectangular item (the
// pack: a container or a pallet) runs along which side of its base (the owner: a pallet or
// the vehicle). It serves the stowage window only, for the association its Tag names, and
// keeps the four sizes of the last choice confirmed with OK for the whole run.
//
// ContaDislocazione, the grid count every window uses, is here too: the pure count of
// stowage/StowageArithmetic.h with the program's message for its division error.
//
// Saturation: "Si" in rgSaturaPallet counts the association with the best pattern of the
// pack on the owner, both ways round mixed (stowage/pattern), instead of the grid of the
// sides chosen. The window then shows the pattern in gbSaturazione: its plan (DisegnoSchema,
// painted by the view), its count per floor against the grid's, and whether it is proven
// optimal or the upper bound it was measured against. The choice made at OK stays with what
// it counts: the stowage window's association edits of kinds 1 and 2, and the four stored
// sizes (SaturaUltima), so that every later count of that kind uses the pattern too.
//
// Ownership: the Application owns the window for the whole run; it finds the stowage and
// main windows through the application when it is shown.
#include "drawings/Drawing.h"
#include "drawings/Stowage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "stowage/pattern/Pattern.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velcaro::ui {
class Application;
}
namespace velcaro::analysis {
class TMainForm;
}

namespace velcaro::stowage {

class TfStivaggio;

// (o1 div p1) × (o2 div p2) × k. A pack side of 0 shows the error box "Prima di fare ogni
// simulazione / bisogna lanciare il CALCOLO" and counts 0; a count beyond 32 bits throws
// OverflowError.
std::int32_t ContaDislocazione(ui::Application& app, std::int32_t p1, std::int32_t p2,
                               std::int32_t o1, std::int32_t o2, std::int32_t k);

class TfDislocazione : public ui::Form {
public:
    explicit TfDislocazione(ui::Application& app);

    // Events.
    void FormCreate();
    void FormActivate();
    void bbOkClick();
    void bbCloseClick();
    void BitBtn1Click();
    void rgSaturaPalletClick();
    // Any of the four lists changed: the grid shown against the pattern follows.
    void DimensioniChange();

    // "Si" stands in rgSaturaPallet.
    bool Saturare() const { return rgSaturaPallet.ItemIndex() == 1; }

    // The saturated count of an association, k floors: the best pattern's count per floor
    // times k. A pack side of 0 shows the same error box as ContaDislocazione and counts 0;
    // a count beyond 32 bits throws OverflowError, sizes the solver refuses throw Error.
    // The last patterns solved are kept, so the counts that follow a choice cost nothing.
    std::int32_t ContaSatura(std::int32_t p1, std::int32_t p2, std::int32_t o1, std::int32_t o2,
                             std::int32_t k);

    // The pattern of p1 × p2 on o1 × o2, from the kept ones or solved now (and kept); the
    // stowage window's drawings lay the saturated units with it. Throws as ContaSatura.
    std::optional<pattern::Result> Schema(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                          std::int32_t o2) const;

    // What the pattern panel paints: the plan of the pattern shown in gbSaturazione (the
    // pallet's deck for kind 1, the vehicle floor for kinds 2 and 3, the longer side
    // across); none while no pattern is shown. Never throws: a paint event calls it.
    std::optional<drawings::Vista> DisegnoSchema() const;
    // Runs cb whenever DisegnoSchema may have changed.
    int ObserveSchema(std::function<void()> cb);
    void UnobserveSchema(int id);

    // The arrangement the four lists describe now, before OK: the pack's sides chosen along
    // the owner's sides chosen, on the owner (its two sides are the lists' lines). On a pallet
    // (containers on the pallet) DisegnoPallet, in the vehicle (pallets or containers)
    // DisegnoMezzo, stacked as the stowage window's seQtaImpilabile says. None until both
    // owner sides are chosen, one each. Never throw (paint events call them).
    std::optional<drawings::DatiPallet> DisegnoPallet() const;
    std::optional<drawings::DatiMezzo> DisegnoMezzo() const;
    int ObserveDisegno(std::function<void()> cb);
    void UnobserveDisegno(int id);
    std::vector<std::pair<std::string, std::string>> DrawingFigures() const override;

    // The last choice, mm: the pack's sides along the owner's first and second side. 0 until
    // the first OK; each OK writes as many as its texts allow, in this order.
    std::int32_t FirstDimensionPack = 0;
    std::int32_t SecondDimensionPack = 0;
    std::int32_t FirstDimensionOwner = 0;
    std::int32_t SecondDimensionOwner = 0;
    // Whether the four sizes above are counted with the pattern: "Si" at their OK.
    bool SaturaUltima = false;

    ui::GroupBox GroupBox1;
    ui::Label lPack, lOwner;
    ui::ComboBox cbFirstDimensionPack, cbSecondDimensionPack;
    ui::ComboBox cbFirstDimensionOwner, cbSecondDimensionOwner;
    ui::Image iRightArrow;
    ui::RadioGroup rgSaturaPallet;
    ui::Image iDislocazione;
    ui::Button bbOk, bbClose, BitBtn1;

    // The pattern with "Si": shown only then.
    ui::GroupBox gbSaturazione;
    ui::Label lbSchema;  // "Schema saturato: N per piano", or why there is none
    ui::Label lbGriglia; // "Griglia scelta: N per piano": the sides as the lists stand
    ui::Label lbOttimo;  // "Ottimo dimostrato", or "Limite superiore: N per piano"

private:
    TfStivaggio& Stivaggio() const;
    analysis::TMainForm& Main() const;
    // The parsing of OK: false at the first text that is not a whole number.
    bool LeggiDimensioni();
    // The three checks of OK on the stored sizes; false when any fails (all three run).
    bool DimensioniCongruenti();
    // The arrangement on the owner, and the association kind asked (the stowage window's Tag).
    std::optional<drawings::Disposizione> DisposizioneScelta() const;
    int Associazione() const;

    ui::Observers disegno_;
    // With "Si" the owner's sides need no choice: a list left without one takes the line
    // the other list does not hold (neither chosen: the first line along the first side).
    std::pair<int, int> RigheOwner() const;
    // Selects those lines, as OK reads them.
    void LatiOwnerInOrdine();
    // Fills gbSaturazione for the sizes in the lists, or hides it with "No".
    void MostraSchema();
    void MostraGriglia();

    struct SchemaRisolto {
        std::array<std::int32_t, 4> misure{}; // longer and shorter owner side, pack side
        pattern::Result schema;
    };
    // The last few, newest last: a cache of pure results, filled by const readers too.
    mutable std::vector<SchemaRisolto> risolti_;

    struct SchemaMostrato {
        int tipo = 0;               // the association kind
        std::int32_t lunghezza = 0; // the owner's longer side (x of the placements)
        std::int32_t larghezza = 0; // and its shorter side
        std::int32_t latoLungo = 0; // the pack's longer side
        std::int32_t latoCorto = 0; // and its shorter side
        std::int32_t impilati = 1;  // the stowage window's stack, for the floor's plan
        pattern::Result schema;
    };
    std::optional<SchemaMostrato> mostrato_;
    ui::Observers schemaObservers_;
};

// The picture of the arrow from the pack to the owner, built into the window.
inline constexpr const char* kFrecciaDislocazione = "Images\\FRECCIA.ICO";

} // namespace velcaro::stowage
