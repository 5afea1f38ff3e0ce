// The Qt views of the quantity window and of the last-layer window.
#include "platform/qt/Dress.h"
#include "platform/qt/View.h"
#include "quantities/Windows.h"
#include "quantities/uCalcoli.h"
#include "quantities/uUltimoStrato.h"

#include "ui_uCalcoli.h"
#include "ui_uUltimoStrato.h"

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
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = QColor(255, 255, 0);
    }
};
} // namespace

std::unique_ptr<qt::AnyView> QuantityWindow::MakeView(TfCalcoli& form, qt::QtHost& host)
{
    auto view = qt::LoadAndBind<Ui::fCalcoli, QDialog>(form, host);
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
    qt::CentreOnScreen(w);
    return view;
}

std::unique_ptr<qt::AnyView> LastLayerWindow::MakeView(TfUltimoStrato& form, qt::QtHost& host)
{
    auto view = qt::LoadAndBind<Ui::fUltimoStrato, QDialog>(form, host);
    qt::DialogCaptionButtons(*view->window);
    qt::WhiteOnGreen(form.lePortata, view->ui.lePortata);
    qt::CentreOnScreen(*view->window);
    return view;
}

} // namespace velcaro::quantities
