#pragma once
// The stowage folder's windows as the start-up creates them (Create, no toolkit) and as the
// Qt program shows them (MakeView, in velcaro_stowage_views).
#include "data/Session.h"
#include "stowage/uCostoTrasporto.h"

#include <memory>

namespace velcaro::qt {
class QtHost;
struct AnyView;
} // namespace velcaro::qt

namespace velcaro::stowage {

struct TransportCostWindow {
    using Form = TfCostoTrasporto;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

} // namespace velcaro::stowage
