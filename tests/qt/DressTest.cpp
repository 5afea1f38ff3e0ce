// Where a window goes on its screen: centred, wholly inside, a window too large for the
// screen with its caption bar still on it.
#include "platform/qt/Dress.h"

#include <gtest/gtest.h>

namespace velcaro::qt {
namespace {

struct Placement {
    const char* fault;
    QRect frame, area;
    bool canShrink;
    QRect placed;
};

const Placement kPlacements[] = {
    {"a window that fits is centred",
     {0, 0, 400, 300},
     {0, 0, 1000, 700},
     false,
     {300, 200, 400, 300}},
    {"a screen with a panel on top centres in what is left",
     {0, 0, 400, 300},
     {0, 30, 1000, 670},
     false,
     {300, 215, 400, 300}},
    {"a window centred with its height before layout would leave the screen at the bottom",
     {0, 0, 722, 630},
     {0, 0, 1066, 666},
     false,
     {172, 18, 722, 630}},
    {"a fixed window taller than the screen keeps its caption bar on it",
     {0, 0, 400, 800},
     {0, 0, 1000, 700},
     false,
     {300, 0, 400, 800}},
    {"a fixed window larger every way keeps its top-left corner on the screen",
     {0, 0, 1300, 900},
     {10, 20, 1000, 700},
     false,
     {10, 20, 1300, 900}},
    {"a resizable window taller than the screen is cut to it",
     {0, 0, 400, 800},
     {0, 0, 1000, 700},
     true,
     {300, 0, 400, 700}},
    {"a resizable window larger every way fills the screen",
     {0, 0, 1300, 900},
     {10, 20, 1000, 700},
     true,
     {10, 20, 1000, 700}},
    {"the second screen of two",
     {0, 0, 400, 300},
     {1920, 0, 1280, 800},
     false,
     {2360, 250, 400, 300}},
};

TEST(PlacedWithin, PutsTheFrameInsideTheScreen) {
    for (const Placement& p : kPlacements) {
        const QRect r = PlacedWithin(p.frame, p.area, p.canShrink);
        EXPECT_EQ(r, p.placed) << p.fault << ": got " << r.x() << "," << r.y() << " " << r.width()
                               << "x" << r.height();
    }
}

} // namespace
} // namespace velcaro::qt
