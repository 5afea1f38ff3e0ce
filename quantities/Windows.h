#pragma once
// The quantity window and the last-layer window as the start-up creates them (Create, no
// toolkit) and as the Qt program shows them (MakeView, in velcaro_quantities_views).
#include "data/WindowDescriptor.h"
#include "quantities/uCalcoli.h"
#include "quantities/uUltimoStrato.h"

namespace velcaro::quantities {

struct QuantityWindow {
    using Form = TfCalcoli;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

struct LastLayerWindow {
    using Form = TfUltimoStrato;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

} // namespace velcaro::quantities
