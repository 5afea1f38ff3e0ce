// velcaro-screenshot OUT_DIR [PROGRAM_DIR]: starts the program's real windows, works through
// a packing calculation as a user would, and saves pictures of what the user sees:
// calcoli.png (the quantity window that "Calcola" opens, with its drawing), calcoli_fianco_b.png
// (the same row seen along B), calcoli_proposta.png and calcoli_riempito.png (a void filling
// proposed, then stored), ultimostrato.png (the last-layer window, top layers added),
// calcoli_strati.png (the quantity window with them), main.png (after the import and the
// calculation), stivaggio.png (the stowage window with a pallet, calculated and confirmed),
// dislocazione.png (the dislocation window, containers on the pallet), stivaggio_mezzo.png (the
// stowage window straight into the hold, before its "CALCOLA"), dislocazione_satura.png (the
// dislocation window with EUR pallets saturating the floor of a 40-foot container: a mixed
// pattern), costo.png, progress.png,
// about.png, splash.png, the catalogue windows (contenitori.png, contenitori_tabella.png,
// contenitori_filtro.png, pallet.png, separatori.png, separatori_tabella.png, automezzi.png,
// automezzi_tabella.png), the filter window (filtro.png), editor.png and editor_trova.png (the
// text editor, a word found, the find dialog over it); and riepilogo.pdf, the PDF summary of that
// analysis (tools/screenshot.sh makes pictures of its pages). Run it under a display (xvfb-run) or
// offscreen; QT_SCALE_FACTOR=1.5 shows the windows at 150 %.
#include "app/Program.h"
#include "app/ProgramViews.h"
#include "app/StartupOrder.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/View.h"
#include "platform/text/Regional.h"
#include "report/uFunction_Procedure.h"

#include "ui_uSplash.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <iostream>

namespace fs = std::filesystem;
using namespace velcaro;

namespace {

bool Save(QWidget* w, const fs::path& file) {
    if (!w)
        return false;
    w->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const bool ok = w->grab().save(QString::fromStdString(file.string()));
    std::cout << (ok ? "salvato " : "NON salvato ") << file.string() << "\n";
    return ok;
}

// Inside the quantity window's modal loop: its picture with the first solution shown, then
// one layer less written and top layers of a lower orientation added (the last-layer window
// is pictured inside its own loop), the import, and the close.
void WorkQuantityWindow(app::Program& program, qt::QtHost& host, const fs::path& out, bool& ok) {
    quantities::TfCalcoli& c = program.Window<velcaro::quantities::TfCalcoli>();
    quantities::TfUltimoStrato& u = program.Window<velcaro::quantities::TfUltimoStrato>();
    program.app.Dispatch([&] {
        // Arriving on the first row again shows its void-filling proposal.
        c.dbnCalcoli.UserPress(ui::NavButton::Next);
        c.dbnCalcoli.UserPress(ui::NavButton::Prior);
    });
    ok = Save(host.WindowOf(c), out / "calcoli.png") && ok;
    if (auto* lungoB = host.WindowOf(c)->findChild<QToolButton*>("tbFiancoB")) {
        lungoB->click();
        ok = Save(host.WindowOf(c), out / "calcoli_fianco_b.png") && ok;
        host.WindowOf(c)->findChild<QToolButton*>("tbFiancoA")->click();
    }
    // A row whose space left in plan takes turned pieces: the proposal, then the filling.
    bool proposta = false;
    program.app.Dispatch([&] {
        c.dbnCalcoli.UserPress(ui::NavButton::First);
        for (int i = 0; i < 6 && !proposta; ++i) {
            proposta = c.eQtaVuotoTOTALE.Text() != "0";
            if (!proposta)
                c.dbnCalcoli.UserPress(ui::NavButton::Next);
        }
    });
    if (proposta) {
        ok = Save(host.WindowOf(c), out / "calcoli_proposta.png") && ok;
        program.app.Dispatch([&] { c.bbRiempiVuoti.UserClick(); });
        ok = Save(host.WindowOf(c), out / "calcoli_riempito.png") && ok;
    } else {
        std::cout << "nessuna soluzione propone un riempimento\n";
    }
    program.app.Dispatch([&] { c.dbnCalcoli.UserPress(ui::NavButton::First); });
    program.app.Dispatch([&] {
        // One layer less, written, leaves room for layers of a lower orientation on top.
        for (int i = 0; i < 6; ++i) {
            if (c.seModificaStrati.Value() > 1) {
                c.seModificaStrati.UserSpinDown();
                c.bbScriviStrati.UserClick();
            }
            c.cbUltimoStrato.UserDropDown();
            if (!c.cbUltimoStrato.Items().empty())
                return;
            c.dbnCalcoli.UserPress(ui::NavButton::Next);
        }
    });
    if (c.cbUltimoStrato.Items().empty()) {
        std::cout << "nessun orientamento per gli ultimi strati\n";
    } else {
        QTimer::singleShot(300, [&] {
            ok = Save(host.WindowOf(u), out / "ultimostrato.png") && ok;
            program.app.Dispatch([&] { u.bbOK.UserClick(); });
        });
        program.app.Dispatch([&] {
            c.cbUltimoStrato.UserChoose(static_cast<int>(c.cbUltimoStrato.Items().size()) - 1);
            c.cbAggiungereStrato.UserSetChecked(true);
        });
        ok = Save(host.WindowOf(c), out / "calcoli_strati.png") && ok;
    }
    program.app.Dispatch([&] {
        c.tbCalcolatrice.UserClick();
        c.bbClose.UserClick();
    });
}

// Inside the dislocation window's loop: the owner's sides chosen in order, the picture, OK.
void WorkDislocation(app::Program& program, qt::QtHost& host, const fs::path& out, bool save,
                     bool& ok) {
    auto& d = program.Window<velcaro::stowage::TfDislocazione>();
    program.app.Dispatch([&] {
        d.cbFirstDimensionOwner.UserChoose(0);
        d.cbSecondDimensionOwner.UserChoose(1);
    });
    if (save)
        ok = Save(host.WindowOf(d), out / "dislocazione.png") && ok;
    program.app.Dispatch([&] { d.bbOk.UserClick(); });
}

// Inside the stowage window's loop: a wooden EUR pallet two layers high, the containers laid
// on it and the pallets in the hold (each in the dislocation window), "CALCOLA" (its question
// answered Yes), two pallets high, OK; the picture, then the close button.
void WorkStowageWindow(app::Program& program, qt::QtHost& host, const fs::path& out, bool& ok) {
    auto& s = program.Window<velcaro::stowage::TfStivaggio>();
    program.app.Dispatch([&] {
        s.rgConsiderarePallet.UserChoose(1);
        s.cbPallet.UserChoose("LEGNO");
        s.dblcbPallet.UserChoose(std::string("EPAL"));
        s.seAltezzaPallet.UserSpinUp();
    });
    QTimer::singleShot(300, [&] { WorkDislocation(program, host, out, true, ok); });
    program.app.Dispatch([&] { s.bbAssocia_ImballoPallet.UserClick(); });
    program.app.Dispatch([&] { s.bbCalcoliPallet.UserClick(); });
    QTimer::singleShot(300, [&] { WorkDislocation(program, host, out, false, ok); });
    program.app.Dispatch([&] { s.bbAssocia_PalletMezzo.UserClick(); });
    program.app.Dispatch([&] {
        s.seQtaImpilabile.UserSpinUp();
        s.bbOK.UserClick();
    });
    ok = Save(host.WindowOf(s), out / "stivaggio.png") && ok;
    program.app.Dispatch([&] { s.bbClose.UserClick(); });
}

// The text editor with the container families open, "LEGNO" found with whole word, and the
// find dialog over the window: the screen is taken, the dialog being a window of its own.
bool PictureEditor(app::Program& program, qt::QtHost& host, const fs::path& out) {
    editor::TfEditor& e = program.Window<velcaro::editor::TfEditor>();
    host.fileDialogHook = [&](const ui::FileDialogOptions&, bool) {
        return std::optional<std::string>(
            program.app.ResolvePath("Testo\\Famiglie Contenitori.txt"));
    };
    e.Show();
    // What the user typed and ticked in the dialog is what it holds.
    e.FindDialog1.text = "LEGNO";
    e.FindDialog1.wholeWord = true;
    program.app.Dispatch([&] {
        e.miApri.UserClick();
        e.miCerca.UserClick();
        e.miCercaProssimo.UserClick();
    });
    host.fileDialogHook = nullptr;
    QWidget* window = host.WindowOf(e);
    auto* dialog = window ? window->findChild<QDialog*>("FindDialog") : nullptr;
    if (!window || !dialog) {
        std::cout << "NON salvato editor_trova.png: manca la finestra\n";
        return false;
    }
    bool ok = Save(window, out / "editor.png");
    // Under the text, so that the word found stays in sight.
    dialog->adjustSize();
    const QRect w = window->frameGeometry();
    dialog->move(w.right() - dialog->frameGeometry().width() - 16,
                 w.bottom() - dialog->frameGeometry().height() - 16);
    dialog->show();
    dialog->raise();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QThread::msleep(200);
    QCoreApplication::processEvents();
    const QRect area = w.united(dialog->frameGeometry());
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot =
        screen ? screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()) : QPixmap();
    const fs::path file = out / "editor_trova.png";
    const bool saved = !shot.isNull() && shot.save(QString::fromStdString(file.string()));
    std::cout << (saved ? "salvato " : "NON salvato ") << file.string() << "\n";
    e.Hide();
    return ok && saved;
}

// Runs `inside` from within the modal loop of the window that `open` shows. What it does to
// the windows goes through the application's dispatcher, one user action at a time, so that
// the views show it before a picture is taken.
void InsideModal(app::Program& program, const std::function<void()>& open,
                 const std::function<void()>& inside) {
    QTimer::singleShot(300, inside);
    program.app.Dispatch(open);
}

// The catalogue windows, each on a record worth showing, with their grid page; the filter
// window as the containers catalogue shows it, and the grid it leaves filtered.
void WorkCatalogues(app::Program& program, qt::QtHost& host, const fs::path& out, bool& ok) {
    auto act = [&program](const std::function<void()>& action) { program.app.Dispatch(action); };
    auto& m = program.Window<velcaro::analysis::TMainForm>();
    auto& contenitori = program.Window<velcaro::catalogues::TfTabellaContenitori>();
    auto& filtro = program.Window<velcaro::catalogues::TfFiltraggioRicerche>();
    InsideModal(
        program, [&] { m.sbContenitori.UserClick(); },
        [&] {
            act([&] { contenitori.Grid().UserClickRow(6); }); // 1200 × 800 × 975 mm
            ok = Save(host.WindowOf(contenitori), out / "contenitori.png") && ok;
            act([&] { contenitori.TablePage().UserClick(); });
            ok = Save(host.WindowOf(contenitori), out / "contenitori_tabella.png") && ok;
            InsideModal(
                program, [&] { contenitori.FilterButton()->UserClick(); },
                [&] {
                    act([&] { filtro.cbFiltroAttivo.UserSetChecked(true); });
                    act([&] { filtro.cbFiltraggioFamiglia.UserChoose("CASSETTA ODETTE"); });
                    ok = Save(host.WindowOf(filtro), out / "filtro.png") && ok;
                    act([&] { filtro.BitBtn3.UserClick(); });
                });
            ok = Save(host.WindowOf(contenitori), out / "contenitori_filtro.png") && ok;
            InsideModal(
                program, [&] { contenitori.FilterButton()->UserClick(); },
                [&] { act([&] { filtro.BitBtn2.UserClick(); }); });
            act([&] { contenitori.CancelBtn.UserClick(); });
        });
    auto& pallet = program.Window<velcaro::catalogues::TfTabellaPallet>();
    InsideModal(
        program, [&] { m.sbTabellaPallet.UserClick(); },
        [&] {
            ok = Save(host.WindowOf(pallet), out / "pallet.png") && ok;
            act([&] { pallet.CancelBtn.UserClick(); });
        });
    auto& separatori = program.Window<velcaro::catalogues::TfTabellaSeparatori>();
    InsideModal(
        program, [&] { m.sbSeparatori.UserClick(); },
        [&] {
            act([&] { separatori.Grid().UserClickRow(2); });
            ok = Save(host.WindowOf(separatori), out / "separatori.png") && ok;
            act([&] { separatori.TablePage().UserClick(); });
            ok = Save(host.WindowOf(separatori), out / "separatori_tabella.png") && ok;
            act([&] { separatori.CancelBtn.UserClick(); });
        });
    auto& automezzi = program.Window<velcaro::catalogues::TfAutomezzi>();
    InsideModal(
        program, [&] { m.sbAutomezzi.UserClick(); },
        [&] {
            // A description being changed: the status bar tells.
            act([&] {
                dynamic_cast<ui::DBEdit&>(*automezzi.FindControl("dbeDescrizione"))
                    .UserType("Semirimorchio telonato ribassato");
            });
            ok = Save(host.WindowOf(automezzi), out / "automezzi.png") && ok;
            act([&] { automezzi.TablePage().UserClick(); });
            ok = Save(host.WindowOf(automezzi), out / "automezzi_tabella.png") && ok;
            act([&] { automezzi.CancelBtn.UserClick(); });
        });
}

// Inside the stowage window's loop: a wooden EUR pallet, the pallets in the hold asked with
// "Si" to saturate the floor; the picture of the dislocation window showing the pattern, its
// OK, then the close button.
void WorkSaturation(app::Program& program, qt::QtHost& host, const fs::path& out, bool& ok) {
    auto& s = program.Window<velcaro::stowage::TfStivaggio>();
    auto& d = program.Window<velcaro::stowage::TfDislocazione>();
    program.app.Dispatch([&] {
        s.rgConsiderarePallet.UserChoose(1);
        s.cbPallet.UserChoose("LEGNO");
        s.dblcbPallet.UserChoose(std::string("EPAL"));
    });
    QTimer::singleShot(300, [&] {
        program.app.Dispatch([&] { d.rgSaturaPallet.UserChoose(1); });
        ok = Save(host.WindowOf(d), out / "dislocazione_satura.png") && ok;
        program.app.Dispatch([&] { d.bbOk.UserClick(); });
    });
    program.app.Dispatch([&] { s.bbAssocia_PalletMezzo.UserClick(); });
    program.app.Dispatch([&] { s.bbClose.UserClick(); });
}

} // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::cerr << "uso: velcaro-screenshot CARTELLA_USCITA [CARTELLA_PROGRAMMA]\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path programDir =
        argc > 2 ? fs::path(argv[2]) : fs::path(VELCARO_PROGRAM_DIR_DEFAULT);
    fs::create_directories(out);
    text::SetRegional(text::RegionalSettings::Italian());

    qt::QtHost host;
    // Every question is answered Yes, every message acknowledged, and all are listed.
    host.dialogHook = [](QMessageBox& box) {
        std::cout << "dialogo: " << box.text().toStdString() << "\n";
        return box.standardButtons().testFlag(QMessageBox::Yes) ? ui::DialogButton::Yes
                                                                : ui::DialogButton::OK;
    };
    app::Program program(host, programDir.string());
    host.SetApplication(&program.app);
    bool ok = true;
    {
        app::ProgramViews views(program, host);
        app::StartOptions options;
        options.splashDelay = false;
        views.Install(options);
        options.showSplash = [&](analysis::TAboutBox& splash) {
            auto view = qt::LoadAndBind<Ui::AboutBox, QDialog>(splash, host);
            view->window->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
            view->ui.Panel1->setLineWidth(splash.PanelBorderWidth());
            ok = Save(view->window.get(), out / "splash.png") && ok;
        };
        program.Start(options);

        analysis::TMainForm& m = program.Window<velcaro::analysis::TMainForm>();
        program.app.Dispatch([&] {
            m.cbCategorieContenitori.UserChoose(1); // CASSA di LEGNO
            m.cbNormalizzato.UserChoose("Cassa legno 1200x800 H 600");
            m.mePesoManufatto.UserType("850");
            m.meLarghezzaManufatto.UserType("180");
            m.meLunghezzaManufatto.UserType("260");
            m.meAltezzaManufatto.UserType("120");
            m.meAltezzaCompenetra.UserType("15");
            m.cbMezzo.UserChoose("Semirimorchio telonato 13,6 m");
        });
        // "Calcola" shows the quantity window modally: the pictures are taken from inside its
        // loop, and the window is then worked as a user would and closed.
        QTimer::singleShot(300, [&] { WorkQuantityWindow(program, host, out, ok); });
        program.app.Dispatch([&] { m.bbCalcoli.UserClick(); });
        // The stowage with a pallet, confirmed: the main window then shows its totals.
        QTimer::singleShot(300, [&] { WorkStowageWindow(program, host, out, ok); });
        program.app.Dispatch([&] { m.sbMezzo.UserClick(); });
        ok = Save(views.WindowOf(*program.app.MainForm()), out / "main.png") && ok;
        // Opened again, as it starts: no pallet, straight into the hold.
        QTimer::singleShot(300, [&] {
            auto& s = program.Window<velcaro::stowage::TfStivaggio>();
            ok = Save(host.WindowOf(s), out / "stivaggio_mezzo.png") && ok;
            program.app.Dispatch([&] { s.bbClose.UserClick(); });
        });
        program.app.Dispatch([&] { m.sbMezzo.UserClick(); });
        // EUR pallets in a 40-foot container: 25 as the best pattern lays them, 20 as a grid.
        program.app.Dispatch([&] { m.cbMezzo.UserChoose("Container 40 piedi"); });
        QTimer::singleShot(300, [&] { WorkSaturation(program, host, out, ok); });
        program.app.Dispatch([&] { m.sbMezzo.UserClick(); });
        program.Window<velcaro::analysis::TAboutBox>().Show();
        // The transport cost and progress windows as they first appear.
        program.Window<velcaro::stowage::TfCostoTrasporto>().Show();
        ok = Save(host.WindowOf(program.Window<velcaro::stowage::TfCostoTrasporto>()),
                  out / "costo.png") &&
             ok;
        program.Window<velcaro::stowage::TfCostoTrasporto>().Hide();
        program.Window<velcaro::report::TProgress>().Show();
        ok = Save(host.WindowOf(program.Window<velcaro::report::TProgress>()),
                  out / "progress.png") &&
             ok;
        program.Window<velcaro::report::TProgress>().Hide();
        ok = Save(views.WindowOf(program.Window<velcaro::analysis::TAboutBox>()),
                  out / "about.png") &&
             ok;
        program.Window<velcaro::analysis::TAboutBox>().Hide();
        ok = PictureEditor(program, host, out) && ok;
        WorkCatalogues(program, host, out, ok);

        // The PDF summary of this analysis, with a transport cost as the cost window takes it.
        host.openUrlHook = [](const std::string&) { return true; };
        program.state.ExcelMezzo.CostoTrasporto = 480;
        auto& progress = program.Window<velcaro::report::TProgress>();
        if (progress.Export) {
            const fs::path pdf = out / "riepilogo.pdf";
            program.app.Dispatch([&] { progress.Export->EsportaExcel(pdf.string()); });
            std::cout << (fs::exists(pdf) ? "salvato " : "NON salvato ") << pdf.string() << "\n";
            ok = fs::exists(pdf) && ok;
        }
    }
    return ok ? 0 : 1;
}
