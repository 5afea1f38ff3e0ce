#pragma once
// What every window of the program is made with: the application that owns it, the data
// module and the state of the analysis under way. The start-up hands it to each window's
// Create; a window finds the other windows through the application, by their class.
namespace velcaro::ui {
class Application;
}

namespace velcaro::data {

class TdmModuloDati;
struct AnalysisState;

struct Session {
    ui::Application& app;
    TdmModuloDati& dm;
    AnalysisState& state;
};

} // namespace velcaro::data
