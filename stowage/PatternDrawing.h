#pragma once
// The dislocation window's pattern panel: the plan of the saturated pattern (the pallet's
// deck or the vehicle floor with every item as the pattern lays it), painted by drawings/qt
// to scale. The view asks the window's logic for the plan at every paint and keeps no copy
// of it; FollowPattern repaints it when the logic says the pattern changed, and shows the
// pattern's group in the place of the lists' arrangement while "Si" is chosen.
//
// Ownership: the widget belongs to the window's widget tree (made by uic from
// uDislocazione.ui). The Observation that FollowPattern returns belongs to the view and
// must go before the form.
#include "drawings/Drawing.h"
#include "platform/qt/Dress.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace velcaro::stowage {

class TfDislocazione;

class PatternDrawing : public QWidget {
public:
    // The plan to paint now; none: the panel stays blank.
    using Source = std::function<std::optional<drawings::Vista>()>;

    explicit PatternDrawing(QWidget* parent = nullptr);
    void SetSource(Source source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Source source_;
};

// Connects the panel and its group (gbSaturazione) to the window's logic: the plan comes
// from form.DisegnoSchema(), repainted whenever it changes; `arrangement` (the panel of the
// lists' arrangement, laid where the group lies) is hidden while the group is shown.
std::unique_ptr<qt::Observation> FollowPattern(TfDislocazione& form, PatternDrawing& drawing,
                                               QWidget& group, QWidget& arrangement);

} // namespace velcaro::stowage
