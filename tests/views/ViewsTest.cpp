// Every window's layout holds a widget of the right kind for each of its controls, and the
// about window shows the right things in each of its two modes.
#include "app/Program.h"
#include "app/ProgramViews.h"
#include "app/StartupOrder.h"
#include "drawings/qt/Panel.h"
#include "platform/help/HelpService.h"
#include "platform/qt/Binder.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/View.h"

#include "ui_Editor.h"
#include "ui_Progform.h"
#include "ui_uCalcoli.h"
#include "ui_uCostoTrasporto.h"
#include "ui_uDislocazione.h"
#include "ui_uMain.h"
#include "ui_uSplash.h"
#include "ui_uStivaggio.h"
#include "ui_uUltimoStrato.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace velcaro::analysis {
namespace {

using app::Program;
using app::ProgramViews;
using app::StartOptions;

struct Views : ::testing::Test {
    qt::QtHost host;
    Program program{host, VELCARO_PROGRAM_DIR_DEFAULT};

    // The start-up with every window's view made, without the splash's pause.
    void StartWithViews(ProgramViews& views) {
        StartOptions options;
        options.splashDelay = false;
        views.Install(options);
        program.Start(options);
    }
};

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& p : v)
        s += p + "\n";
    return s;
}

TEST_F(Views, MainWindowLayoutHasAWidgetOfTheRightKindForEveryControl) {
    TMainForm form(program.app, *program.dmModuloDati, program.state);
    QWidget window;
    Ui::MainForm ui;
    ui.setupUi(&window);
    EXPECT_EQ(Joined(qt::Binder::Problems(form, &window)), "");
    EXPECT_EQ(window.size(), QSize(794, 611));
}

TEST_F(Views, AboutWindowLayoutHasAWidgetOfTheRightKindForEveryControl) {
    TAboutBox form(program.app);
    QDialog window;
    Ui::AboutBox ui;
    ui.setupUi(&window);
    EXPECT_EQ(Joined(qt::Binder::Problems(form, &window)), "");
    EXPECT_EQ(window.size(), QSize(368, 467));
}

TEST_F(Views, AboutWindowShowsLoadingOnlyInSplashMode) {
    TAboutBox about(program.app);
    TAboutBox splash(program.app, "Splash");
    splash.SetSplashMode();
    auto aboutView = qt::LoadAndBind<Ui::AboutBox, QDialog>(about, host);
    auto splashView = qt::LoadAndBind<Ui::AboutBox, QDialog>(splash, host);
    aboutView->window->show();
    splashView->window->show();
    QApplication::processEvents();
    EXPECT_FALSE(aboutView->ui.lbLoading->isVisible());
    EXPECT_TRUE(aboutView->ui.bbOK->isVisible());
    EXPECT_TRUE(splashView->ui.lbLoading->isVisible());
    EXPECT_EQ(splashView->ui.lbLoading->text(), "Caricamento in corso...");
    EXPECT_FALSE(splashView->ui.bbOK->isVisible());
    EXPECT_EQ(splash.PanelBorderWidth(), 3);
}

// The version is the project's, the same that --version and the package give; it stands
// between the name and the description, in the about window and in the splash alike.
TEST_F(Views, AboutWindowAndSplashShowTheProjectVersion) {
    TAboutBox about(program.app);
    TAboutBox splash(program.app, "Splash");
    splash.SetSplashMode();
    for (TAboutBox* form : {&about, &splash}) {
        auto view = qt::LoadAndBind<Ui::AboutBox, QDialog>(*form, host);
        view->window->show();
        QApplication::processEvents();
        const QLabel& version = *view->ui.lbNumeroVersione;
        EXPECT_TRUE(version.isVisible());
        EXPECT_EQ(version.text(), QStringLiteral("Versione " VELCARO_PROJECT_VERSION));
        for (const QWidget* other :
             {static_cast<QWidget*>(view->ui.Label1), static_cast<QWidget*>(view->ui.lbVersione),
              static_cast<QWidget*>(view->ui.Label3)})
            EXPECT_FALSE(version.geometry().intersects(other->geometry()))
                << other->objectName().toStdString();
        EXPECT_GE(version.width(), version.sizeHint().width());
    }
}

TEST_F(Views, StartUpBuildsTheViewsAndShowsTheMainWindowOnItsLogo) {
    host.dialogHook = [](QMessageBox&) {
        ADD_FAILURE() << "no dialog expected at start-up";
        return ui::DialogButton::OK;
    };
    ProgramViews views(program, host);
    StartWithViews(views);
    EXPECT_TRUE(program.Window<velcaro::analysis::TMainForm>().Visible());
    ASSERT_NE(views.WindowOf(*program.app.MainForm()), nullptr);
    EXPECT_TRUE(views.WindowOf(*program.app.MainForm())->isVisible());
    EXPECT_EQ(views.WindowOf(*program.app.MainForm())->windowTitle(), "Velcaro");
    EXPECT_EQ(program.Window<velcaro::analysis::TMainForm>().iImage.Picture(), "Images\\LOGO.jpg");
    EXPECT_EQ(program.dmModuloDati->tbContenitori.RecordCount(), 28);
}

// The names of the widgets Tab visits from the first one, once round the window.
std::vector<std::string> TabSequence(QWidget* window) {
    std::vector<std::string> names;
    QWidget* start = window->nextInFocusChain();
    while (start && (!(start->focusPolicy() & Qt::TabFocus) || !start->isVisibleTo(window) ||
                     !start->isEnabledTo(window)))
        start = start->nextInFocusChain();
    if (!start)
        return names;
    start->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget* first = QApplication::focusWidget();
    for (int i = 0; i < 200; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            break;
        QWidget* named = f;
        while (named && named->objectName().isEmpty())
            named = named->parentWidget();
        names.push_back(
            named ? named->objectName().toStdString() +
                        (named != f ? "/" + std::string(f->metaObject()->className()) : "")
                  : "?");
        // A text editor takes Tab as a character; Ctrl+Tab leaves it.
        auto* text = qobject_cast<QPlainTextEdit*>(f);
        QTest::keyClick(f, Qt::Key_Tab,
                        text && !text->tabChangesFocus() ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::processEvents();
        if (QApplication::focusWidget() == first)
            break;
    }
    return names;
}

// Every control the user can type in, pick from or press is reached by Tab, in the order
// the window is read; the main window's order is spelled out.
TEST_F(Views, TabReachesEveryInputControlInReadingOrder) {
    host.dialogHook = [](QMessageBox&) { return ui::DialogButton::OK; };
    ProgramViews views(program, host);
    StartWithViews(views);
    for (ui::Form* form :
         std::vector<ui::Form*>{&program.Window<velcaro::analysis::TMainForm>(),
                                &program.Window<velcaro::quantities::TfCalcoli>(),
                                &program.Window<velcaro::stowage::TfCostoTrasporto>(),
                                &program.Window<velcaro::quantities::TfUltimoStrato>(),
                                &program.Window<velcaro::stowage::TfStivaggio>(),
                                &program.Window<velcaro::stowage::TfDislocazione>()}) {
        QWidget* window = host.WindowOf(*form);
        ASSERT_NE(window, nullptr) << form->Name();
        window->show();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
        const auto seq = TabSequence(window);
        for (const ui::Control* c : form->Controls()) {
            QWidget* w = window->findChild<QWidget*>(QString::fromStdString(c->Name()));
            if (!c->CanFocus() || !w || !w->isVisibleTo(window) || !w->isEnabledTo(window) ||
                !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QGroupBox*>(w))
                continue;
            EXPECT_NE(std::find(seq.begin(), seq.end(), c->Name()), seq.end())
                << form->Name() << "." << c->Name() << " is not reached by Tab";
        }
        if (form == &program.Window<velcaro::analysis::TMainForm>()) {
            std::string all;
            for (const auto& n : seq)
                all += n + " ";
            // The "..." speed buttons beside their lists, in the order they are read.
            EXPECT_EQ(all, "cbCategorieContenitori sbContenitori cbNormalizzato mePesoManufatto "
                           "meLarghezzaManufatto meLunghezzaManufatto meAltezzaManufatto "
                           "meLarghezzaCompenetra meLunghezzaCompenetra meAltezzaCompenetra "
                           "rgTramezzi/QRadioButton rgTramezzi/QRadioButton sbEditor "
                           "sbSeparatori cbMezzo sbAutomezzi sbTabellaPallet bbCalcoli "
                           "bbStampa bbCancel bbHelp bbSplash bbClose ");
        }
        if (form != &program.Window<velcaro::analysis::TMainForm>())
            window->hide();
    }
}

// The help each window's F1 asks for: its context number, else the topic of its help button.
struct WindowHelp {
    const char* window;
    help::HelpRequest request;
};
const WindowHelp kF1[] = {
    {"MainForm", help::HelpRequest::ForContext(2)},
    {"fAutomezzi", help::HelpRequest::ForContext(8)},
    {"fTabellaSeparatori", help::HelpRequest::ForTopic("TabellaTramezzi")},
    {"fCalcoli", help::HelpRequest::ForContext(3)},
    {"fStivaggio", help::HelpRequest::ForContext(4)},
    {"AboutBox", help::HelpRequest::ForTopic("Programma")},
    {"fTabellaContenitori", help::HelpRequest::ForContext(6)},
    {"fTabellaPallet", help::HelpRequest::ForContext(6)},
    {"fDislocazione", help::HelpRequest::ForTopic("Dislocazione")},
    {"fFiltraggioRicerche", help::HelpRequest::ForTopic("FiltraggioRicerche")},
    {"Progress", help::HelpRequest::ForTopic("Esporta")},
    {"fCostoTrasporto", help::HelpRequest::ForTopic("Esporta")},
    {"fEditor", help::HelpRequest::ForContext(13)},
    {"fUltimoStrato", help::HelpRequest::ForTopic("UltimiStrati")},
};

// The keyboard alone works every window: Tab from the first control reaches each enabled
// control exactly once (speed buttons such as "..." and "Stivaggio" too) and comes back to
// the first; F1 there opens the window's help.
TEST_F(Views, TabWalksEveryWindowOnceRoundAndF1OpensItsHelp) {
    host.dialogHook = [](QMessageBox&) { return ui::DialogButton::OK; };
    help::RecordingHelpService help;
    program.app.SetHelp(&help);
    struct HelpGoes { // the main window closes the help as it goes: not this one, gone first
        ui::Application& app;
        ~HelpGoes() { app.SetHelp(nullptr); }
    } helpGoes{program.app};
    ProgramViews views(program, host);
    StartWithViews(views);
    // "Stivaggio" is enabled by a calculation; enabled here, it must be on the walk.
    program.app.Dispatch(
        [&] { program.Window<velcaro::analysis::TMainForm>().sbMezzo.SetEnabled(true); });
    int walked = 0;
    app::ForEachWindow(app::StartupOrder{}, [&]<class W>() {
        ui::Form& form = program.Window<typename W::Form>();
        QWidget* window = host.WindowOf(form);
        ASSERT_NE(window, nullptr) << form.Name();
        const bool wasVisible = window->isVisible();
        window->show();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
        const auto seq = TabSequence(window);
        ASSERT_FALSE(seq.empty()) << form.Name() << ": Tab reaches nothing";
        EXPECT_LT(seq.size(), 200u) << form.Name() << ": Tab never comes back to the first control";
        for (const ui::Control* c : form.Controls()) {
            QWidget* w = window->findChild<QWidget*>(QString::fromStdString(c->Name()));
            const bool button = dynamic_cast<const ui::Button*>(c) != nullptr;
            if (!(c->CanFocus() || button) || !w || !w->isVisibleTo(window) ||
                !w->isEnabledTo(window) || qobject_cast<QGroupBox*>(w) ||
                qobject_cast<QLabel*>(w) || (!(w->focusPolicy() & Qt::TabFocus) && !button))
                continue;
            EXPECT_EQ(std::count(seq.begin(), seq.end(), c->Name()), 1)
                << form.Name() << "." << c->Name() << " is not reached by Tab exactly once";
        }
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr) << form.Name();
        help.ShowContext(1); // so that a dead F1 shows
        QTest::keyClick(first, Qt::Key_F1);
        QApplication::processEvents();
        const auto expected = std::find_if(std::begin(kF1), std::end(kF1),
                                           [&](const auto& h) { return form.Name() == h.window; });
        ASSERT_NE(expected, std::end(kF1)) << form.Name();
        EXPECT_EQ(help.LastRequest(), expected->request) << form.Name() << ": F1";
        ++walked;
        if (!wasVisible)
            window->hide();
    });
    EXPECT_EQ(walked, 14);
}

// Tab leaves a grid for the next control at once: it never walks the grid's cells or rows,
// so the row chosen (the current solution, the current record) stays as it was.
TEST_F(Views, TabLeavesEveryGridWithoutMovingItsRow) {
    host.dialogHook = [](QMessageBox&) { return ui::DialogButton::OK; };
    ProgramViews views(program, host);
    StartWithViews(views);
    for (ui::Form* form : std::vector<ui::Form*>{
             &program.Window<velcaro::quantities::TfCalcoli>(),
             &program.Window<velcaro::catalogues::TfTabellaContenitori>(),
         }) {
        QWidget* window = host.WindowOf(*form);
        ASSERT_NE(window, nullptr) << form->Name();
        window->show();
        QApplication::setActiveWindow(window);
        auto* grid = window->findChild<QTableView*>("DBGrid1");
        ASSERT_NE(grid, nullptr) << form->Name();
        if (auto* tabs = window->findChild<QTabWidget*>("PageControl1"))
            tabs->setCurrentIndex(1); // the catalogue's grid page
        QApplication::processEvents();
        grid->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(grid->hasFocus()) << form->Name();
        const QModelIndex before = grid->currentIndex();
        QTest::keyClick(grid, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(grid->hasFocus()) << form->Name() << ": Tab stayed in the grid";
        EXPECT_EQ(grid->currentIndex(), before) << form->Name() << ": Tab moved the grid's row";
        window->hide();
    }
}

// Leaving the cost box at 0 by clicking OK shows the zero error; the user's release goes to
// that message box, and the click on OK must still count: the window closes with Tag 0.
TEST_F(Views, AClickWhoseReleaseAnExitCheckBoxTookStillPressesTheButton) {
    ProgramViews views(program, host);
    StartWithViews(views);
    auto& cost = program.Window<velcaro::stowage::TfCostoTrasporto>();
    QWidget* window = host.WindowOf(cost);
    ASSERT_NE(window, nullptr);
    auto* ok = window->findChild<QPushButton*>("bbOK");
    ASSERT_NE(ok, nullptr);
    std::string boxText;
    bool stayedOpen = false;
    program.state.ExcelMezzo.CostoTrasporto = 77; // OK writes the cost it reads: 0
    QTimer::singleShot(0, window, [&] {
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
        // The message box of the exit check: the user clicks its OK (press and release).
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxText = box->text().toStdString();
            QAbstractButton* boxOk = box->buttons().front();
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                              boxOk->mapTo(box, boxOk->rect().center()));
        });
        // Only the press on OK: its release went to the box.
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {},
                          ok->mapTo(window, ok->rect().center()));
        QApplication::processEvents();
        stayedOpen = cost.Visible() && cost.ModalResult() == ui::mrNone;
        if (stayedOpen)
            cost.Close(); // the click was lost: end the loop so the test can report it
    });
    cost.ShowModal();
    EXPECT_EQ(boxText, "Non è possibile fare una scelta\nsu una quantità che è zero...!");
    EXPECT_EQ(cost.Tag(), 0);
    EXPECT_FALSE(stayedOpen) << "the click on OK was lost";
    EXPECT_EQ(program.state.ExcelMezzo.CostoTrasporto, 0);
}

// Clicked anywhere in a masked box, the number typed is the number the box takes.
TEST_F(Views, ClickingIntoAMaskedBoxAndTypingGivesTheNumberTyped) {
    ProgramViews views(program, host);
    StartWithViews(views);
    QWidget* window = views.WindowOf(*program.app.MainForm());
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    auto* box = window->findChild<QLineEdit*>("mePesoManufatto");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().trimmed(), "0");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(box, "250");
    QApplication::processEvents();
    // Right-aligned ("!99999"): the free positions are leading blanks.
    EXPECT_EQ(program.Window<velcaro::analysis::TMainForm>().mePesoManufatto.Text(), "  250");
    EXPECT_EQ(box->text(), "  250");
}

// Nothing clipped or crowded: the open model list shows its longest entry whole, a label
// keeps clear of its box, the status bar's right panel keeps clear of the window's edge.
TEST_F(Views, TextsAreNeitherClippedNorCrowded) {
    host.dialogHook = [](QMessageBox&) { return ui::DialogButton::OK; };
    ProgramViews views(program, host);
    StartWithViews(views);
    QWidget* window = views.WindowOf(*program.app.MainForm());
    program.app.Dispatch([&] {
        program.Window<velcaro::analysis::TMainForm>().cbCategorieContenitori.UserChoose(
            "CASSA di LEGNO");
    });
    auto* models = window->findChild<QComboBox*>("cbNormalizzato");
    ASSERT_NE(models, nullptr);
    ASSERT_GT(models->count(), 0);
    auto* list = qobject_cast<QTreeView*>(models->view());
    ASSERT_NE(list, nullptr);
    int needed = 0;
    for (int col = 1; col < models->model()->columnCount(); ++col)
        needed += list->columnWidth(col); // each column sized to its contents
    EXPECT_GE(list->minimumWidth(), needed) << "the open list cuts its longest entry";

    auto* label = window->findChild<QLabel*>("lbPesoSeparatore");
    auto* box = window->findChild<QLineEdit*>("dbePesoSeparatore");
    ASSERT_TRUE(label && box);
    const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_LE(textEnd + 6, box->x()) << textEnd << " "
                                     << "\"" << label->text().toStdString() << "\" touches its box";

    QWidget* quantity = host.WindowOf(program.Window<velcaro::quantities::TfCalcoli>());
    const auto panels = quantity->findChild<QStatusBar*>("sbCalcoli")
                            ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(panels.isEmpty());
    EXPECT_GE(panels.back()->contentsMargins().right(), 8);
}

TEST_F(Views, QuantityWindowsLayoutsHaveAWidgetOfTheRightKindForEveryControl) {
    TMainForm main(program.app, *program.dmModuloDati, program.state);
    quantities::TfCalcoli calcoli(program.app, *program.dmModuloDati, program.state, main);
    QDialog calcoliWindow;
    Ui::fCalcoli calcoliUi;
    calcoliUi.setupUi(&calcoliWindow);
    EXPECT_EQ(Joined(qt::Binder::Problems(calcoli, &calcoliWindow)), "");
    // The layout with its drawing panel beside the controls.
    EXPECT_EQ(calcoliWindow.size(), QSize(1264, 552));

    quantities::TfUltimoStrato ultimo(program.app);
    QDialog ultimoWindow;
    Ui::fUltimoStrato ultimoUi;
    ultimoUi.setupUi(&ultimoWindow);
    EXPECT_EQ(Joined(qt::Binder::Problems(ultimo, &ultimoWindow)), "");
    EXPECT_EQ(ultimoWindow.size(), QSize(420, 332));
}

TEST_F(Views, QuantityWindowGridShowsTheSolutionColumnsWithTheirTitles) {
    ProgramViews views(program, host);
    StartWithViews(views);
    QWidget* window = host.WindowOf(program.Window<velcaro::quantities::TfCalcoli>());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "SCELTA delle QUANTITA'");
    auto* grid = window->findChild<QTableView*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles.join("|").toStdString(),
              "ID|Cont. [A]|Cont. [B]|Cont. [H]|Pz. [A]|Pz. [B]|Pz. [H]|Q.tà/Cont.|Q.tà 100%|"
              "Q.tà [A]|Q.tà [B]|N° Strati|Kg/m²|Kg/m²");
    ASSERT_NE(host.WindowOf(program.Window<velcaro::quantities::TfUltimoStrato>()), nullptr);
    EXPECT_EQ(host.WindowOf(program.Window<velcaro::quantities::TfUltimoStrato>())->windowTitle(),
              "SUPERATA la PORTATA MAX (Saturazione in H)");
}

// A drawing panel shows when the screen has room for it; "Disegno" hides it and the window
// narrows to its controls, every one of them still inside it (a status bar across it).
TEST_F(Views, DrawingPanelsCanBeHiddenAndShownAgain) {
    ProgramViews views(program, host);
    StartWithViews(views);
    struct Case {
        ui::Form* form;
        int without, with;
    };
    const Case cases[] = {
        {&program.Window<velcaro::quantities::TfCalcoli>(), 860, 1264},
        {&program.Window<velcaro::stowage::TfStivaggio>(), 760, 1240},
    };
    for (const Case& c : cases) {
        QWidget* window = host.WindowOf(*c.form);
        ASSERT_NE(window, nullptr) << c.form->Name();
        auto* toggle = window->findChild<QToolButton*>("tbDisegno");
        auto* panel = window->findChild<QWidget*>("pnDisegno");
        ASSERT_TRUE(toggle && panel) << c.form->Name();
        const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
        const bool room = screen >= c.with;
        EXPECT_EQ(toggle->isChecked(), room) << c.form->Name();
        // On a narrower screen the drawing narrows to the room there is, never below the
        // smallest drawing (the offscreen screen is 800 px wide: the smallest).
        const int with =
            std::clamp(screen, c.without + drawings::qt::kLarghezzaMinimaDisegno, c.with);
        EXPECT_EQ(toggle->isEnabled(), screen >= c.without + drawings::qt::kLarghezzaMinimaDisegno)
            << c.form->Name();
        for (const bool shown : {true, false, true}) {
            toggle->setChecked(shown);
            EXPECT_EQ(panel->isVisibleTo(window), shown) << c.form->Name();
            EXPECT_EQ(window->width(), shown ? with : c.without) << c.form->Name();
            if (auto* status = window->findChild<QStatusBar*>()) {
                EXPECT_EQ(status->width(), window->width()) << c.form->Name();
            }
            for (const ui::Control* control : c.form->Controls()) {
                auto* w = window->findChild<QWidget*>(QString::fromStdString(control->Name()));
                ASSERT_NE(w, nullptr) << control->Name();
                const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
                EXPECT_TRUE(window->rect().contains(inWindow))
                    << c.form->Name() << "." << control->Name() << " lies outside";
            }
        }
    }
}

TEST_F(Views, ExportWindowsLayoutsHaveAWidgetOfTheRightKindForEveryControl) {
    report::TProgress progress(program.app);
    QDialog progressWindow;
    Ui::Progress progressUi;
    progressUi.setupUi(&progressWindow);
    EXPECT_EQ(Joined(qt::Binder::Problems(progress, &progressWindow)), "");
    EXPECT_EQ(progressWindow.size(), QSize(400, 352));

    stowage::TfCostoTrasporto costo(program.app, program.state);
    QDialog costoWindow;
    Ui::fCostoTrasporto costoUi;
    costoUi.setupUi(&costoWindow);
    EXPECT_EQ(Joined(qt::Binder::Problems(costo, &costoWindow)), "");
    EXPECT_EQ(costoWindow.size(), QSize(420, 196));
}

TEST_F(Views, ProgressWindowTicksItsStepsAndDisablesTheMainWindowWhileShown) {
    ProgramViews views(program, host);
    StartWithViews(views);
    QWidget* window = host.WindowOf(program.Window<velcaro::report::TProgress>());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Visualizza progressione cicli...");
    auto* list = window->findChild<QTreeWidget*>("lvAvanzamento");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 8);
    EXPECT_EQ(list->topLevelItem(6)->text(0), "VALORI");

    program.Window<velcaro::report::TProgress>().Avvia("CREAZIONE REPORT in EXCEL", 8);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(views.WindowOf(*program.app.MainForm())->isEnabled());
    program.Window<velcaro::report::TProgress>().lvAvanzamento.SetChecked(0, true);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
    program.Window<velcaro::report::TProgress>().Chiudi();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(views.WindowOf(*program.app.MainForm())->isEnabled());
    ASSERT_NE(host.WindowOf(program.Window<velcaro::stowage::TfCostoTrasporto>()), nullptr);
    EXPECT_EQ(host.WindowOf(program.Window<velcaro::stowage::TfCostoTrasporto>())->windowTitle(),
              "COSTO TRASPORTO");
}

TEST_F(Views, StowageWindowsLayoutsHaveAWidgetOfTheRightKindForEveryControl) {
    stowage::TfStivaggio stivaggio(program.app, *program.dmModuloDati, program.state);
    QDialog stivaggioWindow;
    Ui::fStivaggio stivaggioUi;
    stivaggioUi.setupUi(&stivaggioWindow);
    EXPECT_EQ(Joined(qt::Binder::Problems(stivaggio, &stivaggioWindow)), "");
    // With the drawing panel beside the controls.
    EXPECT_EQ(stivaggioWindow.size(), QSize(1240, 516));

    stowage::TfDislocazione dislocazione(program.app);
    QDialog dislocazioneWindow;
    Ui::fDislocazione dislocazioneUi;
    dislocazioneUi.setupUi(&dislocazioneWindow);
    EXPECT_EQ(Joined(qt::Binder::Problems(dislocazione, &dislocazioneWindow)), "");
    // The drawing under the lists.
    EXPECT_EQ(dislocazioneWindow.size(), QSize(604, 500));
}

// The stowage windows as the start-up makes them: their captions, every text whole in its
// label, the captions of the boxes enabled with their boxes, the arrow and the light shown.
TEST_F(Views, StowageWindowsShowTheirTextsWholeAndCaptionsFollowTheirBoxes) {
    host.dialogHook = [](QMessageBox&) { return ui::DialogButton::OK; };
    ProgramViews views(program, host);
    StartWithViews(views);
    auto& stivaggio = program.Window<velcaro::stowage::TfStivaggio>();
    QWidget* window = host.WindowOf(stivaggio);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "STIVAGGIO nel MEZZO");
    QWidget* dislocazione = host.WindowOf(program.Window<velcaro::stowage::TfDislocazione>());
    ASSERT_NE(dislocazione, nullptr);
    EXPECT_EQ(dislocazione->windowTitle(), "SCELTA della DISLOCAZIONE");
    EXPECT_EQ(dislocazione->toolTip(), "Importa i Dati sulla Matrice");
    EXPECT_EQ(dislocazione->findChild<QLabel*>("iRightArrow")->property("picture").toString(),
              "Images\\FRECCIA.ICO");
    EXPECT_FALSE(dislocazione->findChild<QLabel*>("iRightArrow")->pixmap().isNull());
    EXPECT_FALSE(window->findChild<QLabel*>("iSemaforoPallet")->pixmap().isNull());

    for (QWidget* w : {window, dislocazione})
        for (QLabel* label : w->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(needed, label->width()) << label->objectName().toStdString() << " \""
                                              << label->text().toStdString() << "\" is cut";
        }
    EXPECT_EQ(window->findChild<QLabel*>("lbNumeroContenitori")->text(), "N° di CONTENITORI");

    auto* caption = window->findChild<QLabel*>("labLarghezzaPallet");
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->isEnabled()) << "the pallet boxes start disabled, their captions too";
    stivaggio.leLarghezzaPallet.SetEnabled(true);
    EXPECT_TRUE(caption->isEnabled());
    stivaggio.leLarghezzaPallet.SetEnabled(false);
    EXPECT_FALSE(caption->isEnabled());
    EXPECT_TRUE(window->findChild<QLabel*>("labQtaImpilabile")->isEnabled());
}

TEST_F(Views, EditorLayoutHasAWidgetOfTheRightKindForEveryControl) {
    editor::TfEditor form(program.app);
    QMainWindow window;
    Ui::fEditor ui;
    ui.setupUi(&window);
    EXPECT_EQ(Joined(qt::Binder::Problems(form, &window)), "");
}

// On the real widgets: Ctrl+P prints; F3 is "Cerca Prossimo"'s only, doing nothing while it is
// disabled and never opening the font dialog, which shows F3 too; the find dialog goes with
// the window.
TEST_F(Views, EditorShortCutsReachOnlyTheirOwnMenuItems) {
    int prints = 0;
    int fonts = 0;
    std::vector<std::string> messages;
    host.printDialogHook = [&](QPrinter&) {
        ++prints;
        return false;
    };
    host.fontDialogHook = [&](const std::string&) {
        ++fonts;
        return std::nullopt;
    };
    host.dialogHook = [&](QMessageBox& box) {
        messages.push_back(box.text().toStdString());
        return ui::DialogButton::OK;
    };
    ProgramViews views(program, host);
    StartWithViews(views);
    auto& editor = program.Window<velcaro::editor::TfEditor>();
    editor.Show();
    QWidget* window = host.WindowOf(editor);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "EDITOR di TESTO");
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    auto* memo = window->findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
    memo->setFocus();
    QTest::keyClicks(memo, "PALLET");

    QTest::keyClick(memo, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(prints, 1);
    QTest::keyClick(memo, Qt::Key_F3);
    EXPECT_TRUE(messages.empty());
    program.app.Dispatch([&] { editor.miCerca.UserClick(); });
    editor.FindDialog1.text = "CASSA";
    QApplication::processEvents(); // the find dialog takes the keyboard; the user clicks back
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    QTest::keyClick(memo, Qt::Key_F3);
    EXPECT_EQ(messages, std::vector<std::string>{"Non trovata \"CASSA\"."});
    EXPECT_EQ(fonts, 0);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("PALLET")) << "a short-cut is no typing";

    auto* findDialog = window->findChild<QDialog*>("FindDialog");
    ASSERT_NE(findDialog, nullptr);
    EXPECT_TRUE(findDialog->isVisible());
    editor.Hide();
    EXPECT_FALSE(findDialog->isVisible());
}

// "Si" in the dislocation window shows the pattern in the place of the lists' arrangement: the
// plan is painted (the units' colour in the panel), the figures are whole in their labels;
// "No" brings the arrangement back. The window keeps its size.
TEST_F(Views, DislocationWindowShowsThePatternInPlaceOfTheArrangement) {
    host.dialogHook = [](QMessageBox&) { return ui::DialogButton::OK; };
    ProgramViews views(program, host);
    StartWithViews(views);
    TMainForm& m = program.Window<TMainForm>();
    m.eLarghezzaEsterna.SetText("400");
    m.eLunghezzaEsterna.SetText("600");
    m.eLarghezzaMezzo.SetText("2352");
    m.eLunghezzaMezzo.SetText("12032");
    program.Window<velcaro::stowage::TfStivaggio>().SetTag(3);
    auto& d = program.Window<velcaro::stowage::TfDislocazione>();
    program.app.Dispatch([&] { d.FormActivate(); });
    QWidget* window = host.WindowOf(d);
    ASSERT_NE(window, nullptr);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(604, 500));
    auto* group = window->findChild<QGroupBox*>("gbSaturazione");
    ASSERT_NE(group, nullptr);
    QWidget* arrangement = window->findChild<QWidget*>("pnDisegno");
    ASSERT_NE(arrangement, nullptr);
    EXPECT_FALSE(group->isVisible());
    EXPECT_TRUE(arrangement->isVisible());

    program.app.Dispatch([&] { d.rgSaturaPallet.UserChoose(1); });
    QApplication::processEvents();
    EXPECT_TRUE(group->isVisible());
    EXPECT_FALSE(arrangement->isVisible());
    EXPECT_EQ(group->geometry(), arrangement->geometry());
    EXPECT_EQ(window->size(), QSize(604, 500));
    EXPECT_EQ(window->findChild<QLabel*>("lbSchema")->text(), "Schema saturato: 110 per piano");
    for (QLabel* label : group->findChildren<QLabel*>())
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->objectName().toStdString() << " is cut";
    QWidget* panel = window->findChild<QWidget*>("pbSchema");
    ASSERT_NE(panel, nullptr);
    const QImage image = panel->grab().toImage();
    int unitPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            unitPixels += image.pixelColor(x, y) == QColor(222, 190, 140) ? 1 : 0;
    // 110 containers of 400 x 600 mm on 12 032 x 2352 mm: most of the floor's picture, a
    // strip across the panel.
    EXPECT_GT(unitPixels, image.width() * image.height() / 8);

    program.app.Dispatch([&] { d.rgSaturaPallet.UserChoose(0); });
    QApplication::processEvents();
    EXPECT_FALSE(group->isVisible());
    EXPECT_TRUE(arrangement->isVisible());
    EXPECT_EQ(window->size(), QSize(604, 500));
    window->hide();
}

} // namespace
} // namespace velcaro::analysis
