// The Qt views of the stowage folder's windows.
#include "platform/qt/Dress.h"
#include "platform/qt/View.h"
#include "stowage/PatternDrawing.h"
#include "stowage/Windows.h"
#include "stowage/uCostoTrasporto.h"
#include "stowage/uDislocazione.h"
#include "stowage/uStivaggio.h"

#include "ui_uCostoTrasporto.h"
#include "ui_uDislocazione.h"
#include "ui_uStivaggio.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>

namespace velcaro::stowage {

namespace {

// A caption label of the layout (no control of its own) is enabled and disabled with the box
// it names, as a labelled edit's caption is.
class CaptionFollowsBox : public QObject {
public:
    CaptionFollowsBox(QLabel* caption, QWidget* box) : QObject(caption), caption_(caption)
    {
        caption_->setEnabled(box->isEnabled());
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            caption_->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }

private:
    QLabel* caption_;
};

void CaptionsFollowTheirBoxes(const ui::Form& form, QWidget& window)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QWidget* box = label->buddy();
        // A label that is a control of its own is enabled by the window's logic.
        if (box && !form.FindControl(label->objectName().toStdString()))
            new CaptionFollowsBox(label, box);
    }
}

// The dislocation window keeps the observation of its pattern panel for as long as it lives.
struct DislocationView : qt::View<Ui::fDislocazione, QDialog> {
    std::unique_ptr<qt::Observation> pattern;
};

} // namespace

std::unique_ptr<qt::AnyView> StowageWindow::MakeView(TfStivaggio& form, qt::QtHost& host)
{
    auto view = qt::LoadAndBind<Ui::fStivaggio, QDialog>(form, host);
    qt::DialogCaptionButtons(*view->window);
    CaptionsFollowTheirBoxes(form, *view->window);
    qt::CentreOnScreen(*view->window);
    return view;
}

std::unique_ptr<qt::AnyView> DislocationWindow::MakeView(TfDislocazione& form, qt::QtHost& host)
{
    auto view = qt::LoadAndBind<Ui::fDislocazione, QDialog, DislocationView>(form, host);
    qt::DialogCaptionButtons(*view->window);
    view->pattern =
        FollowPattern(form, *view->ui.pbSchema, *view->ui.gbSaturazione, *view->window);
    qt::CentreOnScreen(*view->window);
    return view;
}

std::unique_ptr<qt::AnyView> TransportCostWindow::MakeView(TfCostoTrasporto& form, qt::QtHost& host)
{
    auto view = qt::LoadAndBind<Ui::fCostoTrasporto, QDialog>(form, host);
    qt::DialogCaptionButtons(*view->window);
    qt::CentreOnScreen(*view->window);
    return view;
}

} // namespace velcaro::stowage
