#pragma once
// Small touches several windows' views share: placing a window, a figure written white on
// green, an observer taken off when its view goes, the usual dialog caption buttons.
#include "platform/ui/Controls.h"

#include <functional>

class QLineEdit;
class QWidget;

namespace velcaro::qt {

void CentreOnScreen(QWidget& w);

// Caption bar with the system menu and the close button only (no minimise or maximise).
void DialogCaptionButtons(QWidget& w);

// A figure on dark green is written in white; the box may turn back to the window colour,
// and its text with it.
void WhiteOnGreen(ui::Edit& model, QLineEdit* widget);

// An observer left on a form or control, taken off when the view goes.
class Observation {
public:
    Observation(std::function<void(int)> off, int observerId)
        : unobserve_(std::move(off)), id_(observerId) {}
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    ~Observation() {
        if (unobserve_)
            unobserve_(id_);
    }

private:
    std::function<void(int)> unobserve_;
    int id_ = 0;
};

} // namespace velcaro::qt
