#include "platform/qt/Dress.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace velcaro::qt {

namespace {
// Set on a window once it has been placed: later showings keep the user's position.
constexpr const char* kPlaced = "velcaroPlaced";
// Set on a window whose content went into a scroll area.
constexpr const char* kScrolls = "velcaroScrolls";
// A window manager's frame as most draw it, for the first window, before any frame is known.
constexpr QMargins kUsualFrame(2, 30, 2, 2);

// The size the window will show with: a laid-out window is as large as its layout asks.
QSize LaidOutSize(QWidget& w) {
    w.ensurePolished();
    if (QLayout* layout = w.layout()) {
        layout->activate();
        return w.size().expandedTo(w.minimumSizeHint()).boundedTo(w.maximumSize());
    }
    return w.size();
}

// Moved as little as the edges ask: right and bottom first, then left and top, so that a
// frame larger than the area keeps its top-left corner inside.
QRect MovedInside(QRect r, const QRect& area) {
    r.moveRight(std::min(r.right(), area.right()));
    r.moveBottom(std::min(r.bottom(), area.bottom()));
    r.moveLeft(std::max(r.left(), area.left()));
    r.moveTop(std::max(r.top(), area.top()));
    return r;
}

bool CanShrink(const QWidget& w) {
    return w.minimumSize() != w.maximumSize();
}

// Moves (and, for a resizable window, resizes) w so that its frame is `frame`.
void SetFrame(QWidget& w, const QRect& frame, const QMargins& margins) {
    const QSize inner = frame.size().shrunkBy(margins);
    if (inner != w.size() && CanShrink(w))
        w.resize(inner.expandedTo(w.minimumSize()));
    w.move(frame.topLeft()); // a top-level's position is its frame's
}
// The widgets reached by Tab, in order, from the window.
QList<QWidget*> TabChain(QWidget& w) {
    QList<QWidget*> chain;
    for (QWidget* next = w.nextInFocusChain(); next && next != &w; next = next->nextInFocusChain())
        if (next->focusPolicy() & Qt::TabFocus)
            chain.append(next);
    return chain;
}
} // namespace

bool ScrollWhenLarger(QWidget& w, QSize room) {
    if (w.property(kScrolls).toBool())
        return false;
    const QSize size = LaidOutSize(w);
    if (size.width() <= room.width() && size.height() <= room.height())
        return false;
    const QList<QWidget*> chain = TabChain(w);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("velcaroScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the window's fields, as before
    scroll->setWidgetResizable(true);
    if (auto* main = qobject_cast<QMainWindow*>(&w)) {
        // A main window keeps its menu and status bars: only its central part scrolls.
        QWidget* central = main->takeCentralWidget();
        if (!central) {
            delete scroll;
            return false;
        }
        if (!central->layout())
            central->setMinimumSize(central->size()); // placed by hand: as large as it was
        scroll->setWidget(central);
        main->setCentralWidget(scroll);
    } else {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("velcaroScrolledContent"));
        // Moved widgets are hidden by their move: those not hidden on purpose are shown again
        // (the window may be showing already), each where it was.
        struct Moved {
            QPointer<QWidget> widget;
            QRect geometry;
            bool hidden;
        };
        std::vector<Moved> moved;
        for (QObject* child : w.children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
                moved.push_back(
                    {widget, widget->geometry(),
                     widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)});
        if (QLayout* layout = w.layout()) {
            // The layout goes over with the widgets it holds, its size constraint with it.
            content->setLayout(layout);
        } else {
            content->setMinimumSize(size); // placed by hand: as large as the window was
        }
        content->resize(size);
        for (const Moved& m : moved) {
            if (!m.widget)
                continue;
            if (m.widget->parentWidget() != content) {
                m.widget->setParent(content);
                m.widget->setGeometry(m.geometry);
            }
            if (!m.hidden)
                m.widget->show();
        }
        scroll->setWidget(content);
        auto* outer = new QVBoxLayout(&w);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
    }
    scroll->widget()->show();
    scroll->show();
    // Moving widgets may have put them at the end of the focus chain: the old order again.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // As small as the screen, never larger than the content with its scroll bars.
    const int bar = w.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    w.setMinimumSize(std::min(room.width(), 120), std::min(room.height(), 80));
    const QSize largest = QSize(size.width() + bar, size.height() + bar);
    w.setMaximumSize(largest);
    // Room for the bar that a scrolling direction adds across the other, so that only the
    // direction that does not fit scrolls.
    QSize target = size;
    if (size.height() > room.height())
        target.rwidth() += bar;
    if (size.width() > room.width())
        target.rheight() += bar;
    w.resize(target.boundedTo(room));
    w.setProperty(kScrolls, true);
    return true;
}

void CentreOnScreen(QWidget& w) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), LaidOutSize(w));
        r.moveCenter(screen->availableGeometry().center());
        w.move(r.topLeft());
    }
}

QRect PlacedWithin(const QRect& frame, const QRect& area, bool canShrink) {
    QRect r = frame;
    if (canShrink)
        r.setSize(r.size().boundedTo(area.size()));
    r.moveCenter(area.center());
    return MovedInside(r, area);
}

QScreen* ScreenFor(const QWidget& w) {
    if (w.property(kPlaced).toBool() && w.screen())
        return w.screen(); // where it was placed, or where the user took it
    if (const QWidget* owner = QApplication::activeWindow(); owner && owner != &w)
        return owner->screen();
    return QGuiApplication::primaryScreen();
}

QMargins FrameMarginsOf(const QWidget& w) {
    if (w.isVisible() && w.windowHandle() && !w.windowHandle()->frameMargins().isNull())
        return w.windowHandle()->frameMargins();
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &w && other->isVisible() && other->windowHandle() &&
            !(other->windowFlags() & Qt::FramelessWindowHint) &&
            (other->windowType() == Qt::Window || other->windowType() == Qt::Dialog)) {
            const QMargins m = other->windowHandle()->frameMargins();
            if (!m.isNull())
                return m;
        }
    // The first window framed: room for a usual caption bar, so that it does not go above
    // the screen's top edge.
    if (w.windowFlags() & Qt::FramelessWindowHint)
        return {};
    return kUsualFrame;
}

void PlaceOnScreen(QWidget& w) {
    const QScreen* screen = ScreenFor(w);
    if (!screen)
        return;
    const QMargins margins = FrameMarginsOf(w);
    const bool placed = w.property(kPlaced).toBool();
    const QRect area = screen->availableGeometry();
    ScrollWhenLarger(w, area.size().shrunkBy(margins));
    const QRect frame(placed ? w.pos() : QPoint(0, 0), LaidOutSize(w).grownBy(margins));
    QRect target;
    if (!placed) {
        target = PlacedWithin(frame, area, CanShrink(w));
    } else {
        target = frame; // where the user left it, brought back inside
        if (CanShrink(w))
            target.setSize(target.size().boundedTo(area.size()));
        target = MovedInside(target, area);
    }
    SetFrame(w, target, margins);
    w.setProperty(kPlaced, true);
}

void KeepOnScreen(QWidget& w) {
    if (!w.isVisible() || !w.isWindow())
        return;
    const QScreen* screen = ScreenFor(w);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = FrameMarginsOf(w);
    const QRect frame(w.pos(), w.size().grownBy(margins));
    if (!area.contains(frame))
        w.move(MovedInside(frame, area).topLeft());
}

void DialogCaptionButtons(QWidget& w) {
    w.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint);
}

namespace {
class CaptionFollower : public QObject {
public:
    CaptionFollower(QLabel& caption, QWidget& box) : QObject(&caption), caption_(caption) {
        caption_.setEnabled(box.isEnabled());
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            caption_.setEnabled(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }

private:
    QLabel& caption_; // the follower is the caption's child: it never outlives it
};
} // namespace

namespace {
// The style of the program with one change: a list's text that does not fit its box ends in
// an ellipsis.
class ElidingListStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (element != CE_ComboBoxLabel || !box || !widget) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionComboBox shortened = *box;
        const QRect text = subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget);
        shortened.currentText = box->fontMetrics.elidedText(
            box->currentText, Qt::ElideRight,
            text.width() - 2 - box->iconSize.width() * !box->currentIcon.isNull());
        QProxyStyle::drawControl(element, &shortened, painter, widget);
    }
};
} // namespace

void ElideListTexts(QWidget& window) {
    static QPointer<ElidingListStyle> style;
    if (!style) {
        style = new ElidingListStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp); // goes with the application
    }
    for (QComboBox* list : window.findChildren<QComboBox*>())
        if (!list->isEditable() && !list->testAttribute(Qt::WA_SetStyle))
            list->setStyle(style);
}

void CaptionFollowsBox(QLabel& caption, QWidget& box) {
    new CaptionFollower(caption, box);
}

void WhiteOnGreen(ui::Edit& model, QLineEdit* widget) {
    const QPointer<QLineEdit> w(widget);
    auto follow = [w, &model] {
        if (!w)
            return; // the view has gone; the model lives on
        QPalette pal = w->palette();
        pal.setColor(QPalette::Text, model.GetColor() == ui::clGreen
                                         ? QColor(Qt::white)
                                         : QApplication::palette(w).color(QPalette::Text));
        if (pal != w->palette())
            w->setPalette(pal);
    };
    follow();
    model.Observe(follow);
}

} // namespace velcaro::qt
