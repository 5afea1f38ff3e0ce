/*
 * Tests of the Qt host layer. The first part checks standalone helpers: message boxes from
 * MakeMessageBox (icon, title, Italian button texts, line breaks), Qt's Italian translation,
 * GridModel alignment, and text, filter and colour conversions. The rest drives ui::Application
 * forms through a RecordingHost. Each form is tied to a plain QWidget by Register, and the boxes
 * the host raises are read back from its boxes list. Those tests cover the modal loop, modal
 * blocking, opening documents through a fake xdg-open put first on PATH, errors turned into boxes,
 * printing to PDF through a hooked dialog, and the find and replace dialogs.
 */
#include "QtTestSupport.h"

#include "platform/Error.h"
#include "platform/qt/GridModel.h"
#include "platform/qt/QtText.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace velcaro::qt {
namespace {

using ui::DialogButton;
using ui::DialogKind;

struct BoxCase {
    const char* fault;
    DialogKind kind;
    QMessageBox::Icon icon;
    const char* title;
};

// Every kind but the plain message gets a fixed Italian title. The plain message takes the title
// passed as the fourth argument, here "Velcaro Prova".
TEST(MessageBoxTest, EachKindHasItsIconAndTitle) {
    const BoxCase cases[] = {
        {"error shown without the critical icon", DialogKind::Error, QMessageBox::Critical,
         "Errore"},
        {"warning shown as something else", DialogKind::Warning, QMessageBox::Warning, "Avviso"},
        {"information icon lost", DialogKind::Information, QMessageBox::Information,
         "Informazioni"},
        {"confirmation without the question mark", DialogKind::Confirmation, QMessageBox::Question,
         "Conferma"},
        {"plain message not titled with the application", DialogKind::Message, QMessageBox::NoIcon,
         "Velcaro Prova"},
    };
    // A caption of its own replaces the kind's title.
    EXPECT_EQ(MakeMessageBox(DialogKind::Confirmation, "x", {DialogButton::Yes, DialogButton::No},
                             "Velcaro", nullptr, "Conferma Utente")
                  ->windowTitle(),
              QStringLiteral("Conferma Utente"));
    for (const auto& c : cases) {
        auto box = MakeMessageBox(c.kind, "x", {DialogButton::OK}, "Velcaro Prova");
        EXPECT_EQ(box->icon(), c.icon) << c.fault;
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title)) << c.fault;
    }
}

// ButtonOf must be the inverse of the mapping MakeMessageBox uses, so every row checks both
// directions.
TEST(MessageBoxTest, ButtonsCarryTheItalianTextsAndAnswerTheirButton) {
    auto box = MakeMessageBox(
        DialogKind::Confirmation, "q",
        {DialogButton::Yes, DialogButton::No, DialogButton::OK, DialogButton::Cancel}, "T");
    const struct {
        DialogButton b;
        QMessageBox::StandardButton standard;
        const char* text;
    } rows[] = {{DialogButton::Yes, QMessageBox::Yes, "Sì"},
                {DialogButton::No, QMessageBox::No, "No"},
                {DialogButton::OK, QMessageBox::Ok, "OK"},
                {DialogButton::Cancel, QMessageBox::Cancel, "Annulla"}};
    for (const auto& r : rows) {
        QAbstractButton* button = box->button(r.standard);
        ASSERT_NE(button, nullptr) << ui::DialogButtonName(r.b);
        EXPECT_EQ(button->text(), QString::fromUtf8(r.text));
        EXPECT_EQ(ButtonOf(r.standard), r.b);
    }
    // Exactly four buttons, so no extra default button is added beside the ones asked for.
    EXPECT_EQ(box->buttons().size(), 4);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes)) << "first button is the default";
    // Escape goes to Cancel even though No is also present.
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel))
        << "Esc must be the safe answer";
}

TEST(MessageBoxTest, CarriageReturnsBreakTheLines) {
    // A lone CR and a CR LF pair must each become one newline, with no blank line from the pair.
    auto box = MakeMessageBox(DialogKind::Error, "Manca la compilazione,\roppure\r\nqualcosa",
                              {DialogButton::OK}, "T");
    EXPECT_EQ(box->text(), QStringLiteral("Manca la compilazione,\noppure\nqualcosa"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText) << "texts with '<' must not turn into markup";
}

TEST(QtTextTest, QtsOwnTextsAreItalian) {
    // False here means the translation file was not found. The two lookups then prove the texts in
    // Qt's own widget contexts come out in Italian.
    ASSERT_TRUE(InstallItalianQtTexts()) << "Qt's Italian translation is not installed";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("&Incolla"));
}

// Figures line up on their units; words start at the left.
TEST(GridModelTest, FiguresAreRightAlignedAndWordsLeftAligned) {
    GridModel model;
    // One header row and one data row. "1.160" and "-2,8" are figures, while "CL1208" starts with
    // letters and so counts as a word.
    model.SetContents({"Codice", "Q.tà", "Kg/m²", "Peso"}, {{"CL1208", "1.160", "-2,8", ""}});
    auto alignment = [&](int col) {
        // The vertical bits are masked off, so only the horizontal alignment is compared.
        return model.data(model.index(0, col), Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(0), Qt::AlignLeft);
    EXPECT_EQ(alignment(1), Qt::AlignRight);
    EXPECT_EQ(alignment(2), Qt::AlignRight);
    EXPECT_EQ(alignment(3), Qt::AlignLeft) << "an empty cell is no figure";
    // The display text stays exactly as given, so alignment comes without reformatting the figure.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "1.160");
}

// Program filters alternate description and pattern, separated by '|'. Pairs are joined with ";;".
// A description that does not already show its patterns gets them added in parentheses, with ';'
// turned into spaces, as "Testi" shows. An empty filter stays empty.
TEST(QtTextTest, FileFilterInQtForm) {
    const struct {
        const char* program;
        const char* qt;
    } rows[] = {
        {"Fogli di lavoro (*.xls)|*.xls", "Fogli di lavoro (*.xls)"},
        {"Fogli di lavoro (*.xls)|*.xls|Tutti i file (*.*)|*.*",
         "Fogli di lavoro (*.xls);;Tutti i file (*.*)"},
        {"Testi|*.txt;*.lst", "Testi (*.txt *.lst)"}, // pattern list without a description of it
        {"", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(QtFileFilter(r.program), QString::fromUtf8(r.qt)) << r.program;
}

TEST(QtTextTest, LineBreaksBothWays) {
    // Shown turns the program's UTF-8 text into a QString with every line end as "\n". Typed goes
    // back the other way, writing CR LF.
    EXPECT_EQ(Shown("a\rb\r\nc\nd"), QStringLiteral("a\nb\nc\nd"));
    EXPECT_EQ(Typed(QStringLiteral("a\nb")), "a\r\nb") << "memo lines are kept as CR LF";
    EXPECT_EQ(Shown("Quantità"), QString::fromUtf8("Quantità")) << "UTF-8 lost";
}

TEST(QtTextTest, SystemColoursComeFromThePalette) {
    QPalette pal;
    pal.setColor(QPalette::Base, QColor(1, 2, 3));
    pal.setColor(QPalette::Window, QColor(4, 5, 6));
    // Window maps to the palette's Base role and BtnFace to its Window role. A fixed colour such
    // as SkyBlue ignores the palette and must come out as red A6, green CA, blue F0.
    EXPECT_EQ(ResolveColor(ui::clWindow, pal), QColor(1, 2, 3));
    EXPECT_EQ(ResolveColor(ui::clBtnFace, pal), QColor(4, 5, 6));
    EXPECT_EQ(ResolveColor(ui::clSkyBlue, pal), QColor(0xA6, 0xCA, 0xF0)) << "RGB order swapped";
}

class ModalForm : public ui::Form {
public:
    explicit ModalForm(ui::Application& app) : Form(app, "fModale", "Modale") {
        // With mrOK as its modal result, a UserClick on this button ends ShowModal with mrOK.
        bbOK.SetModalResult(ui::mrOK);
    }
    ui::Button bbOK{*this, "bbOK", "OK"};
};

TEST(QtHostTest, ModalLoopEndsWithTheResultAndHidesTheWindow) {
    testing::RecordingHost host;
    ui::Application app(host, testing::FreshDir());
    auto& form = app.Create<ModalForm>();
    QWidget window;
    host.Register(form, &window);
    bool shownDuringLoop = false;
    // A zero-delay timer runs only once ShowModal's event loop is spinning. It can then see the
    // window visible and modal, and end the loop from inside.
    QTimer::singleShot(0, &window, [&] {
        shownDuringLoop = window.isVisible() && window.isModal();
        form.bbOK.UserClick();
    });
    EXPECT_EQ(form.ShowModal(), ui::mrOK);
    EXPECT_TRUE(shownDuringLoop);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isModal()) << "modality must not stick to the window";
}

// A window of its own (the help viewer) stays usable while a modal window is open over the
// main window: the modal window blocks the windows below it, not the whole program.
TEST(QtHostTest, AModalWindowLeavesOtherTopLevelWindowsUsable) {
    testing::RecordingHost host;
    ui::Application app(host, testing::FreshDir());
    auto& main = app.Create<ModalForm>();
    auto& modal = app.Create<ModalForm>();
    QWidget mainWindow;
    QWidget modalWindow;
    host.Register(main, &mainWindow);
    host.Register(modal, &modalWindow);
    main.Show();
    QWidget help;
    auto* button = new QPushButton("Sommario", &help);
    // Each button sits at the window's top-left corner and is 100 x 30, so the point (50, 15)
    // lands on it.
    button->resize(100, 30);
    help.resize(200, 100);
    int helpClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++helpClicks; });
    auto* mainButton = new QPushButton("Calcola", &mainWindow);
    mainButton->resize(100, 30);
    int mainClicks = 0;
    QObject::connect(mainButton, &QPushButton::clicked, [&] { ++mainClicks; });
    QTimer::singleShot(0, &modalWindow, [&] {
        help.show();
        QApplication::processEvents();
        // Through the window system, where a blocked window's input is dropped.
        QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, QPoint(50, 15));
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, QPoint(50, 15));
        QApplication::processEvents();
        modal.bbOK.UserClick();
    });
    EXPECT_EQ(modal.ShowModal(), ui::mrOK);
    EXPECT_EQ(helpClicks, 1) << "the help window took no click while the modal window was open";
    EXPECT_EQ(mainClicks, 0) << "the window under the modal one must stay blocked";
}

TEST(QtHostTest, ADocumentNoProgramCanOpenIsReported) {
    testing::RecordingHost host;
    ui::Application app(host, testing::FreshDir());
    host.SetApplication(&app);
    // A hook returning false stands for a desktop with no program to open the document.
    host.openUrlHook = [](const std::string&) { return false; }; // no desktop opener
    host.OpenUrl("/tmp/Riepilogo.xlsx");
    host.OpenUrl("http://www.velcaro.it");
    // A local path and a web address each give their own box, and the second names the address's
    // host.
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(host.boxes[0].text.contains("/tmp/Riepilogo.xlsx"));
    EXPECT_TRUE(host.boxes[1].text.contains("www.velcaro.it"));
}

// The desktop's opener as the program finds it on PATH: xdg-open exits 4 when no program
// opens the file (its reason only on stderr), 0 when one was started. The user hears of
// the first in an Italian box, and of nothing in the second.
TEST(QtHostTest, AFailingDesktopOpenerIsReportedWhenItEnds) {
    const std::string dir = testing::FreshDir();
    const QByteArray savedPath = qgetenv("PATH");
    // The fresh directory is put before the existing PATH, so the fake xdg-open is found first.
    // The old value is put back at the end.
    qputenv("PATH", QByteArray::fromStdString(dir) + ":" + savedPath);
    struct Case {
        int exitStatus;
        size_t boxes;
    };
    for (const Case c : {Case{4, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.exitStatus);
        const std::string marker = dir + "/aperto";
        // Removed each round, so the wait below can't be satisfied by the file the previous round
        // left.
        QFile::remove(QString::fromStdString(marker));
        {
            QFile script(QString::fromStdString(dir + "/xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The script writes its argument to a temporary file and then renames it. The marker
            // thus appears only when whole, and the test never reads a half-written path.
            script.write(("#!/bin/sh\nprintf '%s' \"$1\" > '" + marker + ".tmp'\nmv '" + marker +
                          ".tmp' '" + marker + "'\nexit " + std::to_string(c.exitStatus) + "\n")
                             .c_str());
            // Owner read, write and execute, so the shell can run the script once the scope closes
            // the file.
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        }
        testing::RecordingHost host;
        ui::Application app(host, dir);
        host.SetApplication(&app);
        host.OpenUrl("/tmp/Riepilogo Imballo.xlsx");
        // OpenUrl returns before the opener ends, so no box can exist yet even when it will fail.
        EXPECT_TRUE(host.boxes.empty()) << "the opener's end is not waited for";
        // The opener ran with the file's path, and its end is heard by the event loop.
        QElapsedTimer clock;
        clock.start();
        // Polls for up to 5 seconds while letting the event loop run. QTest::qWait processes
        // events, so the opener's end can be delivered.
        while (clock.elapsed() < 5000 && !QFile::exists(QString::fromStdString(marker)))
            QTest::qWait(20);
        QFile got(QString::fromStdString(marker));
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        EXPECT_EQ(got.readAll().toStdString(), "/tmp/Riepilogo Imballo.xlsx");
        while (clock.elapsed() < 5000 && host.boxes.size() < c.boxes)
            QTest::qWait(20);
        // The extra 200 ms would catch a second box after a failure, or a late box after a
        // success.
        QTest::qWait(200); // no second box, and none at all after a success
        ASSERT_EQ(host.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(host.boxes[0].icon, QMessageBox::Critical);
            EXPECT_EQ(host.boxes[0].text,
                      "Impossibile aprire il file \"/tmp/Riepilogo Imballo.xlsx\":\nnessun "
                      "programma del desktop è disponibile per aprirlo.");
        }
    }
    qputenv("PATH", savedPath);
}

TEST(QtHostTest, ModalFormWithoutAViewIsAnError) {
    testing::RecordingHost host;
    ui::Application app(host, testing::FreshDir());
    auto& form = app.Create<ModalForm>();
    // Without a registered window, ShowModal throws. The form must not stay marked visible or be
    // left on the modal stack.
    EXPECT_THROW(form.ShowModal(), Error);
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(app.ModalStack().empty());
}

TEST(QtHostTest, ModelessShowAndHideFollowTheForm) {
    testing::RecordingHost host;
    ui::Application app(host, testing::FreshDir());
    auto& form = app.Create<ModalForm>();
    {
        QWidget window;
        host.Register(form, &window);
        form.Show();
        EXPECT_TRUE(window.isVisible());
        form.Hide();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(host.WindowOf(form), nullptr) << "a destroyed window must be forgotten";
    // With its window gone, Show has nothing to show and must simply do nothing.
    form.Show(); // nothing to show, nothing to crash
}

TEST(QtHostTest, ErrorInAHandlerBecomesAnErrorBox) {
    testing::RecordingHost host;
    ui::Application app(host, testing::FreshDir());
    host.SetApplication(&app);
    // Dispatch returns false when the handler throws, and the Error's message becomes the box text
    // word for word.
    EXPECT_FALSE(app.Dispatch([] { throw Error("'x' is not a valid integer value"); }));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(host.boxes[0].text, QStringLiteral("'x' is not a valid integer value"));
    app.ShowMessage("Ciao");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].title, QStringLiteral("Velcaro"));
    EXPECT_EQ(host.boxes[1].buttons, QStringList{QStringLiteral("OK")});
}

// The text goes to the printer the dialog set up (a PDF file here); a cancelled dialog
// prints nothing.
TEST(QtHostTest, PrintTextPrintsThroughThePrinterTheDialogSetUp) {
    testing::RecordingHost host;
    const QString pdf = QString::fromStdString(testing::FreshDir()) + "/stampa.pdf";
    bool confirm = false;
    QString docName;
    // Stands in for the print dialog: it points the printer at a PDF file, records the document
    // name it was given, and answers with confirm.
    host.printDialogHook = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        docName = printer.docName();
        return confirm;
    };
    // Cancelled, PrintText returns false and no file is written.
    EXPECT_FALSE(host.PrintText("EDITOR di TESTO", "CASSA di LEGNO\r\nPALLET", ""));
    EXPECT_FALSE(QFile::exists(pdf));
    confirm = true;
    EXPECT_TRUE(host.PrintText("File attivo - liste.txt", "CASSA di LEGNO\r\nPALLET",
                               "DejaVu Sans Mono,10,-1,5,400,0,0,0,0,0"));
    EXPECT_EQ(docName, QStringLiteral("File attivo - liste.txt"));
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    // More than 500 bytes means more than a bare PDF header was written.
    EXPECT_GT(printed.size(), 500);
}

// A form that is also the find and replace target. It records each call as "find X", "all X>Y" or
// "once X>Y", so the order of presses can be compared in one line.
struct Searcher : ui::Form, ui::FindReplaceTarget {
    explicit Searcher(ui::Application& app) : Form(app, "fCerca", "Cerca") {}
    void FindNext(const ui::FindOptions& o) override { pressed.push_back("find " + o.text); }
    void Replace(const ui::FindOptions& o) override {
        pressed.push_back((o.replaceAll ? "all " : "once ") + o.text + ">" + o.replaceWith);
    }
    std::vector<std::string> pressed;
};

// The dialog shows the window's options and writes each change back at once (find next from
// the window's menu reads them without a press); its buttons call the window; it closes with
// the window.
TEST(QtHostTest, FindAndReplaceDialogsEditTheWindowsOptionsAndCallIt) {
    testing::RecordingHost host;
    ui::Application app(host, testing::FreshDir());
    auto& form = app.Create<Searcher>();
    QWidget window;
    host.Register(form, &window);
    form.Show();
    ui::FindOptions find{"LEGNO", "", false, true, false, false};
    ui::FindOptions replace;
    host.ShowFindDialog(form, find, form);
    host.ShowReplaceDialog(form, replace, form);
    // Both dialogs are created as children of the form's window and are found by object name.
    auto* findDialog = window.findChild<QDialog*>("FindDialog");
    auto* replaceDialog = window.findChild<QDialog*>("ReplaceDialog");
    ASSERT_TRUE(findDialog && replaceDialog);
    EXPECT_TRUE(findDialog->isVisible());
    auto* findText = findDialog->findChild<QLineEdit*>("findText");
    EXPECT_EQ(findText->text(), QStringLiteral("LEGNO"));
    EXPECT_TRUE(findDialog->findChild<QCheckBox*>("matchCase")->isChecked());
    EXPECT_TRUE(findDialog->findChild<QRadioButton*>("up")->isChecked());

    QTest::keyClick(findText, Qt::Key_End);
    QTest::keyClicks(findText, "SO");
    QTest::mouseClick(findDialog->findChild<QCheckBox*>("wholeWord"), Qt::LeftButton);
    // The options change as the user types and clicks, with no button pressed, because the dialog
    // writes each change back at once.
    EXPECT_EQ(find.text, "LEGNOSO");
    EXPECT_TRUE(find.wholeWord);
    QTest::mouseClick(findDialog->findChild<QPushButton*>("findNext"), Qt::LeftButton);

    auto* replaceButton = replaceDialog->findChild<QPushButton*>("replaceAll");
    // Replace All stays disabled while the find text is empty and becomes usable once "CASSA" is
    // typed.
    EXPECT_FALSE(replaceButton->isEnabled()) << "nothing to look for, nothing to press";
    QTest::keyClicks(replaceDialog->findChild<QLineEdit*>("findText"), "CASSA");
    QTest::keyClicks(replaceDialog->findChild<QLineEdit*>("replaceText"), "CASSONE");
    QTest::mouseClick(replaceButton, Qt::LeftButton);
    QTest::mouseClick(replaceDialog->findChild<QPushButton*>("replaceOne"), Qt::LeftButton);
    EXPECT_EQ(form.pressed, (std::vector<std::string>{"find LEGNOSO", "all CASSA>CASSONE",
                                                      "once CASSA>CASSONE"}));
    // The replace dialog edits its own options object, so typing there leaves the find options
    // alone.
    EXPECT_EQ(find.text, "LEGNOSO") << "each dialog keeps its own options";

    // Hiding the form must also close both dialogs.
    form.Hide();
    EXPECT_FALSE(findDialog->isVisible());
    EXPECT_FALSE(replaceDialog->isVisible());
}

} // namespace
} // namespace velcaro::qt
