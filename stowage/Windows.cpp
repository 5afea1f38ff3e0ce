#include "stowage/Windows.h"

#include "platform/ui/Application.h"
#include "stowage/uCostoTrasporto.h"

namespace velcaro::stowage {

TfCostoTrasporto& TransportCostWindow::Create(const data::Session& s)
{
    auto& form = s.app.Create<TfCostoTrasporto>(s.state);
    s.app.Dispatch([&] { form.FormCreate(); });
    return form;
}

} // namespace velcaro::stowage
