#include "catalogues/Windows.h"

#include "platform/ui/Application.h"

namespace velcaro::catalogues {

TfFiltraggioRicerche& FilterWindow::Create(const data::Session& s) {
    return s.app.Create<TfFiltraggioRicerche>(s.dm);
}

} // namespace velcaro::catalogues
