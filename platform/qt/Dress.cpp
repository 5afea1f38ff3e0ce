#include "platform/qt/Dress.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

namespace velcaro::qt {

void CentreOnScreen(QWidget& w) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = w.frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        w.move(r.topLeft());
    }
}

void DialogCaptionButtons(QWidget& w) {
    w.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint);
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
