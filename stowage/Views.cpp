// The Qt views of the stowage folder's windows.
#include "platform/qt/Dress.h"
#include "platform/qt/View.h"
#include "stowage/Windows.h"
#include "stowage/uCostoTrasporto.h"

#include "ui_uCostoTrasporto.h"

#include <QDialog>

namespace velcaro::stowage {

std::unique_ptr<qt::AnyView> TransportCostWindow::MakeView(TfCostoTrasporto& form, qt::QtHost& host)
{
    auto view = qt::LoadAndBind<Ui::fCostoTrasporto, QDialog>(form, host);
    qt::DialogCaptionButtons(*view->window);
    qt::CentreOnScreen(*view->window);
    return view;
}

} // namespace velcaro::stowage
