#include "report/Windows.h"

#include "platform/ui/Application.h"
#include "report/Progform.h"
#include "report/uFunction_Procedure.h"

namespace velcaro::report {

TProgress& ProgressWindow::Create(const data::Session& s) {
    auto& form = s.app.Create<TProgress>();
    s.app.Dispatch([&] { form.FormCreate(); });
    form.Export = std::make_unique<ExcelExport>(s.app, s.state, form);
    return form;
}

} // namespace velcaro::report
