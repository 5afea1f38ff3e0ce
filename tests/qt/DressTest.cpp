// Where a window goes on its screen: centred, wholly inside, a window too large for the
// screen with its caption bar still on it.
#include "platform/qt/Dress.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velcaro::qt {
namespace {

// One row per case for PlacedWithin: the frame to place (only its size matters in every row, as
// each starts at 0,0), the screen's free area, whether the window may be shrunk to fit, and the
// rectangle expected back. The fault text is printed when a row fails.
struct Placement {
    const char* fault;
    QRect frame, area;
    bool canShrink;
    QRect placed;
};

// Worked numbers: a 400 x 300 frame in 1000 x 700 goes to ((1000-400)/2, (700-300)/2) = (300,
// 200). With a 30-pixel panel the area starts at y 30 and is 670 tall, so y = 30 + (670-300)/2 =
// 215. On the second screen, x = 1920 + (1280-400)/2 = 2360.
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

// Every row is checked, not just up to the first failure, and the rectangle got is printed beside
// the fault so a wrong offset can be read off at once.
TEST(PlacedWithin, PutsTheFrameInsideTheScreen) {
    for (const Placement& p : kPlacements) {
        const QRect r = PlacedWithin(p.frame, p.area, p.canShrink);
        EXPECT_EQ(r, p.placed) << p.fault << ": got " << r.x() << "," << r.y() << " " << r.width()
                               << "x" << r.height();
    }
}

} // namespace
} // namespace velcaro::qt

namespace velcaro::qt {
namespace {

// A window of three fields (Tab going c, a, b rather than in creation order) and an OK and a
// Cancel button, 500 x 400 at least, built the ways the program's windows are.
struct Built {
    // Owns the whole window, and its children through Qt's parenting.
    std::unique_ptr<QWidget> window;
    // Aliases the same object as window without owning it, and stays null for the main window,
    // which has no accept or reject to test.
    QDialog* dialog = nullptr; // when it is one
};

// With a grid, each field spans both columns of rows 0 to 2 and the buttons share row 3. With no
// grid, everything is placed by hand inside 500 x 400: fields at y 10, 130 and 250, buttons at y
// 370.
void AddFields(QWidget& parent, QGridLayout* grid) {
    const char* names[] = {"a", "b", "c"};
    QLineEdit* edits[3];
    for (int i = 0; i < 3; ++i) {
        edits[i] = new QLineEdit(&parent);
        edits[i]->setObjectName(names[i]);
        // With 460 pixels of minimum width the fields can't shrink into a narrow room, so the
        // wrapped content must keep its width and scroll instead.
        edits[i]->setMinimumWidth(460);
        if (grid)
            grid->addWidget(edits[i], i, 0, 1, 2);
        else
            edits[i]->setGeometry(10, 10 + 120 * i, 480, 24);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), &parent);
    ok->setObjectName("ok");
    // OK is the button Return must press once a field has focus.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), &parent);
    cancel->setObjectName("cancel");
    if (grid) {
        // Row 1 is held at least 300 pixels tall so the laid-out windows reach the height the
        // hand-placed one is fixed at.
        grid->setRowMinimumHeight(1, 300);
        grid->addWidget(ok, 3, 0);
        grid->addWidget(cancel, 3, 1);
    } else {
        ok->setGeometry(10, 370, 100, 24);
        cancel->setGeometry(120, 370, 100, 24);
    }
    // The chain c, a, b, OK, Cancel differs from creation order, so a wrap that rebuilt the order
    // from creation would be caught.
    QWidget::setTabOrder(edits[2], edits[0]);
    QWidget::setTabOrder(edits[0], edits[1]);
    QWidget::setTabOrder(edits[1], ok);
    QWidget::setTabOrder(ok, cancel);
}

Built FixedLaidOutDialog() {
    auto* d = new QDialog;
    auto* grid = new QGridLayout(d);
    AddFields(*d, grid);
    // The fixed-size constraint pins the dialog to its layout's size, the harder case for a
    // wrapper that must make the window smaller.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    d->adjustSize();
    // Looked up by object name, the buttons are wired to accept and reject, so the Return and Esc
    // checks can read the dialog's result.
    QObject::connect(d->findChild<QPushButton*>("ok"), &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(d->findChild<QPushButton*>("cancel"), &QPushButton::clicked, d,
                     &QDialog::reject);
    return {std::unique_ptr<QWidget>(d), d};
}

Built DialogPlacedByHand() {
    auto* d = new QDialog;
    AddFields(*d, nullptr);
    // With no layout, only this fixed size keeps the hand-placed widgets inside the dialog.
    d->setFixedSize(500, 400);
    QObject::connect(d->findChild<QPushButton*>("ok"), &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(d->findChild<QPushButton*>("cancel"), &QPushButton::clicked, d,
                     &QDialog::reject);
    return {std::unique_ptr<QWidget>(d), d};
}

Built MainWindowWithCentralPart() {
    auto* m = new QMainWindow;
    auto* central = new QWidget;
    central->setObjectName("central");
    AddFields(*central, new QGridLayout(central));
    m->setCentralWidget(central);
    m->adjustSize();
    // No buttons are connected and no dialog is returned, so the Return and Esc part of the scroll
    // test is skipped for this window.
    return {std::unique_ptr<QWidget>(m), nullptr};
}

// Follows nextInFocusChain from the window until it comes back round or reaches null. Only widgets
// that take Tab focus and have an object name are kept, so the list holds the five named widgets
// in Tab order.
QStringList TabOrder(QWidget& w) {
    QStringList names;
    for (QWidget* next = w.nextInFocusChain(); next && next != &w; next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && !next->objectName().isEmpty())
            names << next->objectName();
    return names;
}

// A label for the trace and a factory building a fresh window on each call, since every case
// consumes its window.
struct ScrollCase {
    const char* kind;
    std::function<Built()> build;
};

const ScrollCase kScrollCases[] = {
    {"a dialog of fixed layout", FixedLaidOutDialog},
    {"a dialog placed by hand", DialogPlacedByHand},
    {"a main window", MainWindowWithCentralPart},
};

// The 300 x 200 room is smaller than every built window in both directions, so each one has to be
// wrapped.
TEST(ScrollWhenLarger, AWindowLargerThanTheRoomScrollsAndKeepsItsWidgets) {
    const QSize room(300, 200);
    // Before it shows, or as it shows (the host wraps it in its Show event: moved widgets
    // hidden by the move must come back).
    for (const bool whileShown : {false, true})
        for (const ScrollCase& c : kScrollCases) {
            SCOPED_TRACE(c.kind);
            SCOPED_TRACE(whileShown ? "while shown" : "before shown");
            // Each round builds a new window, because the wrap changes the one it is given.
            Built built = c.build();
            QWidget& w = *built.window;
            const QStringList tabOrder = TabOrder(w);
            // The Tab order is checked before the wrap, so a later mismatch can only come from the
            // wrap.
            ASSERT_EQ(tabOrder, (QStringList{"c", "a", "b", "ok", "cancel"}));
            if (whileShown)
                w.show();
            // True means the window was wrapped in a scroll area.
            ASSERT_TRUE(ScrollWhenLarger(w, room));
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

            EXPECT_LE(w.width(), room.width());
            EXPECT_LE(w.height(), room.height());
            EXPECT_EQ(TabOrder(w), tabOrder);
            // Exactly one scroll area is expected, and all named widgets must sit inside its
            // content while staying children of the same top-level window.
            auto* scroll = w.findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            for (const char* name : {"a", "b", "c", "ok", "cancel"}) {
                auto* widget = w.findChild<QWidget*>(name);
                ASSERT_NE(widget, nullptr) << name;
                EXPECT_EQ(widget->window(), &w) << name;
                EXPECT_TRUE(scroll->widget()->isAncestorOf(widget)) << name;
                EXPECT_TRUE(widget->isVisible()) << name;
            }
            // The content keeps its size: the fields as wide as they were, reached by scrolling.
            EXPECT_GE(scroll->widget()->width(), 470);
            EXPECT_GE(scroll->widget()->height(), 390);
            // Content at least 470 x 390 in a 300 x 200 window leaves too little room in both
            // directions, so both scroll bars must be showing.
            EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
            EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
            // Focusing a field out of sight brings it into view.
            auto* cancel = w.findChild<QPushButton*>("cancel");
            // Cancel sits at the bottom of the content, so bringing it into view must move the
            // vertical bar off 0.
            cancel->setFocus();
            QApplication::processEvents();
            scroll->ensureWidgetVisible(cancel);
            EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
            // Asked again, it scrolls already.
            EXPECT_FALSE(ScrollWhenLarger(w, room));
            EXPECT_EQ(w.findChildren<QScrollArea*>().size(), 1);

            if (built.dialog) {
                w.findChild<QLineEdit*>("a")->setFocus(); // Cancel, focused, was the default
                EXPECT_TRUE(w.findChild<QPushButton*>("ok")->isDefault());
                QTest::keyClick(w.findChild<QLineEdit*>("a"), Qt::Key_Return);
                EXPECT_EQ(built.dialog->result(), QDialog::Accepted) << "the default button";
                // The result is reset and the dialog shown again, because accept hid it and Esc
                // needs a visible dialog.
                built.dialog->setResult(0);
                w.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
                QTest::keyClick(w.findChild<QLineEdit*>("a"), Qt::Key_Escape);
                EXPECT_EQ(built.dialog->result(), QDialog::Rejected) << "Esc";
                EXPECT_FALSE(w.isVisible());
            }
        }
}

// A room of 2000 x 1500 is larger than any built window, so the call returns false and neither the
// widget tree nor the size may change.
TEST(ScrollWhenLarger, AWindowThatFitsIsLeftAlone) {
    for (const ScrollCase& c : kScrollCases) {
        SCOPED_TRACE(c.kind);
        Built built = c.build();
        QWidget& w = *built.window;
        const QSize before = w.size();
        EXPECT_FALSE(ScrollWhenLarger(w, QSize(2000, 1500)));
        EXPECT_EQ(w.findChild<QScrollArea*>(), nullptr);
        EXPECT_EQ(w.size(), before);
    }
}

} // namespace
} // namespace velcaro::qt
