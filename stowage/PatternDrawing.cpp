#include "stowage/PatternDrawing.h"

#include "drawings/qt/Painter.h"
#include "stowage/uDislocazione.h"

#include <QEvent>
#include <QPainter>

namespace velcaro::stowage {

namespace {

// Follows the group's showing and hiding (the binder shows it with "Si"): the window is as
// wide as its own controls need, or reaches past the group on the right.
class WidthFollowsGroup : public QObject {
public:
    WidthFollowsGroup(QWidget& group, QWidget& window)
        : QObject(&group), group_(group), window_(window), narrow_(window.size()) {
        group.installEventFilter(this);
        Apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            Apply();
        return false;
    }

private:
    void Apply() {
        const int margin = group_.geometry().top();
        const QSize size = group_.isHidden()
                               ? narrow_
                               : QSize(group_.geometry().right() + 1 + margin, narrow_.height());
        if (window_.size() == size && window_.minimumSize() == size)
            return;
        // Grown or narrowed about its centre, so that the window stays where it was seen.
        const int shift = (size.width() - window_.width()) / 2;
        window_.setFixedSize(size);
        if (window_.isVisible())
            window_.move(window_.x() - shift, window_.y());
    }

    QWidget& group_;
    QWidget& window_;
    QSize narrow_;
};

} // namespace

PatternDrawing::PatternDrawing(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PatternDrawing::SetSource(Source source) {
    source_ = std::move(source);
    update();
}

void PatternDrawing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawings::qt::Stile style;
    p.fillRect(rect(), style.sfondo);
    const std::optional<drawings::Vista> plan = source_ ? source_() : std::nullopt;
    if (!plan)
        return;
    // The group's caption and the figures under the panel say what it is: no title here.
    style.titolo = false;
    drawings::qt::Disegna(p, *plan, QRectF(rect()), style);
}

std::unique_ptr<qt::Observation> FollowPattern(TfDislocazione& form, PatternDrawing& drawing,
                                               QWidget& group, QWidget& window) {
    drawing.SetSource([&form] { return form.DisegnoSchema(); });
    new WidthFollowsGroup(group, window);
    return std::make_unique<qt::Observation>([&form](int id) { form.UnobserveSchema(id); },
                                             form.ObserveSchema([&drawing] { drawing.update(); }));
}

} // namespace velcaro::stowage
