#include "platform/qt/QtHost.h"

#include "platform/qt/Binder.h"

#include "platform/Error.h"
#include "platform/qt/Dress.h"
#include "platform/qt/FindReplaceDialog.h"
#include "platform/qt/QtText.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace velcaro::qt {

namespace {
QMessageBox::StandardButton StandardOf(ui::DialogButton b) {
    switch (b) {
    case ui::DialogButton::Yes:
        return QMessageBox::Yes;
    case ui::DialogButton::No:
        return QMessageBox::No;
    case ui::DialogButton::OK:
        return QMessageBox::Ok;
    case ui::DialogButton::Cancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

const char* ItalianText(ui::DialogButton b) {
    switch (b) {
    case ui::DialogButton::Yes:
        return "Sì";
    case ui::DialogButton::No:
        return "No";
    case ui::DialogButton::OK:
        return "OK";
    case ui::DialogButton::Cancel:
        return "Annulla";
    }
    return "OK";
}

QString TitleOf(ui::DialogKind kind, const std::string& applicationTitle) {
    switch (kind) {
    case ui::DialogKind::Error:
        return QStringLiteral("Errore");
    case ui::DialogKind::Warning:
        return QStringLiteral("Avviso");
    case ui::DialogKind::Information:
        return QStringLiteral("Informazioni");
    case ui::DialogKind::Confirmation:
        return QStringLiteral("Conferma");
    case ui::DialogKind::Message:
        break;
    }
    return ToQt(applicationTitle);
}

QMessageBox::Icon IconOf(ui::DialogKind kind) {
    switch (kind) {
    case ui::DialogKind::Error:
        return QMessageBox::Critical;
    case ui::DialogKind::Warning:
        return QMessageBox::Warning;
    case ui::DialogKind::Information:
        return QMessageBox::Information;
    case ui::DialogKind::Confirmation:
        return QMessageBox::Question;
    case ui::DialogKind::Message:
        break;
    }
    return QMessageBox::NoIcon;
}

QString ResolvedStart(const ui::FileDialogOptions& o) {
    if (o.fileName.empty())
        return ToQt(o.initialDir);
    if (o.initialDir.empty() || QDir::isAbsolutePath(ToQt(o.fileName)))
        return ToQt(o.fileName);
    return QDir(ToQt(o.initialDir)).filePath(ToQt(o.fileName));
}

// Places a window as it is shown and keeps it on its screen. The Show event comes after the
// window's children have been shown (a layout counts only the shown ones, so only now is its
// size the real one) and before the window is mapped: placed here, it appears where it goes.
// A window that grows while shown (a drawing panel shown beside it) is brought back inside
// once the resize has gone through.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            PlaceOnScreen(*w);
            framed_ = false;
        } else if (event->type() == QEvent::Resize && w->isVisible()) {
            QTimer::singleShot(0, w, [w] { KeepOnScreen(*w); });
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Paint) &&
                   w->isVisible() && !framed_ && w->windowHandle() &&
                   !w->windowHandle()->frameMargins().isNull()) {
            // The window manager has framed the window (it is moved there, or painted once
            // mapped): its frame is now known, and a frame that came out larger than the one
            // guessed is brought inside once. Later moves are the user's.
            framed_ = true;
            QTimer::singleShot(0, w, [w] { KeepOnScreen(*w); });
        }
        return false;
    }

private:
    bool framed_ = false;
};

std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return FromQt(QDir::toNativeSeparators(path));
}
} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(ui::DialogKind kind, const std::string& text,
                                            const std::vector<ui::DialogButton>& buttons,
                                            const std::string& applicationTitle, QWidget* parent,
                                            const std::string& caption) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(IconOf(kind));
    box->setWindowTitle(caption.empty() ? TitleOf(kind, applicationTitle) : ToQt(caption));
    box->setTextFormat(Qt::PlainText);
    box->setText(Shown(text));
    std::vector<ui::DialogButton> shown = buttons;
    if (shown.empty())
        shown.push_back(ui::DialogButton::OK);
    QMessageBox::StandardButtons standard;
    for (ui::DialogButton b : shown)
        standard |= StandardOf(b);
    box->setStandardButtons(standard);
    for (ui::DialogButton b : shown)
        box->button(StandardOf(b))->setText(QString::fromUtf8(ItalianText(b)));
    box->setDefaultButton(StandardOf(shown.front()));
    // The buttons in the program's order, for whoever answers the box in its place.
    QVariantList order;
    for (ui::DialogButton b : shown)
        order << static_cast<int>(b);
    box->setProperty("velcaroButtons", order);
    // Esc answers with the safest button offered: Cancel, else No, else the only one.
    for (ui::DialogButton safe : {ui::DialogButton::Cancel, ui::DialogButton::No})
        if (std::find(shown.begin(), shown.end(), safe) != shown.end()) {
            box->setEscapeButton(StandardOf(safe));
            break;
        }
    return box;
}

ui::DialogKind KindOf(const QMessageBox& box) {
    switch (box.icon()) {
    case QMessageBox::Critical:
        return ui::DialogKind::Error;
    case QMessageBox::Warning:
        return ui::DialogKind::Warning;
    case QMessageBox::Information:
        return ui::DialogKind::Information;
    case QMessageBox::Question:
        return ui::DialogKind::Confirmation;
    default:
        return ui::DialogKind::Message;
    }
}

ui::DialogButton ButtonOf(int standardButton) {
    switch (standardButton) {
    case QMessageBox::Yes:
        return ui::DialogButton::Yes;
    case QMessageBox::No:
        return ui::DialogButton::No;
    case QMessageBox::Cancel:
        return ui::DialogButton::Cancel;
    default:
        return ui::DialogButton::OK;
    }
}

void QtHost::Register(const ui::Form& form, QWidget* window) {
    windows_[&form] = window;
    if (window && !window->property("velcaroKeptOnScreen").toBool()) {
        new ScreenKeeper(*window); // the window's child: goes with it
        ElideListTexts(*window);
        window->setProperty("velcaroKeptOnScreen", true);
    }
}

void QtHost::Unregister(const ui::Form& form) {
    windows_.erase(&form);
}

QWidget* QtHost::WindowOf(const ui::Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.data();
}

void QtHost::RunModal(ui::Form& form) {
    QWidget* w = WindowOf(form);
    if (!w)
        throw Error("La finestra '" + form.Name() + "' non ha una vista.");
    const QPointer<QWidget> window(w);
    const Qt::WindowModality before = w->windowModality();
    Binder::ShowHeldRefreshes(); // the window opens showing what the handler made of it
    if (!w->isVisible())
        BlockOwners(*w);
    w->show(); // placed on its screen as it shows (ScreenKeeper)
    w->raise();
    w->activateWindow();
    auto done = [&form] { return form.ModalResult() != ui::mrNone || !form.Visible(); };
    if (modalHook) {
        modalHook(form);
        HideFindDialogsOf(form);
        if (window) {
            window->hide();
            window->setWindowModality(before);
        }
        return;
    }
    // The result is set by handlers that run inside events, so each processed event is a
    // chance to see it; the observer only wakes the loop for changes made otherwise.
    const int id = form.Observe([] {
        if (auto* d = QAbstractEventDispatcher::instance())
            d->wakeUp();
    });
    while (!done() && window) {
        Binder::ShowHeldRefreshes();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    form.Unobserve(id);
    HideFindDialogsOf(form);
    if (window) {
        window->hide();
        window->setWindowModality(before);
    }
}

void QtHost::BlockOwners(QWidget& w) {
    // Modal to the program's windows, not to the whole application: the help viewer, a
    // window of its own, stays usable while a modal window asks for it. The windows below
    // are the owners of this one: every other window of the program that is shown.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) {
        for (const auto& [f, win] : windows_)
            if (win && win != &w && win->isVisible() && f->Visible()) {
                owner = win;
                break;
            }
    }
    if (!owner || !owner->windowHandle()) {
        w.setWindowModality(Qt::ApplicationModal);
        return;
    }
    w.setWindowModality(Qt::WindowModal);
    w.winId(); // the native window, so that its owner can be set before it is shown
    if (QWindow* handle = w.windowHandle())
        handle->setTransientParent(owner->windowHandle());
}

void QtHost::ShowModeless(ui::Form& form) {
    if (QWidget* w = WindowOf(form)) {
        Binder::ShowHeldRefreshes();
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void QtHost::HideForm(ui::Form& form) {
    HideFindDialogsOf(form);
    if (QWidget* w = WindowOf(form))
        w->hide();
}

void QtHost::ProcessMessages() {
    Binder::ShowHeldRefreshes();
    QCoreApplication::processEvents();
    if (onProcessMessages)
        onProcessMessages();
}

QWidget* QtHost::DialogParent() const {
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

ui::DialogButton QtHost::MessageDialog(ui::DialogKind kind, const std::string& text,
                                       const std::vector<ui::DialogButton>& buttons,
                                       const std::string& caption) {
    Binder::ShowHeldRefreshes(); // the windows behind the box show what led to it
    auto box = MakeMessageBox(kind, text, buttons, app_ ? app_->Title() : std::string("Velcaro"),
                              DialogParent(), caption);
    if (dialogHook)
        return dialogHook(*box);
    // With standard buttons, exec() answers the button pressed (the escape button for Esc).
    return ButtonOf(box->exec());
}

std::optional<std::string> QtHost::OpenFileDialog(const ui::FileDialogOptions& o) {
    Binder::ShowHeldRefreshes();
    if (fileDialogHook)
        return fileDialogHook(o, false);
    return Chosen(QFileDialog::getOpenFileName(DialogParent(), ToQt(o.title), ResolvedStart(o),
                                               QtFileFilter(o.filter)));
}

std::optional<std::string> QtHost::SaveFileDialog(const ui::FileDialogOptions& o) {
    Binder::ShowHeldRefreshes();
    if (fileDialogHook)
        return fileDialogHook(o, true);
    QFileDialog dialog(DialogParent(), ToQt(o.title), ResolvedStart(o), QtFileFilter(o.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!o.defaultExt.empty()) {
        std::string ext = o.defaultExt;
        if (ext.front() == '.')
            ext.erase(0, 1);
        dialog.setDefaultSuffix(ToQt(ext));
    }
    // The kind of file chosen gives a bare name its extension: "riepilogo" saved under
    // "Documento PDF (*.pdf)" becomes riepilogo.pdf, not riepilogo.xlsx.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        const auto m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(f);
        if (m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return Chosen(dialog.selectedFiles().front());
}

std::optional<std::string> QtHost::FontDialog(const std::string& current) {
    Binder::ShowHeldRefreshes();
    if (fontDialogHook)
        return fontDialogHook(current);
    QFont font;
    if (!font.fromString(ToQt(current)))
        font.setFamily(ToQt(current));
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, DialogParent());
    if (!ok)
        return std::nullopt;
    return FromQt(chosen.toString());
}

void QtHost::ShowFindDialog(ui::Form& owner, ui::FindOptions& dialog,
                            ui::FindReplaceTarget& target) {
    ShowFindReplace(owner, dialog, target, false);
}

void QtHost::ShowReplaceDialog(ui::Form& owner, ui::FindOptions& dialog,
                               ui::FindReplaceTarget& target) {
    ShowFindReplace(owner, dialog, target, true);
}

void QtHost::ShowFindReplace(ui::Form& owner, ui::FindOptions& dialog,
                             ui::FindReplaceTarget& target, bool replace) {
    QWidget* window = WindowOf(owner);
    if (!window)
        throw Error("La finestra '" + owner.Name() + "' non ha una vista.");
    Binder::ShowHeldRefreshes();
    FindReplaceDialog* shown = nullptr;
    for (FindReplaceDialog* d :
         window->findChildren<FindReplaceDialog*>(Qt::FindDirectChildrenOnly))
        if (d->IsReplace() == replace)
            shown = d;
    if (!shown)
        shown = new FindReplaceDialog(window, replace); // the window's child: goes with it
    if (!shown->isVisible())
        shown->Attach(owner, dialog, target); // a dialog on screen keeps what the user typed
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void QtHost::HideFindDialogsOf(const ui::Form& form) {
    if (QWidget* window = WindowOf(form))
        for (FindReplaceDialog* d :
             window->findChildren<FindReplaceDialog*>(Qt::FindDirectChildrenOnly))
            d->hide();
}

bool QtHost::PrintText(const std::string& documentName, const std::string& text,
                       const std::string& font) {
    Binder::ShowHeldRefreshes();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ToQt(documentName));
    bool confirmed = false;
    if (printDialogHook) {
        confirmed = printDialogHook(printer);
    } else {
        QPrintDialog dialog(&printer, DialogParent());
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    if (!confirmed)
        return false;
    QTextDocument document;
    QFont shownFont;
    if (!font.empty() && !shownFont.fromString(ToQt(font)))
        shownFont.setFamily(ToQt(font));
    document.setDefaultFont(shownFont);
    document.setPlainText(Shown(text));
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error)
        throw Error("Impossibile stampare \"" + documentName +
                    "\": la stampante non ha accettato il documento.");
    return true;
}

void QtHost::OpenUrl(const std::string& url) {
    const QString s = ToQt(url);
    const QUrl parsed(s);
    const bool web = parsed.isValid() && parsed.scheme().size() > 1; // "C:" is not a scheme
    const QUrl target = web ? parsed : QUrl::fromLocalFile(QDir::fromNativeSeparators(s));
    const auto report = [this, url, web] {
        MessageDialog(
            ui::DialogKind::Error,
            (web ? "Impossibile aprire l'indirizzo \"" : "Impossibile aprire il file \"") + url +
                "\":\rnessun programma del desktop è disponibile per aprirlo.",
            {ui::DialogButton::OK});
    };
    if (openUrlHook) {
        if (!openUrlHook(url))
            report();
        return;
    }
    // QDesktopServices hands the address to xdg-open and calls it opened as soon as xdg-open
    // starts: a document that no program opens then fails in silence, its reason on stderr.
    // xdg-open is run here instead and its exit status heard when it comes, the event loop
    // going on meanwhile (xdg-open may stay until the program it started ends).
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(target))
            report();
        return;
    }
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({web ? target.toString() : target.toLocalFile()});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const std::weak_ptr<const bool> host = alive_;
    const auto ended = [process, host, report](bool failed) {
        process->deleteLater();
        if (failed && !host.expired())
            report();
    };
    QObject::connect(process, &QProcess::finished, process,
                     [ended](int code, QProcess::ExitStatus status) {
                         ended(status != QProcess::NormalExit || code != 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [ended](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            ended(true);
    });
    process->start();
}

} // namespace velcaro::qt

namespace velcaro::qt {

void QtHost::ActionStarted() {
    Binder::HoldRefreshes();
}
void QtHost::ActionEnded() {
    Binder::ReleaseRefreshes();
}

} // namespace velcaro::qt
