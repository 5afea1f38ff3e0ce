// The Qt view of the export's progress window.
#include "platform/qt/Dress.h"
#include "platform/qt/View.h"
#include "report/Progform.h"
#include "report/QtDocuments.h"
#include "report/Windows.h"
#include "report/uFunction_Procedure.h"

#include "ui_Progform.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QTreeWidget>

#include <vector>

namespace velcaro::report {

namespace {
// Every key typed anywhere in the progress window asks for a stop, as the window's own key
// handler says; Enter still presses STOP, its default button.
class AnyKeyFilter : public QObject {
public:
    AnyKeyFilter(ui::Form& form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text().isEmpty())
            return false;
        const std::string typed = key->text().toStdString();
        form_.App().Dispatch([this, &typed] { form_.UserKey(typed); });
        return true;
    }

private:
    ui::Form& form_;
};

struct ProgressView : qt::View<Ui::Progress, QDialog> {
    QPointer<QWidget> disabledByProgress;
    std::vector<std::unique_ptr<qt::Observation>> observations;
};
} // namespace

std::unique_ptr<qt::AnyView> ProgressWindow::MakeView(TProgress& form, qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::Progress, QDialog, ProgressView>(form, host);
    QDialog& w = *view->window;
    // The export the progress window serves draws its pictures and its PDF with Qt.
    if (form.Export)
        InstallQtDocuments(*form.Export);
    // No caption buttons: only STOP or a key ends the process early.
    w.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (QWidget* child : w.findChildren<QWidget*>())
        child->installEventFilter(new AnyKeyFilter(form, child));
    w.installEventFilter(new AnyKeyFilter(form, &w));

    // The eight lines with their icons (decoded once here, not at every tick) and their ticks.
    QTreeWidget* list = view->ui.lvAvanzamento;
    const QStyle::StandardPixmap icons[] = {QStyle::SP_FileDialogInfoView,
                                            QStyle::SP_DialogApplyButton,
                                            QStyle::SP_DesktopIcon,
                                            QStyle::SP_FileDialogListView,
                                            QStyle::SP_TitleBarNormalButton,
                                            QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_FileIcon,
                                            QStyle::SP_ComputerIcon};
    for (int i = 0; i < list->topLevelItemCount() && i < static_cast<int>(std::size(icons)); ++i)
        list->topLevelItem(i)->setIcon(0, list->style()->standardIcon(icons[i]));
    auto showTicks = [list, &form] {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            // Set only when it differs: setting an item's flags repaints its row, and a tick
            // would repaint all eight.
            if (item->flags() & Qt::ItemIsUserCheckable)
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            const Qt::CheckState wanted =
                form.lvAvanzamento.Checked(i) ? Qt::Checked : Qt::Unchecked;
            if (item->checkState(0) != wanted)
                item->setCheckState(0, wanted);
        }
    };
    showTicks();
    view->observations.push_back(
        std::make_unique<qt::Observation>([&form](int id) { form.lvAvanzamento.Unobserve(id); },
                                          form.lvAvanzamento.Observe(showTicks)));

    // The window the process disabled is disabled on screen too.
    ProgressView* v = view.get();
    auto followDisabled = [v, &form, &host] {
        const ui::Form* d = form.DisabledWindow();
        QWidget* wanted = d ? host.WindowOf(*d) : nullptr;
        if (wanted == v->disabledByProgress)
            return;
        if (v->disabledByProgress)
            v->disabledByProgress->setEnabled(true);
        if (wanted)
            wanted->setEnabled(false);
        v->disabledByProgress = wanted;
    };
    view->observations.push_back(std::make_unique<qt::Observation>(
        [&form](int id) { form.Unobserve(id); }, form.Observe(followDisabled)));
    return view;
}

} // namespace velcaro::report
