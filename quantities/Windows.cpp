#include "quantities/Windows.h"

#include "analysis/uMain.h"
#include "platform/ui/Application.h"
#include "quantities/uCalcoli.h"
#include "quantities/uUltimoStrato.h"

namespace velcaro::quantities {

TfCalcoli& QuantityWindow::Create(const data::Session& s) {
    // The quantity window writes its choice into the main window's boxes.
    auto& form = s.app.Create<TfCalcoli>(s.dm, s.state, s.app.Get<analysis::TMainForm>());
    s.app.Dispatch([&] { form.FormCreate(); });
    return form;
}

// No creation handler: the quantity window fills it each time it is shown.
TfUltimoStrato& LastLayerWindow::Create(const data::Session& s) {
    return s.app.Create<TfUltimoStrato>();
}

} // namespace velcaro::quantities
