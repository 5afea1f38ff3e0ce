#pragma once
// The dislocation window "SCELTA della DISLOCAZIONE": which side of a rectangular item (the
// pack: a container or a pallet) runs along which side of its base (the owner: a pallet or
// the vehicle). It serves the stowage window only, for the association its Tag names, and
// keeps the four sizes of the last choice confirmed with OK for the whole run.
//
// ContaDislocazione, the grid count every window uses, is here too: the pure count of
// stowage/StowageArithmetic.h with the program's message for its division error.
//
// Ownership: the Application owns the window for the whole run; it finds the stowage and
// main windows through the application when it is shown.
#include "drawings/Stowage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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

    ui::GroupBox GroupBox1;
    ui::Label lPack, lOwner;
    ui::ComboBox cbFirstDimensionPack, cbSecondDimensionPack;
    ui::ComboBox cbFirstDimensionOwner, cbSecondDimensionOwner;
    ui::Image iRightArrow;
    ui::RadioGroup rgSaturaPallet;
    ui::Image iDislocazione;
    ui::Button bbOk, bbClose, BitBtn1;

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
};

// The picture of the arrow from the pack to the owner, built into the window.
inline constexpr const char* kFrecciaDislocazione = "Images\\FRECCIA.ICO";

} // namespace velcaro::stowage
