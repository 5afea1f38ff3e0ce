#include "drawings/qt/Panel.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velcaro::drawings::qt {

namespace {
// Room for a view that only warns (no figure to scale).
constexpr double kAltezzaAvviso = 56;
// Far more room than any screen has: one side of the area then never limits the scale.
constexpr double kSenzaLimite = 1e7;
} // namespace

PannelloDisegni::PannelloDisegni(QWidget* parent)
    : QWidget(parent), messaggio_(QStringLiteral("Nessun disegno")) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void PannelloDisegni::ImpostaFonte(Fonte fonte) {
    fonte_ = std::move(fonte);
    update();
}

void PannelloDisegni::ImpostaMessaggio(QString messaggio) {
    messaggio_ = std::move(messaggio);
    update();
}

void PannelloDisegni::ImpostaStile(const Stile& stile) {
    stile_ = stile;
    update();
}

void PannelloDisegni::Figure(const std::vector<std::pair<std::string, std::string>>& figure) {
    QStringList testo;
    for (const auto& [nome, valore] : figure)
        testo << QString::fromStdString(nome + "=" + valore);
    setProperty(kProprietaFigure, testo);
}

std::vector<QRectF> PannelloDisegni::Riquadri(const std::vector<Vista>& viste, const QRectF& area,
                                              const Stile& stile, double* scala) {
    // For each view: the height its title, dimension lines and caption take (what is left of
    // a tall area once the figure is scaled to it), its height in mm, and the largest scale
    // its width allows.
    struct Misure {
        double cornice = kAltezzaAvviso;
        double mm = 0;
        double scalaLarghezza = std::numeric_limits<double>::infinity();
    };
    std::vector<Misure> misure(viste.size());
    double cornici = 0, mm = 0, s = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < viste.size(); ++i) {
        const Vista& v = viste[i];
        Misure& m = misure[i];
        const double alta = ScalaAdatta(v, QRectF(0, 0, kSenzaLimite, area.height()), stile);
        if (alta > 0) {
            m.mm = static_cast<double>(v.ambito.h);
            m.cornice = std::max(0.0, area.height() - alta * m.mm);
            m.scalaLarghezza = ScalaAdatta(v, QRectF(0, 0, area.width(), kSenzaLimite), stile);
            s = std::min(s, m.scalaLarghezza);
        }
        cornici += m.cornice;
        mm += m.mm;
    }
    if (mm > 0)
        s = std::min(s, std::max(0.0, area.height() - cornici) / mm);
    if (!std::isfinite(s))
        s = 0;
    if (scala)
        *scala = s;

    std::vector<QRectF> riquadri;
    double y = area.top();
    for (const Misure& m : misure) {
        const double h = m.cornice + m.mm * s;
        riquadri.emplace_back(area.left(), y, area.width(), h);
        y += h;
    }
    return riquadri;
}

void PannelloDisegni::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), stile_.sfondo);
    const std::vector<Vista> viste = fonte_ ? fonte_() : std::vector<Vista>{};
    if (viste.empty()) {
        setProperty(kProprietaFigure, QStringList());
        p.setPen(stile_.testo);
        p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, messaggio_);
        return;
    }
    double scala = 0;
    const auto riquadri = Riquadri(viste, QRectF(rect()), stile_, &scala);
    for (std::size_t i = 0; i < viste.size(); ++i)
        Disegna(p, viste[i], riquadri[i], stile_, scala);
}

namespace {
// The width a window may take on its screen: the screen's usable width less the frame the
// window manager puts round the window (known once it has been shown).
int LarghezzaDisponibile(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return std::numeric_limits<int>::max();
    int cornice = 0;
    if (const QWindow* handle = window.windowHandle())
        cornice = handle->frameMargins().left() + handle->frameMargins().right();
    return screen->availableGeometry().width() - cornice;
}
} // namespace

void PannelloNascondibile(QWidget& window, QAbstractButton& toggle, QWidget& panel,
                          int widthWithout, int widthWith, std::function<void(int)> resized) {
    const int height = window.height();
    // What lies right of the panel stays as wide as the layout has it.
    const int margineDestro = widthWith - panel.x() - panel.width();
    auto show = [&window, &panel, widthWithout, widthWith, margineDestro, height,
                 resized](bool visible) {
        int width = widthWithout;
        if (visible) {
            // As wide as the layout, or as the screen allows: the drawing shrinks to fit,
            // never below the width its buttons and a readable drawing need.
            width = std::clamp(LarghezzaDisponibile(window), widthWithout + kLarghezzaMinimaDisegno,
                               std::max(widthWith, widthWithout + kLarghezzaMinimaDisegno));
            panel.resize(width - panel.x() - margineDestro, panel.height());
        }
        panel.setVisible(visible);
        window.setFixedSize(width, height);
        if (resized)
            resized(width);
    };
    toggle.setCheckable(true);
    QObject::connect(&toggle, &QAbstractButton::toggled, &window, show);
    const int room = LarghezzaDisponibile(window);
    // No room even for the smallest drawing: the button says so instead of pushing the
    // window off the screen.
    if (room < widthWithout + kLarghezzaMinimaDisegno) {
        toggle.setEnabled(false);
        toggle.setToolTip(QStringLiteral("Lo schermo non ha spazio per il disegno accanto alla "
                                         "finestra"));
    }
    toggle.setChecked(room >= widthWith);
    show(room >= widthWith);
}

} // namespace velcaro::drawings::qt
