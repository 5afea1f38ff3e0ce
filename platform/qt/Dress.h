#pragma once
// Small touches several windows' views share: placing a window, a figure written white on
// green, an observer taken off when its view goes, the usual dialog caption buttons.
#include "platform/ui/Controls.h"

#include <QMargins>
#include <QRect>
#include <functional>

class QLabel;
class QLineEdit;
class QScreen;
class QWidget;

namespace velcaro::qt {

// The splash: centred on the primary screen with the size it will show with.
void CentreOnScreen(QWidget& w);

// Where a window's frame of this size goes on a screen whose usable part is `area`: centred,
// then moved wholly inside. A frame larger than the area is cut to it first when `canShrink`
// (a window the user may resize); otherwise its top-left corner, and so its caption bar,
// stays inside.
QRect PlacedWithin(const QRect& frame, const QRect& area, bool canShrink);

// The screen a window goes on: the one it is on once placed; the first time, the one its owner
// (the active window) is on, else the primary.
QScreen* ScreenFor(const QWidget& w);
// The frame the window manager puts round a window: read from the window itself once shown,
// else from a window of the program that is shown (they all get the same), else none.
QMargins FrameMarginsOf(const QWidget& w);

// As a window is shown (its children shown, the window not yet mapped), the first time:
// laid out, so that its size is the one it shows with, then placed by PlacedWithin on its
// screen. Shown again, it stays where the user left it, only brought back inside the screen.
// A window laid out larger than its screen's usable area gets scroll bars: its content is
// moved into a scroll area that fills it (the widgets keep their names, order of focus and
// sizes; the window's default and cancel buttons still answer), and the window is cut to the
// area.
void PlaceOnScreen(QWidget& w);
// Moves the window's content into a scroll area filling the window when the window's size
// exceeds `room` (the window's inner size it may take); false when it fits, or it scrolls
// already. Only the window's size limits change: it may now be as small as `room`.
bool ScrollWhenLarger(QWidget& w, QSize room);
// A shown window that grew (its drawing panel shown, say) is moved back inside its screen.
void KeepOnScreen(QWidget& w);

// Caption bar with the system menu and the close button only (no minimise or maximise).
void DialogCaptionButtons(QWidget& w);

// The lists of a window show a text longer than their box shortened with an ellipsis, not cut
// at the box's edge (the open list shows it whole).
void ElideListTexts(QWidget& window);

// A caption label (no control of its own) enabled and disabled with the box it names, as a
// labelled edit's caption is.
void CaptionFollowsBox(QLabel& caption, QWidget& box);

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
