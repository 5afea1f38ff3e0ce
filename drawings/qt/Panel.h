#pragma once
// A widget that paints views of velcaro_drawings one above the other, at one scale, so that
// a plan and a side view of the same thing can be compared millimetre for millimetre. The
// views come from a function asked at every paint: the widget keeps no copy of any window's
// state, and a window's view set-up only has to call update() when its form says the
// drawing changed.
//
// What was painted last is kept as text in the dynamic property kProprietaFigure (a list of
// "name=value"), set by the function through Figure(): the scenario runner's Qt mode reads
// the drawing's figures from there, as it reads the text of a box from its widget.
#include "drawings/Drawing.h"
#include "drawings/qt/Painter.h"

#include <QString>
#include <QWidget>

class QAbstractButton;

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velcaro::drawings::qt {

inline constexpr const char* kProprietaFigure = "velcaroFigure";

class PannelloDisegni : public QWidget {
public:
    // The views to paint now, top to bottom; none: the message is shown.
    using Fonte = std::function<std::vector<Vista>()>;

    explicit PannelloDisegni(QWidget* parent = nullptr);

    void ImpostaFonte(Fonte fonte);
    // Shown when the function gives no view ("Nessun disegno" until set).
    void ImpostaMessaggio(QString messaggio);
    void ImpostaStile(const Stile& stile);

    // Records the figures of what is being painted (called from the function).
    void Figure(const std::vector<std::pair<std::string, std::string>>& figure);

    // Where each view goes in an area of this size: heights shared so that every view gets
    // the same scale, the largest at which all fit. Public for the tests.
    static std::vector<QRectF> Riquadri(const std::vector<Vista>& viste, const QRectF& area,
                                        const Stile& stile, double* scala = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fonte fonte_;
    QString messaggio_;
    Stile stile_;
};

// The narrowest a drawing panel beside a window gets on a small screen.
inline constexpr int kLarghezzaMinimaDisegno = 200;

// A fixed-size window whose drawing panel lies on its right and can be hidden: `toggle` (a
// checkable button) shows it at `widthWith` and hides it at `widthWithout`, the window as
// high as it is; `resized` runs after each change with the new width (a status bar across the
// window follows it, and the panel's contents follow the panel's width). The panel starts
// shown when the screen has room for the wider window. On a narrower screen the panel is
// narrowed to the room there is (the drawing scales with it), down to
// kLarghezzaMinimaDisegno; with less room than that the toggle is disabled.
void PannelloNascondibile(QWidget& window, QAbstractButton& toggle, QWidget& panel,
                          int widthWithout, int widthWith,
                          std::function<void(int width)> resized = {});

} // namespace velcaro::drawings::qt
