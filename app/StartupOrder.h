#pragma once
// Every window of the program, in the order the start-up creates them. A window is added
// here and nowhere else: its folder gives a descriptor with the form class (Form), how the
// form is made (Create) and how the Qt program shows it (MakeView).
#include "analysis/Windows.h"
#include "catalogues/Windows.h"
#include "editor/Windows.h"
#include "quantities/Windows.h"
#include "report/Windows.h"
#include "stowage/Windows.h"

namespace velcaro::app {

template <class... Windows> struct WindowList {};

using StartupOrder =
    WindowList<analysis::MainWindow, catalogues::VehiclesWindow, catalogues::SeparatorsWindow,
               quantities::QuantityWindow, stowage::StowageWindow, analysis::AboutWindow,
               catalogues::ContainersWindow, catalogues::PalletsWindow, stowage::DislocationWindow,
               catalogues::FilterWindow, report::ProgressWindow, stowage::TransportCostWindow,
               editor::EditorWindow, quantities::LastLayerWindow>;

// Calls fn.template operator()<W>() for each window W, in order.
template <class... Windows, class Fn> void ForEachWindow(WindowList<Windows...>, Fn&& fn) {
    (fn.template operator()<Windows>(), ...);
}

} // namespace velcaro::app
