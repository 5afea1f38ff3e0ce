#include "stowage/Windows.h"

#include "platform/ui/Application.h"
#include "stowage/uCostoTrasporto.h"
#include "stowage/uDislocazione.h"
#include "stowage/uStivaggio.h"

namespace velcaro::stowage {

// The stowage window starts with its pallet section reset.
TfStivaggio& StowageWindow::Create(const data::Session& s) {
    auto& form = s.app.Create<TfStivaggio>(s.dm, s.state);
    s.app.Dispatch([&] { form.FormCreate(); });
    return form;
}

TfDislocazione& DislocationWindow::Create(const data::Session& s) {
    auto& form = s.app.Create<TfDislocazione>();
    s.app.Dispatch([&] { form.FormCreate(); });
    return form;
}

TfCostoTrasporto& TransportCostWindow::Create(const data::Session& s) {
    auto& form = s.app.Create<TfCostoTrasporto>(s.state);
    s.app.Dispatch([&] { form.FormCreate(); });
    return form;
}

} // namespace velcaro::stowage
