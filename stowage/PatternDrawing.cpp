#include "stowage/PatternDrawing.h"

#include "drawings/qt/Painter.h"
#include "stowage/uDislocazione.h"

#include <QEvent>
#include <QPainter>

namespace velcaro::stowage {

namespace {

// The pattern's group and the arrangement panel share one place: while the binder shows the
// group ("Si"), the panel of the lists' arrangement gives way to it, and comes back with "No".
class PanelGivesWay : public QObject {
public:
    PanelGivesWay(QWidget& group, QWidget& panel) : QObject(&group), group_(group), panel_(panel) {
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
    void Apply() { panel_.setVisible(group_.isHidden()); }

    QWidget& group_;
    QWidget& panel_;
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
                                               QWidget& group, QWidget& arrangement) {
    drawing.SetSource([&form] { return form.DisegnoSchema(); });
    new PanelGivesWay(group, arrangement);
    return std::make_unique<qt::Observation>([&form](int id) { form.UnobserveSchema(id); },
                                             form.ObserveSchema([&drawing] { drawing.update(); }));
}

} // namespace velcaro::stowage
