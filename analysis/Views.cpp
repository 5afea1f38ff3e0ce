/*
 * Attaches Qt views to the program's toolkit-free forms. Install fills the StartOptions hooks: the
 * splash is loaded, shown and held for half a second, and each form passed to formCreated is
 * matched by address against the Program's form pointers, then given its Qt layout, window flags
 * and dressing. The Impl owns the views together with Observation records, which take the
 * observers off the forms when the Impl goes; QPointer checks keep observers off widgets that have
 * been destroyed. MainWindow and AboutWindow return the created widgets, or null until formCreated
 * has run for them.
 */
#include "analysis/Views.h"

#include "platform/qt/View.h"

#include "ui_Progform.h"
#include "ui_uCostoTrasporto.h"
#include "ui_uCalcoli.h"
#include "ui_uMain.h"
#include "ui_uUltimoStrato.h"
#include "ui_uSplash.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace velcaro::analysis {

namespace {
// waitSplash polls against this limit in steps of at least 10 ms, so the real wait can run past it
// by about one step.
constexpr qint64 kSplashMilliseconds = 500;

// The centre of the frame is moved to the centre of the primary screen's available area, which
// leaves out task bars. With no primary screen the widget stays where it is.
void CentreOnScreen(QWidget& w)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = w.frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        w.move(r.topLeft());
    }
}
// Every key typed anywhere in the progress window asks for a stop, as the window's own key
// handler says; Enter still presses STOP, its default button.
class AnyKeyFilter : public QObject {
public:
    AnyKeyFilter(ui::Form& form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    // Keys without text (arrows, modifiers, function keys) and Return or Enter pass through
    // untouched. Any other key is swallowed, and its text goes to the form's UserKey through
    // Dispatch.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text().isEmpty())
            return false;
        const std::string typed = key->text().toStdString();
        form_.App().Dispatch([this, &typed] { form_.UserKey(typed); });
        // Returning true keeps the key from the widget, so a typed letter never lands in a field
        // of the progress window.
        return true;
    }

private:
    ui::Form& form_;
};

// An observer left on a form or control, taken off when the view goes.
struct Observation {
    // Holds the unregister function and the id that Observe returned. Copying is deleted, so the
    // unregister call is made once, by the one owner.
    Observation(std::function<void(int)> off, int observerId) : unobserve(std::move(off)), id(observerId) {}
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    std::function<void(int)> unobserve;
    int id = 0;
    ~Observation()
    {
        // An empty function means there is nothing to undo.
        if (unobserve)
            unobserve(id);
    }
};
// The grid columns that show a figure after void filling are yellow, like every other box of
// the quantity window that does.
class YellowColumn : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the background brush is replaced, after the base class has filled the option, so
        // text, font and selection keep the style's drawing.
        option->backgroundBrush = QColor(255, 255, 0);
    }
};

// A figure on dark green is written in white; the box may turn back to the window colour,
// and its text with it.
void WhiteOnGreen(ui::Edit& model, QLineEdit* widget)
{
    // The QPointer turns null when the QLineEdit is destroyed; follow checks it before touching
    // the widget.
    const QPointer<QLineEdit> w(widget);
    auto follow = [w, &model] {
        if (!w)
            return; // the view has gone; the model lives on
        QPalette pal = w->palette();
        // With any colour other than clGreen, the text goes back to the application palette's text
        // colour for this widget, so turning green off restores the normal look.
        pal.setColor(QPalette::Text, model.GetColor() == ui::clGreen
                                         ? QColor(Qt::white)
                                         : QApplication::palette(w).color(QPalette::Text));
        // The palette is set only when it differs, so notifications with no change of colour leave
        // the widget alone.
        if (pal != w->palette())
            w->setPalette(pal);
    };
    // Applied once now so the widget matches the model's present colour, then on each change the
    // model reports.
    follow();
    // Unlike the progress window's observers, this registration is not kept in an Observation; the
    // QPointer check covers the view going away.
    model.Observe(follow);
}

void DressQuantityWindow(quantities::TfCalcoli& form, Ui::fCalcoli& ui, QDialog& w)
{
    WhiteOnGreen(form.eTotaleFull, ui.eTotaleFull);
    WhiteOnGreen(form.eQtaContenitore, ui.eQtaContenitore);
    // A dialog frame with title, system menu and close button; with no minimise or maximise hints,
    // those buttons are absent.
    w.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint);
    const std::pair<QToolButton*, QStyle::StandardPixmap> tools[] = {
        {ui.tbCalcolatrice, QStyle::SP_DialogApplyButton},
        {ui.tbStop, QStyle::SP_DialogCancelButton},
        {ui.ToolButton4, QStyle::SP_DialogHelpButton}};
    // The icons come from the current style's standard pixmaps, so the tool buttons follow the
    // platform theme instead of image files.
    for (const auto& [button, icon] : tools) {
        button->setIcon(w.style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    ui.DBGrid1->verticalHeader()->hide();
    ui.DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    ui.DBGrid1->horizontalHeader()->setHighlightSections(false);
    // The delegate is parented to the grid, so Qt deletes it with the grid; one instance serves
    // both columns.
    auto* yellow = new YellowColumn(ui.DBGrid1);
    ui.DBGrid1->setItemDelegateForColumn(8, yellow);  // QuantitaSatura
    ui.DBGrid1->setItemDelegateForColumn(13, yellow); // CaricoSaturo
    // The layer counts change with the arrows only.
    for (QSpinBox* spin : {ui.seModificaStrati, ui.seUltimoStrato})
        if (auto* text = spin->findChild<QLineEdit*>())
            text->setReadOnly(true);
    // The second panel of the status bar sits on the right.
    const auto panels = ui.sbCalcoli->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // A status bar with no label children is left as laid out.
    if (!panels.isEmpty()) {
        panels.back()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panels.back()->setContentsMargins(0, 0, 12, 0); // clear of the window's edge
    }
    CentreOnScreen(w);
}
} // namespace

struct ProgramViews::Impl {
    Program& program;
    qt::QtHost& host;
    std::unique_ptr<qt::View<Ui::MainForm>> main;
    std::unique_ptr<qt::View<Ui::AboutBox, QDialog>> about;
    std::unique_ptr<qt::View<Ui::AboutBox, QDialog>> splash;
    std::unique_ptr<qt::View<Ui::Progress, QDialog>> progress;
    std::unique_ptr<qt::View<Ui::fCostoTrasporto, QDialog>> costoTrasporto;
    QPointer<QWidget> disabledByProgress;
    std::vector<std::unique_ptr<Observation>> observations;

    std::unique_ptr<qt::View<Ui::fCalcoli, QDialog>> calcoli{};
    std::unique_ptr<qt::View<Ui::fUltimoStrato, QDialog>> ultimoStrato{};

    void MakeProgressView(report::TProgress& form);
};

void ProgramViews::Impl::MakeProgressView(report::TProgress& form)
{
    // The bound view is kept in progress, so the dialog lives as long as the Impl.
    progress = qt::LoadAndBind<Ui::Progress, QDialog>(form, host);
    QDialog& w = *progress->window;
    // No caption buttons: only STOP or a key ends the process early.
    w.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Each child present now gets its own filter, parented to that child so that it goes with it;
    // a widget added later gets none. The window itself gets one as well, for keys that arrive
    // while no child has the focus.
    for (QWidget* child : w.findChildren<QWidget*>())
        child->installEventFilter(new AnyKeyFilter(form, child));
    w.installEventFilter(new AnyKeyFilter(form, &w));

    // The eight lines with their icons and their ticks.
    QTreeWidget* list = progress->ui.lvAvanzamento;
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_FileDialogInfoView,  QStyle::SP_DialogApplyButton, QStyle::SP_DesktopIcon,
        QStyle::SP_FileDialogListView,  QStyle::SP_TitleBarNormalButton,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileIcon, QStyle::SP_ComputerIcon};
    // Items lose the user-checkable flag, so a tick only mirrors form.lvAvanzamento. The eight
    // icons go to the first eight lines in order; a ninth line would be ticked or unticked but get
    // no icon.
    auto showTicks = [list, &form, icons] {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setCheckState(0, form.lvAvanzamento.Checked(i) ? Qt::Checked : Qt::Unchecked);
            if (i < static_cast<int>(std::size(icons)))
                item->setIcon(0, list->style()->standardIcon(icons[i]));
        }
    };
    showTicks();
    // The Observation takes showTicks off when the Impl is destroyed. The lambda holds form by
    // reference, so the form has to outlive the Impl.
    observations.push_back(std::make_unique<Observation>(
        [&form](int id) { form.lvAvanzamento.Unobserve(id); }, form.lvAvanzamento.Observe(showTicks)));

    // The window the process disabled is disabled on screen too.
    auto followDisabled = [this, &form] {
        // For example, when the process disables the main window, wanted is its QWidget while the
        // remembered one is null, so the main window is disabled and remembered. When
        // DisabledWindow later gives null, the remembered window is enabled again and the pointer
        // cleared. A window destroyed meanwhile turns disabledByProgress null through the
        // QPointer.
        const ui::Form* d = form.DisabledWindow();
        QWidget* wanted = d ? host.WindowOf(*d) : nullptr;
        // Nothing changed; this avoids enabling and disabling the same window again.
        if (wanted == disabledByProgress)
            return;
        if (disabledByProgress)
            disabledByProgress->setEnabled(true);
        if (wanted)
            wanted->setEnabled(false);
        disabledByProgress = wanted;
    };
    observations.push_back(std::make_unique<Observation>(
        [&form](int id) { form.Unobserve(id); }, form.Observe(followDisabled)));
}

ProgramViews::ProgramViews(Program& program, qt::QtHost& host)
    : impl_(std::make_unique<Impl>(Impl{program, host, {}, {}, {}, {}, {}, {}, {}}))
{
}

ProgramViews::~ProgramViews() = default;

void ProgramViews::Install(StartOptions& options)
{
    Impl& v = *impl_;
    // Every hook holds the Impl by reference, so this ProgramViews has to outlive the start-up
    // that calls them.
    options.showSplash = [&v](TAboutBox& splash) {
        // Stored in v.splash, the view stays alive until closeSplash resets it.
        v.splash = qt::LoadAndBind<Ui::AboutBox, QDialog>(splash, v.host);
        QDialog& w = *v.splash->window;
        w.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        // The panel's line width is taken from the form, not from the layout file.
        v.splash->ui.Panel1->setLineWidth(splash.PanelBorderWidth());
        CentreOnScreen(w);
        w.show();
        w.raise();
    };
    // Half a second on screen, painted: the window system's expose and paint events are
    // answered throughout, and no core spins.
    options.waitSplash = [] {
        QElapsedTimer shown;
        shown.start();
        // processEvents handles pending events for up to 10 ms, then the thread sleeps 10 ms. Each
        // round lasts 10 to 20 ms, so the 500 ms take between 25 and 50 rounds.
        while (shown.elapsed() < kSplashMilliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
    };
    // Destroying the view removes the splash window; Start then calls Hide on the form as well.
    options.closeSplash = [&v](TAboutBox&) { v.splash.reset(); };
    options.formCreated = [&v](ui::Form& form) {
        // A layout that disagrees with its window's logic is reported like any other error.
        v.program.app.Dispatch([&] {
            // Start sets each Program pointer before it calls formCreated for that window, so the
            // address comparison finds the right branch; a form that matches none gets no view.
            if (&form == v.program.MainForm) {
                v.main = qt::LoadAndBind<Ui::MainForm>(form, v.host);
                QWidget& w = *v.main->window;
                w.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
                CentreOnScreen(w);
            } else if (&form == v.program.Progress) {
                // The progress window gets its key filters and its observers in MakeProgressView,
                // which needs the Impl's host and observations.
                v.MakeProgressView(*v.program.Progress);
            } else if (&form == v.program.fCostoTrasporto) {
                v.costoTrasporto = qt::LoadAndBind<Ui::fCostoTrasporto, QDialog>(form, v.host);
                v.costoTrasporto->window->setWindowFlags(
                    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowCloseButtonHint);
                CentreOnScreen(*v.costoTrasporto->window);
            } else if (&form == v.program.fCalcoli) {
                v.calcoli = qt::LoadAndBind<Ui::fCalcoli, QDialog>(form, v.host);
                // The quantity window's dressing needs the form, the generated ui and the window
                // together.
                DressQuantityWindow(*v.program.fCalcoli, v.calcoli->ui, *v.calcoli->window);
            } else if (&form == v.program.fUltimoStrato) {
                v.ultimoStrato = qt::LoadAndBind<Ui::fUltimoStrato, QDialog>(form, v.host);
                v.ultimoStrato->window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint |
                                                       Qt::WindowSystemMenuHint |
                                                       Qt::WindowCloseButtonHint);
                // The capacity box of the last-layer window follows the same green-to-white text
                // rule as the quantity window's totals.
                WhiteOnGreen(v.program.fUltimoStrato->lePortata, v.ultimoStrato->ui.lePortata);
                CentreOnScreen(*v.ultimoStrato->window);
            } else if (&form == v.program.AboutBox) {
                v.about = qt::LoadAndBind<Ui::AboutBox, QDialog>(form, v.host);
                v.about->window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint |
                                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            }
        });
    };
}

// Null until formCreated has loaded the main view.
QWidget* ProgramViews::MainWindow() const { return impl_->main ? impl_->main->window.get() : nullptr; }
QWidget* ProgramViews::AboutWindow() const
{
    return impl_->about ? impl_->about->window.get() : nullptr;
}

} // namespace velcaro::analysis
