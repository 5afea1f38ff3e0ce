#pragma once
// The catalogue windows and the filter window as the start-up creates them (Create, no
// toolkit) and as the Qt program shows them (MakeView, in velcaro_catalogues_views).
#include "catalogues/uFiltraggioRicerche.h"
#include "catalogues/uTabelle.h"
#include "data/WindowDescriptor.h"
#include "platform/ui/Application.h"

namespace velcaro::catalogues {

// The one view of the catalogue pattern: the layout's fields laid into the shared .ui.
std::unique_ptr<qt::AnyView> MakeCatalogueView(CatalogueWindow& form, qt::QtHost& host);

template <class F> struct CatalogueWindowOf {
    using Form = F;
    static Form& Create(const data::Session& s) { return s.app.template Create<F>(s.dm); }
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host) {
        return MakeCatalogueView(form, host);
    }
};

using VehiclesWindow = CatalogueWindowOf<TfAutomezzi>;
using SeparatorsWindow = CatalogueWindowOf<TfTabellaSeparatori>;
using ContainersWindow = CatalogueWindowOf<TfTabellaContenitori>;
using PalletsWindow = CatalogueWindowOf<TfTabellaPallet>;

struct FilterWindow {
    using Form = TfFiltraggioRicerche;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

} // namespace velcaro::catalogues
