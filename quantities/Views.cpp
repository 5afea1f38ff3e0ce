// The Qt views of the quantity window and of the last-layer window.
#include "drawings/qt/Panel.h"
#include "platform/qt/Dress.h"
#include "platform/qt/View.h"
#include "quantities/SolutionDrawing.h"
#include "quantities/Windows.h"
#include "quantities/uCalcoli.h"
#include "quantities/uUltimoStrato.h"

#include "ui_uCalcoli.h"
#include "ui_uUltimoStrato.h"

#include <QButtonGroup>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

namespace velcaro::quantities {

namespace {
// The grid columns that show a figure after void filling are yellow, like every other box of
// the quantity window that does.
class YellowColumn : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = QColor(255, 255, 0);
    }
};

struct QuantityView : qt::View<Ui::fCalcoli, QDialog> {
    std::unique_ptr<qt::Observation> disegno;
};

// The window's width without and with the drawing panel (uCalcoli.ui).
constexpr int kLarghezzaSenzaDisegno = 860;
constexpr int kLarghezzaConDisegno = 1264;
constexpr int kAltezza = 552;
constexpr int kAltezzaBarraStato = 24;
// The drawing panel's width in the layout.
constexpr int kLarghezzaPannello = 404;

// The drawing panel's title, its two side-view buttons and the drawing, as wide as the panel
// is: on one row when the panel is as wide as the layout has it, the buttons on a row of their
// own below the title when a small screen narrowed it.
void DisponiPannello(Ui::fCalcoli& ui) {
    const int w = ui.pnDisegno->width();
    const int h = ui.pnDisegno->height();
    const int bottone = ui.tbFiancoA->width();
    const bool unaRiga = w >= kLarghezzaPannello;
    ui.LabelDisegno->setGeometry(8, 6, unaRiga ? w - 2 * bottone - 26 : w - 16, 24);
    const int yBottoni = unaRiga ? 6 : 36;
    const int xA = unaRiga ? w - 2 * bottone - 12 : 8;
    ui.tbFiancoA->move(xA, yBottoni);
    ui.tbFiancoB->move(xA + bottone + 4, yBottoni);
    const int yDisegno = yBottoni + 30;
    ui.pbDisegno->setGeometry(4, yDisegno, w - 8, h - yDisegno - 4);
}

// The plan of the row under the cursor and the side view the panel's buttons choose, at one
// scale; the figures painted are noted on the panel for the scenario runner.
void DressDrawingPanel(TfCalcoli& form, Ui::fCalcoli& ui, QDialog& w, QuantityView& view) {
    drawings::qt::PannelloDisegni* panel = ui.pbDisegno;
    panel->ImpostaMessaggio(QStringLiteral("Nessuna soluzione da disegnare"));
    auto* fianco = new QButtonGroup(&w);
    fianco->setExclusive(true);
    fianco->addButton(ui.tbFiancoA);
    fianco->addButton(ui.tbFiancoB);
    QToolButton* lungoB = ui.tbFiancoB;
    panel->ImpostaFonte([&form, panel, lungoB]() -> std::vector<drawings::Vista> {
        const auto d = form.DisegnoCorrente();
        if (!d) {
            panel->Figure({});
            return {};
        }
        panel->Figure(FigureDisegno(*d));
        return {drawings::PiantaContenitore(*d), lungoB->isChecked()
                                                     ? drawings::FiancoContenitoreB(*d)
                                                     : drawings::FiancoContenitoreA(*d)};
    });
    QObject::connect(fianco, &QButtonGroup::buttonToggled, panel, [panel] { panel->update(); });
    view.disegno =
        std::make_unique<qt::Observation>([&form](int id) { form.UnobserveDisegno(id); },
                                          form.ObserveDisegno([panel] { panel->update(); }));

    // The panel can be hidden: the window is then as wide as its controls need, and the
    // status bar as wide as the window.
    drawings::qt::PannelloNascondibile(w, *ui.tbDisegno, *ui.pnDisegno, kLarghezzaSenzaDisegno,
                                       kLarghezzaConDisegno, [&ui](int larghezza) {
                                           ui.sbCalcoli->setGeometry(0,
                                                                     kAltezza - kAltezzaBarraStato,
                                                                     larghezza, kAltezzaBarraStato);
                                           DisponiPannello(ui);
                                       });
}
} // namespace

std::unique_ptr<qt::AnyView> QuantityWindow::MakeView(TfCalcoli& form, qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::fCalcoli, QDialog, QuantityView>(form, host);
    Ui::fCalcoli& ui = view->ui;
    QDialog& w = *view->window;
    qt::WhiteOnGreen(form.eTotaleFull, ui.eTotaleFull);
    qt::WhiteOnGreen(form.eQtaContenitore, ui.eQtaContenitore);
    qt::DialogCaptionButtons(w);
    const std::pair<QToolButton*, QStyle::StandardPixmap> tools[] = {
        {ui.tbCalcolatrice, QStyle::SP_DialogApplyButton},
        {ui.tbStop, QStyle::SP_DialogCancelButton},
        {ui.ToolButton4, QStyle::SP_DialogHelpButton}};
    for (const auto& [button, icon] : tools) {
        button->setIcon(w.style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    ui.DBGrid1->verticalHeader()->hide();
    ui.DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    ui.DBGrid1->horizontalHeader()->setHighlightSections(false);
    auto* yellow = new YellowColumn(ui.DBGrid1);
    ui.DBGrid1->setItemDelegateForColumn(8, yellow);  // QuantitaSatura
    ui.DBGrid1->setItemDelegateForColumn(13, yellow); // CaricoSaturo
    // The layer counts change with the arrows only.
    for (QSpinBox* spin : {ui.seModificaStrati, ui.seUltimoStrato})
        if (auto* text = spin->findChild<QLineEdit*>())
            text->setReadOnly(true);
    // The second panel of the status bar sits on the right.
    const auto panels = ui.sbCalcoli->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    if (!panels.isEmpty()) {
        panels.back()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panels.back()->setContentsMargins(0, 0, 12, 0); // clear of the window's edge
    }
    DressDrawingPanel(form, ui, w, *view);
    return view;
}

std::unique_ptr<qt::AnyView> LastLayerWindow::MakeView(TfUltimoStrato& form, qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::fUltimoStrato, QDialog>(form, host);
    qt::DialogCaptionButtons(*view->window);
    qt::WhiteOnGreen(form.lePortata, view->ui.lePortata);
    return view;
}

} // namespace velcaro::quantities
