#pragma once
// The export's progress window as the start-up creates it (Create, no toolkit; the summary
// export is made with it) and as the Qt program shows it (MakeView, in velcaro_report_views).
#include "data/WindowDescriptor.h"
#include "report/Progform.h"

namespace velcaro::report {

struct ProgressWindow {
    using Form = TProgress;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

} // namespace velcaro::report
