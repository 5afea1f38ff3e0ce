#pragma once
// The stowage folder's windows as the start-up creates them (Create, no toolkit) and as the
// Qt program shows them (MakeView, in velcaro_stowage_views).
#include "data/WindowDescriptor.h"
#include "stowage/uCostoTrasporto.h"
#include "stowage/uDislocazione.h"
#include "stowage/uStivaggio.h"

namespace velcaro::stowage {

struct StowageWindow {
    using Form = TfStivaggio;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

struct DislocationWindow {
    using Form = TfDislocazione;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

struct TransportCostWindow {
    using Form = TfCostoTrasporto;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

} // namespace velcaro::stowage
