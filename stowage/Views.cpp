// The Qt views of the stowage folder's windows.
#include "drawings/qt/Panel.h"
#include "platform/qt/Dress.h"
#include "platform/qt/View.h"
#include "stowage/PatternDrawing.h"
#include "stowage/StowageDrawing.h"
#include "stowage/Windows.h"
#include "stowage/uCostoTrasporto.h"
#include "stowage/uDislocazione.h"
#include "stowage/uStivaggio.h"

#include "ui_uCostoTrasporto.h"
#include "ui_uDislocazione.h"
#include "ui_uStivaggio.h"

#include <QDialog>
#include <QLabel>
#include <QToolButton>

#include <functional>

namespace velcaro::stowage {

namespace {

// A view that keeps its form's drawing observed while it lives.
template <class UiClass> struct DrawingView : qt::View<UiClass, QDialog> {
    std::unique_ptr<qt::Observation> disegno;
};

template <class Form, class View>
void FollowDrawing(Form& form, View& view, std::function<void()> repaint) {
    view.disegno = std::make_unique<qt::Observation>([&form](int id) { form.UnobserveDisegno(id); },
                                                     form.ObserveDisegno(std::move(repaint)));
}

// In the stowage window the boxes show the counts: the drawings keep their titles and
// dimensions, in a smaller type that leaves the half-width panels their titles whole.
drawings::qt::Stile SenzaDidascalia() {
    drawings::qt::Stile s;
    s.didascalia = false;
    s.pixelTesto = 10;
    return s;
}

// The window's widths without and with its drawing panel (uStivaggio.ui).
constexpr int kStivaggioSenzaDisegno = 760;
constexpr int kStivaggioConDisegno = 1240;

// The loaded pallet in plan and from the side, the loaded vehicle in plan and from the side,
// as the stowage window's figures stand; the figures painted noted for the scenario runner.
void DressStowageDrawings(TfStivaggio& form, Ui::fStivaggio& ui, QDialog& w,
                          DrawingView<Ui::fStivaggio>& view) {
    drawings::qt::PannelloDisegni* pianta = ui.pbPalletPianta;
    drawings::qt::PannelloDisegni* fianco = ui.pbPalletFianco;
    drawings::qt::PannelloDisegni* mezzo = ui.pbMezzo;
    for (auto* p : {pianta, fianco, mezzo})
        p->ImpostaStile(SenzaDidascalia());
    const QString senzaPallet =
        QStringLiteral("Il pallet appare qui con \"Si\", scelto il pallet e associati gli imballi "
                       "(IMBALLO -> PALLET).");
    pianta->ImpostaMessaggio(senzaPallet);
    fianco->ImpostaMessaggio({}); // said once, beside it
    mezzo->ImpostaMessaggio(QStringLiteral(
        "Il mezzo appare qui associate le unità al mezzo (PALLET -> MEZZO, oppure CALCOLA "
        "senza pallet)."));
    pianta->ImpostaFonte([&form, pianta]() -> std::vector<drawings::Vista> {
        const auto d = form.DisegnoPallet();
        pianta->Figure(d ? FigurePallet(*d, "pallet.") : FigureNominate{});
        if (!d)
            return {};
        return {drawings::PiantaPallet(*d)};
    });
    fianco->ImpostaFonte([&form]() -> std::vector<drawings::Vista> {
        const auto d = form.DisegnoPallet();
        if (!d)
            return {};
        return {drawings::FiancoPallet(*d)};
    });
    mezzo->ImpostaFonte([&form, mezzo]() -> std::vector<drawings::Vista> {
        const auto d = form.DisegnoMezzo();
        mezzo->Figure(d ? FigureMezzo(*d, "mezzo.") : FigureNominate{});
        if (!d)
            return {};
        return {drawings::PiantaMezzo(*d), drawings::FiancoMezzo(*d)};
    });
    FollowDrawing(form, view, [pianta, fianco, mezzo] {
        pianta->update();
        fianco->update();
        mezzo->update();
    });
    drawings::qt::PannelloNascondibile(
        w, *ui.tbDisegno, *ui.pnDisegno, kStivaggioSenzaDisegno, kStivaggioConDisegno, [&ui](int) {
            // The pallet's two views side by side above the
            // vehicle, as wide as the panel is.
            const int larga = ui.pnDisegno->width() - 8;
            const int mezza = (larga - 4) / 2;
            ui.pbPalletPianta->setGeometry(4, 4, mezza, 246);
            ui.pbPalletFianco->setGeometry(8 + mezza, 4, larga - 4 - mezza, 246);
            ui.pbMezzo->setGeometry(4, 252, larga, 246);
        });
}

// The arrangement the lists choose, on the pallet or on the vehicle floor, before OK.
void DressDislocationDrawing(TfDislocazione& form, Ui::fDislocazione& ui,
                             DrawingView<Ui::fDislocazione>& view) {
    drawings::qt::PannelloDisegni* panel = ui.pbDisegno;
    panel->ImpostaMessaggio(
        QStringLiteral("La disposizione appare qui scelti i due lati, uno per riga."));
    panel->ImpostaFonte([&form, panel]() -> std::vector<drawings::Vista> {
        panel->Figure(form.DrawingFigures());
        if (const auto p = form.DisegnoPallet())
            return {drawings::PiantaPallet(*p)};
        if (const auto m = form.DisegnoMezzo())
            return {drawings::PiantaMezzo(*m)};
        return {};
    });
    FollowDrawing(form, view, [panel] { panel->update(); });
}

void CaptionsFollowTheirBoxes(const ui::Form& form, QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QWidget* box = label->buddy();
        // A label that is a control of its own is enabled by the window's logic.
        if (box && !form.FindControl(label->objectName().toStdString()))
            qt::CaptionFollowsBox(*label, *box);
    }
}

// The dislocation window keeps the observation of its pattern panel for as long as it lives.
struct DislocationView : DrawingView<Ui::fDislocazione> {
    std::unique_ptr<qt::Observation> pattern;
};

} // namespace

std::unique_ptr<qt::AnyView> StowageWindow::MakeView(TfStivaggio& form, qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::fStivaggio, QDialog, DrawingView<Ui::fStivaggio>>(form, host);
    qt::DialogCaptionButtons(*view->window);
    CaptionsFollowTheirBoxes(form, *view->window);
    DressStowageDrawings(form, view->ui, *view->window, *view);
    return view;
}

std::unique_ptr<qt::AnyView> DislocationWindow::MakeView(TfDislocazione& form, qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::fDislocazione, QDialog, DislocationView>(form, host);
    qt::DialogCaptionButtons(*view->window);
    DressDislocationDrawing(form, view->ui, *view);
    view->pattern =
        FollowPattern(form, *view->ui.pbSchema, *view->ui.gbSaturazione, *view->ui.pnDisegno);
    return view;
}

std::unique_ptr<qt::AnyView> TransportCostWindow::MakeView(TfCostoTrasporto& form,
                                                           qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::fCostoTrasporto, QDialog>(form, host);
    qt::DialogCaptionButtons(*view->window);
    return view;
}

} // namespace velcaro::stowage
