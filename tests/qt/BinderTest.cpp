/*
 * Checks the two-way binding between a model form of ui controls and a Qt widget tree whose
 * widgets carry the controls' names. ProvaForm holds one control of each plain kind, and each of
 * its handlers appends an entry to `log`. ProvaWindow builds the matching widget tree. The fixture
 * binds the two and registers them with a RecordingHost, which keeps message boxes in `boxes`
 * rather than showing them. The tests cover matching and mismatch reports, model-to-widget
 * updates, user actions and the order of their events, and focus, keys and closing.
 */
#include "QtTestSupport.h"

#include "platform/Error.h"
#include "platform/qt/Binder.h"
#include "platform/qt/QtText.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <climits>

namespace velcaro::qt {
namespace {

// One control of every plain kind, with a log of the events the widgets raise.
class ProvaForm : public ui::Form {
public:
    // Each handler records its control and event by name, so a test can compare the whole ordered
    // sequence. bbAnnulla is made the cancel button and bbCalcola the default one; KeysGoToTheForm
    // relies on both for Esc and Enter.
    explicit ProvaForm(ui::Application& app) : Form(app, "fProva", "Prova finestra") {
        bbOK.OnClick = [this] { log.push_back("bbOK.OnClick"); };
        bbAnnulla.SetCancel(true);
        bbAnnulla.OnClick = [this] { log.push_back("bbAnnulla.OnClick"); };
        bbCalcola.SetDefault(true);
        bbCalcola.OnClick = [this] { log.push_back("bbCalcola.OnClick"); };
        eNome.OnExit = [this] { log.push_back("eNome.OnExit"); };
        eNome.OnChange = [this] { log.push_back("eNome.OnChange"); };
        seStrati.OnChange = [this] { log.push_back("seStrati.OnChange"); };
        cbFamiglia.SetItems({"LEGNO", "PLASTICA", "ALLUMINIO"});
        cbFamiglia.OnChange = [this] { log.push_back("cbFamiglia.OnChange"); };
        cbSeparatori.OnClick = [this] { log.push_back("cbSeparatori.OnClick"); };
        rgTramezzi.OnClick = [this] { log.push_back("rgTramezzi.OnClick"); };
        lvRighe.OnChange = [this] { log.push_back("lvRighe.OnChange"); };
        mNote.OnChange = [this] { log.push_back("mNote.OnChange"); };
    }
    // Entries are appended in the order the handlers run, and the tests compare the vector whole,
    // so an extra, missing or reordered event fails.
    std::vector<std::string> log;

    // The caption breaks its lines with "\r"; the tests expect the label to show "\n" in their
    // place.
    ui::Label lbTitolo{*this, "lbTitolo", "Prima riga\rSeconda riga"};
    ui::Button bbOK{*this, "bbOK", "&OK"};
    ui::Button bbAnnulla{*this, "bbAnnulla", "Annulla"};
    ui::Button bbCalcola{*this, "bbCalcola", "Calcola"};
    // It is laid out as a QToolButton. SpeedButtonTakesNoFocus expects a click on it to leave the
    // focus where it was.
    ui::Button sbTabella{*this, "sbTabella", "...", false};
    ui::Edit eNome{*this, "eNome"};
    // Starts with the text "0". The tests expect its widget to be read-only: typing into it
    // changes nothing, and clBtnFace paints its base.
    ui::Edit eTotale{*this, "eTotale", "0", true};
    ui::MaskEdit meCodice{*this, "meCodice", "!99999;1;_"};
    ui::SpinEdit seStrati{*this, "seStrati"};
    ui::ComboBox cbFamiglia{*this, "cbFamiglia"};
    ui::CheckBox cbSeparatori{*this, "cbSeparatori", "Separatori"};
    // The three items become radio buttons. RadioButtonsMadeFromTheItemsInColumns expects them in
    // cells (0,0), (1,0) and (0,1).
    ui::RadioGroup rgTramezzi{
        *this, "rgTramezzi", "Tramezzi", {"Nessuno", "Verticali", "Orizzontali"}, 2};
    ui::GroupBox gbDati{*this, "gbDati", "Dati del pezzo"};
    ui::Gauge gProgresso{*this, "gProgresso"};
    ui::Image iLogo{*this, "iLogo"};
    // The test later sets the texts of panels 0 and 1 and expects exactly two QLabel panels in the
    // status bar.
    ui::StatusBar sbStato{*this, "sbStato", 2};
    ui::ListView lvRighe{*this, "lvRighe"};
    ui::Memo mNote{*this, "mNote"};
};

// Creates a W owned by parent, names it so the binder can find it, and appends it to parent's
// layout. The parent must already have a layout: layout() returns null otherwise.
template <class W> W* Add(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    parent->layout()->addWidget(w);
    return w;
}

// The window as its .ui file would lay it out.
std::unique_ptr<QWidget> ProvaWindow() {
    auto root = std::make_unique<QWidget>();
    root->setObjectName("fProva");
    // The layout becomes root's own. Add needs it in place before the first widget is added.
    new QVBoxLayout(root.get());
    Add<QLabel>(root.get(), "lbTitolo");
    Add<QPushButton>(root.get(), "bbOK");
    Add<QPushButton>(root.get(), "bbAnnulla");
    Add<QPushButton>(root.get(), "bbCalcola");
    Add<QToolButton>(root.get(), "sbTabella");
    auto* group = Add<QGroupBox>(root.get(), "gbDati"); // controls may sit inside containers
    new QVBoxLayout(group);
    Add<QLineEdit>(group, "eNome");
    Add<QLineEdit>(group, "eTotale");
    Add<QLineEdit>(group, "meCodice")->setInputMask("99999;_");
    Add<QSpinBox>(group, "seStrati");
    Add<QComboBox>(root.get(), "cbFamiglia");
    Add<QCheckBox>(root.get(), "cbSeparatori");
    // Left as an empty group box with no layout. The radio test expects the binder to fill it with
    // a QGridLayout of buttons made from the model's items.
    Add<QGroupBox>(root.get(), "rgTramezzi");
    Add<QProgressBar>(root.get(), "gProgresso");
    // A plain label: the image test reads the picture back from its pixmap.
    Add<QLabel>(root.get(), "iLogo");
    Add<QStatusBar>(root.get(), "sbStato");
    Add<QTreeWidget>(root.get(), "lvRighe");
    Add<QPlainTextEdit>(root.get(), "mNote");
    return root;
}

class BinderTest : public ::testing::Test {
protected:
    // Bind throws Error when the tree disagrees with the form (see LayoutThatDisagreesIsReported),
    // so a broken ProvaWindow fails every test in this fixture here.
    void SetUp() override {
        host.SetApplication(&app);
        binder = Bind(form, window.get());
        host.Register(form, window.get());
    }
    // A widget of the wrong type casts to null. EXPECT_NE reports the control's name without
    // stopping the test, which then receives nullptr.
    template <class W> W* Widget(const ui::Control& c) {
        auto* w = qobject_cast<W*>(binder->WidgetOf(c));
        EXPECT_NE(w, nullptr) << c.Name();
        return w;
    }
    // Qt gives keyboard focus only inside the active window, so the focus and key tests need
    // activation first. ASSERT_TRUE stops a test whose window never becomes active.
    void ShowActive() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Members initialise in declaration order: dir exists before app uses it, and app exists
    // before form is created from it. Destruction runs in reverse, so the binder goes before the
    // window it points into.
    testing::RecordingHost host;
    std::string dir = testing::FreshDir();
    ui::Application app{host, dir};
    ProvaForm& form = app.Create<ProvaForm>();
    std::unique_ptr<QWidget> window = ProvaWindow();
    std::unique_ptr<Binder> binder;
};

// ---- what binds --------------------------------------------------------------------------

TEST_F(BinderTest, EveryControlFindsItsWidget) {
    // Problems returns no mismatch for the full tree. Each control's widget, including those
    // nested inside gbDati, carries exactly the control's name.
    EXPECT_TRUE(Binder::Problems(form, window.get()).empty());
    for (const ui::Control* c : form.Controls()) {
        ASSERT_NE(binder->WidgetOf(*c), nullptr) << c->Name();
        EXPECT_EQ(binder->WidgetOf(*c)->objectName().toStdString(), c->Name());
    }
}

// Each row spoils one widget in a fresh tree. It expects exactly one problem that names the widget
// in quotes, as "'eNome'", and contains the expected text, and it expects constructing a Binder on
// that tree to throw Error.
TEST_F(BinderTest, LayoutThatDisagreesIsReported) {
    const struct {
        const char* fault;
        const char* widget;
        std::function<void(QWidget*)> spoil;
        const char* expected; // part of the problem's text
    } rows[] = {
        {"missing widget", "eNome", [](QWidget* w) { delete w; }, "manca il widget QLineEdit"},
        {"spin box laid out as a line edit", "seStrati",
         [](QWidget* w) {
             // The original is renamed, not deleted, so that only the new widget of the wrong type
             // answers to the name.
             w->setObjectName("altro");
             (new QLineEdit(w->parentWidget()))->setObjectName("seStrati");
         },
         "il widget è un QLineEdit, serve QSpinBox"},
        {"edit laid out as a label", "eNome",
         [](QWidget* w) {
             w->setObjectName("altro");
             (new QLabel(w->parentWidget()))->setObjectName("eNome");
         },
         "il widget è un QLabel, serve QLineEdit"},
        {"button laid out as a check box", "bbOK",
         [](QWidget* w) {
             w->setObjectName("altro");
             (new QCheckBox(w->parentWidget()))->setObjectName("bbOK");
         },
         "serve QPushButton o QToolButton"},
        {"two widgets with one name", "mNote",
         [](QWidget* w) { (new QPlainTextEdit(w->parentWidget()))->setObjectName("mNote"); },
         "2 widget con questo nome"},
    };
    for (const auto& r : rows) {
        auto tree = ProvaWindow();
        // findChild searches recursively, so widgets nested in gbDati, such as eNome, are found as
        // well.
        r.spoil(tree->findChild<QWidget*>(QString::fromLatin1(r.widget)));
        const auto problems = Binder::Problems(form, tree.get());
        ASSERT_EQ(problems.size(), 1u) << r.fault;
        EXPECT_NE(problems[0].find(std::string("'") + r.widget + "'"), std::string::npos)
            << r.fault;
        EXPECT_NE(problems[0].find(r.expected), std::string::npos)
            << r.fault << ": " << problems[0];
        EXPECT_THROW(Binder(form, tree.get()), Error) << r.fault;
    }
}

// ---- model -> widget ------------------------------------------------------------------------

TEST_F(BinderTest, TextsAsTheProgramWritesThem) {
    // The label's "\r" becomes "\n", while "&OK" keeps its "&", which marks the button's keyboard
    // accelerator.
    EXPECT_EQ(Widget<QLabel>(form.lbTitolo)->text(), QStringLiteral("Prima riga\nSeconda riga"));
    EXPECT_EQ(Widget<QPushButton>(form.bbOK)->text(), QStringLiteral("&OK")) << "accelerator lost";
    EXPECT_EQ(Widget<QGroupBox>(form.gbDati)->title(), QStringLiteral("Dati del pezzo"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Prova finestra"));

    form.SetCaption("Altro titolo");
    form.lbTitolo.SetCaption("Una\rDue\rTre");
    // Only the part before "|" is expected to become the tool tip: "Tabella Pallets".
    form.sbTabella.SetHint("Tabella Pallets|Apre la tabella dei pallet");
    form.eNome.SetText("Scatola");
    // eTotale is read-only to the user, yet the program's SetText still reaches its widget.
    form.eTotale.SetText("1.234");
    form.cbSeparatori.SetCaption("Con separatori");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Altro titolo"));
    EXPECT_EQ(Widget<QLabel>(form.lbTitolo)->text(), QStringLiteral("Una\nDue\nTre"));
    EXPECT_EQ(Widget<QToolButton>(form.sbTabella)->toolTip(), QStringLiteral("Tabella Pallets"));
    EXPECT_EQ(Widget<QLineEdit>(form.eNome)->text(), QStringLiteral("Scatola"));
    EXPECT_TRUE(Widget<QLineEdit>(form.eTotale)->isReadOnly());
    EXPECT_EQ(Widget<QCheckBox>(form.cbSeparatori)->text(), QStringLiteral("Con separatori"));
}

TEST_F(BinderTest, EnabledAndVisibleFollowTheModel) {
    QWidget* w = binder->WidgetOf(form.bbOK);
    form.bbOK.SetEnabled(false);
    EXPECT_FALSE(w->isEnabled());
    form.bbOK.SetVisible(false);
    // isHidden is checked rather than isVisible, because the window is never shown and isVisible
    // would be false in any case.
    EXPECT_TRUE(w->isHidden());
    form.bbOK.SetVisible(true);
    form.bbOK.SetEnabled(true);
    EXPECT_FALSE(w->isHidden());
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(BinderTest, ColoursResolveSystemColoursAndRgb) {
    // Each row sets one colour and reads the palette role it lands in: Base for edits and spin
    // boxes, Window for labels. System colours resolve against this application palette. clWindow
    // gives the palette's Base, and clBtnFace on a read-only box gives the palette's Window. RGB
    // colours come through exactly: clSkyBlue is (0xA6, 0xCA, 0xF0).
    const QPalette app = QApplication::palette();
    const struct {
        const char* fault;
        ui::Control* control;
        ui::Color color;
        QPalette::ColorRole role;
        QColor expected;
    } rows[] = {
        {"edit background not painted", &form.eNome, ui::clYellow, QPalette::Base,
         QColor(255, 255, 0)},
        {"edit back to the window colour", &form.eNome, ui::clWindow, QPalette::Base,
         app.color(QPalette::Base)},
        {"read-only box in the button face", &form.eTotale, ui::clBtnFace, QPalette::Base,
         app.color(QPalette::Window)},
        {"label colour lost", &form.lbTitolo, ui::clSkyBlue, QPalette::Window,
         QColor(0xA6, 0xCA, 0xF0)},
        {"spin box red", &form.seStrati, ui::clRed, QPalette::Base, QColor(255, 0, 0)},
    };
    for (const auto& r : rows) {
        r.control->SetColor(r.color);
        EXPECT_EQ(binder->WidgetOf(*r.control)->palette().color(r.role), r.expected) << r.fault;
    }
    // The rows leave lbTitolo sky blue, which fills its background. Setting clBtnFace then turns
    // the fill off.
    EXPECT_TRUE(binder->WidgetOf(form.lbTitolo)->autoFillBackground());
    form.lbTitolo.SetColor(ui::clBtnFace);
    EXPECT_FALSE(binder->WidgetOf(form.lbTitolo)->autoFillBackground())
        << "a label of the window's colour is transparent";
}

TEST_F(BinderTest, SpinBoxShowsTheModelValueWhateverItsBounds) {
    struct Row {
        const char* fault;
        int min, max, value;
        int laterMin, laterMax; // bounds moved after the value was set
        int shown;
    };
    const Row rows[] = {
        {"equal bounds clamp the value", 0, 0, 250, 0, 0, 250},
        {"equal non-zero bounds clamp", 5, 5, -3, 5, 5, -3},
        {"value inside distinct bounds", 1, 10, 7, 1, 10, 7},
        {"value outside bounds set by the model", 1, 10, 50, 1, 10, 10},
        {"moved bound moves the value", 0, 100, 50, 1, 10, 50},
    };
    auto* sb = Widget<QSpinBox>(form.seStrati);
    // The rows run in order on one control, so each starts from the previous row's bounds. The
    // numbers show the rule. Between distinct bounds SetValue clamps: 50 in 1..10 becomes 10.
    // Equal bounds such as 0..0 or 5..5 leave the value as given (250, -3). Bounds moved later
    // leave the value alone: 50 stays after 0..100 narrows to 1..10.
    for (const auto& r : rows) {
        form.seStrati.SetMinValue(r.min);
        form.seStrati.SetMaxValue(r.max);
        form.seStrati.SetValue(r.value);
        form.seStrati.SetMinValue(r.laterMin);
        form.seStrati.SetMaxValue(r.laterMax);
        EXPECT_EQ(form.seStrati.Value(), r.shown) << r.fault << " (model)";
        EXPECT_EQ(sb->value(), r.shown) << r.fault;
    }
    // Equal bounds mean no bounds, so the widget is given the whole int range.
    form.seStrati.SetMinValue(0);
    form.seStrati.SetMaxValue(0);
    EXPECT_EQ(sb->minimum(), INT_MIN);
    EXPECT_EQ(sb->maximum(), INT_MAX);
    form.seStrati.SetIncrement(5);
    EXPECT_EQ(sb->singleStep(), 5);
}

TEST_F(BinderTest, RadioButtonsMadeFromTheItemsInColumns) {
    auto* box = Widget<QGroupBox>(form.rgTramezzi);
    EXPECT_EQ(box->title(), QStringLiteral("Tramezzi"));
    // PartsOf returns the generated buttons in item order. All start unchecked, because the form
    // sets no item index.
    auto radios = binder->PartsOf(form.rgTramezzi);
    ASSERT_EQ(radios.size(), 3u);
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    ASSERT_NE(grid, nullptr);
    const struct {
        int row, column;
    } cells[] = {{0, 0}, {1, 0}, {0, 1}}; // columns fill top to bottom
    for (size_t i = 0; i < radios.size(); ++i) {
        EXPECT_EQ(radios[i]->text().toStdString(), form.rgTramezzi.Items()[i]);
        int row = -1, column = -1, rs = 0, cs = 0;
        // getItemPosition takes a layout index, not a widget, so the button is first turned into
        // one with indexOf.
        grid->getItemPosition(grid->indexOf(radios[i]), &row, &column, &rs, &cs);
        EXPECT_EQ(row, cells[i].row) << i;
        EXPECT_EQ(column, cells[i].column) << i;
        EXPECT_FALSE(radios[i]->isChecked());
    }
    form.rgTramezzi.SetItemIndex(1);
    EXPECT_TRUE(radios[1]->isChecked());
    EXPECT_FALSE(radios[0]->isChecked());
    // -1 means no choice, and every button must end up unchecked.
    form.rgTramezzi.SetItemIndex(-1);
    for (auto* r : radios)
        EXPECT_FALSE(r->isChecked()) << "no choice must show no checked button";

    form.rgTramezzi.SetItems({"Sì", "No"});
    // The list is fetched again, because the set of buttons follows the items: it goes from three
    // to two.
    radios = binder->PartsOf(form.rgTramezzi);
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_EQ(radios[0]->text(), QString::fromUtf8("Sì"));
}

TEST_F(BinderTest, ListsGaugeStatusBarMemo) {
    // At index 2 the box shows the third item. Replacing the items afterwards leaves no current
    // item: currentIndex is -1.
    form.cbFamiglia.SetItemIndex(2);
    auto* cb = Widget<QComboBox>(form.cbFamiglia);
    EXPECT_EQ(cb->count(), 3);
    EXPECT_EQ(cb->currentText(), QStringLiteral("ALLUMINIO"));
    form.cbFamiglia.SetItems({"A", "B"});
    EXPECT_EQ(cb->count(), 2);
    EXPECT_EQ(cb->currentIndex(), -1);

    form.gProgresso.SetMaxValue(10);
    form.gProgresso.SetProgress(4);
    auto* pb = Widget<QProgressBar>(form.gProgresso);
    EXPECT_EQ(pb->maximum(), 10);
    EXPECT_EQ(pb->value(), 4);

    form.sbStato.SetPanelText(0, "Pronto");
    form.sbStato.SetPanelText(1, "Riga 1");
    // The panels are expected to be the status bar's QLabel children, in panel order.
    const auto panels = Widget<QStatusBar>(form.sbStato)->findChildren<QLabel*>();
    QStringList texts;
    for (auto* l : panels)
        texts << l->text();
    EXPECT_EQ(texts, (QStringList{"Pronto", "Riga 1"}));

    // Each row is a list of column texts, so the item at row 0, column 1 is "12".
    form.lvRighe.SetRows({{"Contenitore", "12"}, {"Pallet", "3"}});
    form.lvRighe.SetSelected(1);
    auto* tw = Widget<QTreeWidget>(form.lvRighe);
    ASSERT_EQ(tw->topLevelItemCount(), 2);
    EXPECT_EQ(tw->topLevelItem(0)->text(1), QStringLiteral("12"));
    EXPECT_TRUE(tw->topLevelItem(1)->isSelected());

    // The widget shows "\n", while the model keeps the "\r\n" it was given.
    form.mNote.SetText("riga uno\r\nriga due");
    EXPECT_EQ(Widget<QPlainTextEdit>(form.mNote)->toPlainText(),
              QStringLiteral("riga uno\nriga due"));
    EXPECT_EQ(form.mNote.Text(), "riga uno\r\nriga due") << "showing the text rewrote the model";
}

TEST_F(BinderTest, ImageLoadsThePictureFromTheProgramFolder) {
    // A 40x20 picture is saved under the program folder. The label is 20x20 with "proportional"
    // set, so scaling keeps the ratio: 40x20 is halved to 20x10, not stretched to 20x20.
    ASSERT_TRUE(QDir(QString::fromStdString(dir)).mkpath("Images"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir + "/Images/logo.png")));
    auto* label = Widget<QLabel>(form.iLogo);
    label->resize(20, 20);
    label->setProperty("proportional", true);
    form.iLogo.LoadFromFile("Images\\LOGO.png"); // the program's name, another case
    EXPECT_FALSE(label->pixmap().isNull());
    EXPECT_EQ(label->pixmap().size(), QSize(20, 10)) << "aspect ratio lost";
    // Clear leaves the label with a null pixmap.
    form.iLogo.Clear();
    EXPECT_TRUE(label->pixmap().isNull());
}

// ---- widget -> model ------------------------------------------------------------------------

TEST_F(BinderTest, UserActionsReachTheModel) {
    // Each step acts on the widget as a user would, and the log checked at the end records every
    // handler in order. The three typed keys of "abc" give three eNome.OnChange entries.
    window->show();
    QTest::mouseClick(Widget<QPushButton>(form.bbOK), Qt::LeftButton);
    QTest::keyClicks(Widget<QLineEdit>(form.eNome), "abc");
    EXPECT_EQ(form.eNome.Text(), "abc");

    Widget<QSpinBox>(form.seStrati)->setValue(7);
    EXPECT_EQ(form.seStrati.Value(), 7);

    // Qt raises activated only on a user's pick, so emitting it stands in for one. setCurrentIndex
    // would not raise it.
    emit Widget<QComboBox>(form.cbFamiglia)->activated(1);
    EXPECT_EQ(form.cbFamiglia.ItemIndex(), 1);

    auto* check = Widget<QCheckBox>(form.cbSeparatori);
    // The click lands at x 5, mid-height, on the indicator, since a stretched check box may not
    // react to a click at its centre.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    EXPECT_TRUE(form.cbSeparatori.Checked());

    QTest::mouseClick(binder->PartsOf(form.rgTramezzi)[2], Qt::LeftButton);
    EXPECT_EQ(form.rgTramezzi.ItemIndex(), 2);

    form.lvRighe.SetRows({{"a"}, {"b"}});
    auto* tw = Widget<QTreeWidget>(form.lvRighe);
    // A current item set by code is still reported to the model as a change of selection.
    tw->setCurrentItem(tw->topLevelItem(1));
    EXPECT_EQ(form.lvRighe.Selected(), 1);

    QTest::keyClicks(Widget<QPlainTextEdit>(form.mNote), "x");
    EXPECT_EQ(form.mNote.Text(), "x");
    EXPECT_TRUE(form.mNote.Modified());

    // eNome's exit runs when the spin box takes the focus from it (the typing focused it).
    EXPECT_EQ(form.log, (std::vector<std::string>{
                            "bbOK.OnClick", "eNome.OnChange", "eNome.OnChange", "eNome.OnChange",
                            "eNome.OnExit", "seStrati.OnChange", "cbFamiglia.OnChange",
                            "cbSeparatori.OnClick", "rgTramezzi.OnClick", "lvRighe.OnChange",
                            "mNote.OnChange"}));
    // None of these actions may raise an error box.
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(BinderTest, TheModelBoundsWhatTheUserSpins) {
    form.seStrati.SetMinValue(1);
    form.seStrati.SetMaxValue(10);
    auto* sb = Widget<QSpinBox>(form.seStrati);
    // The widget's range is wider than the model's 1..10, so stepUp takes the widget to 11. The
    // model refuses it, and the widget must fall back to 10.
    sb->setValue(10);
    sb->stepUp(); // past the model's bound: the widget's range is wider
    EXPECT_EQ(form.seStrati.Value(), 10);
    EXPECT_EQ(sb->value(), 10) << "widget left showing a value the model refused";
}

// The mask is the model's only: one set on the widget (the fixture sets "99999;_") is
// dropped, and the model places the keys.
TEST_F(BinderTest, MaskedEditKeepsThePositionsOfTheMask) {
    auto* le = Widget<QLineEdit>(form.meCodice);
    // The widget's own mask is gone: only the model's mask decides where keys go.
    EXPECT_TRUE(le->inputMask().isEmpty());
    le->setFocus();
    // home(false) puts the caret at the start without selecting, so typing begins from position 0.
    le->home(false);
    // Right-aligned ("!"): the digits typed stand together at the right, the caret after them.
    QTest::keyClicks(le, "12");
    EXPECT_EQ(form.meCodice.Text(), "   12");
    EXPECT_EQ(le->text(), QStringLiteral("   12"));
    EXPECT_EQ(le->cursorPosition(), 5);
    // A letter and a blank are refused at their key: nothing changes, the caret stays.
    QTest::keyClick(le, Qt::Key_A);
    QTest::keyClick(le, Qt::Key_Space);
    EXPECT_EQ(le->text(), QStringLiteral("   12"));
    EXPECT_EQ(form.meCodice.Text(), "   12");
    EXPECT_EQ(le->cursorPosition(), 5);
    // A digit typed before the others goes where the caret is.
    le->setCursorPosition(3);
    QTest::keyClick(le, Qt::Key_5);
    // With "   12" and the caret at 3, the 5 goes into the last free place, giving "  512". The
    // caret stays at 3.
    EXPECT_EQ(le->text(), QStringLiteral("  512"));
    EXPECT_EQ(le->cursorPosition(), 3);
    // A full box takes no further digit.
    QTest::keyClicks(le, "67");
    EXPECT_EQ(le->text(), QStringLiteral("56712"));
    QTest::keyClick(le, Qt::Key_8);
    EXPECT_EQ(le->text(), QStringLiteral("56712"));
    EXPECT_EQ(form.meCodice.Text(), "56712");
    // Text set by the program is also aligned to the right: "345" becomes "  345".
    form.meCodice.SetText("345");
    EXPECT_EQ(le->text(), QStringLiteral("  345"));
    EXPECT_EQ(form.meCodice.Text(), "  345");
}

TEST_F(BinderTest, ReadOnlyEditRefusesTyping) {
    // Neither the model nor the widget may change when the user types into a read-only box.
    QTest::keyClicks(Widget<QLineEdit>(form.eTotale), "9");
    EXPECT_EQ(form.eTotale.Text(), "0");
    EXPECT_EQ(Widget<QLineEdit>(form.eTotale)->text(), QStringLiteral("0"));
}

TEST_F(BinderTest, HandlerErrorBecomesAnErrorBoxAndWhatItDidStays) {
    // The handler changes eNome and then throws. The Error's text must come out as one Critical
    // box, and the change made before the throw must stay.
    form.bbOK.OnClick = [this] {
        form.eNome.SetText("fatto");
        throw Error("'abc' is not a valid integer value");
    };
    QTest::mouseClick(Widget<QPushButton>(form.bbOK), Qt::LeftButton);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(host.boxes[0].text, QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(Widget<QLineEdit>(form.eNome)->text(), QStringLiteral("fatto"));
}

// ---- focus, keys, closing -------------------------------------------------------------------

TEST_F(BinderTest, LeavingAnEditForAButtonRunsItsExitBeforeTheClick) {
    // The edit's exit handler must run before the button's click, and the button then becomes the
    // active control.
    ShowActive();
    auto* edit = Widget<QLineEdit>(form.eNome);
    edit->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(form.ActiveControl(), &form.eNome);
    QTest::mouseClick(Widget<QPushButton>(form.bbOK), Qt::LeftButton);
    EXPECT_EQ(form.log, (std::vector<std::string>{"eNome.OnExit", "bbOK.OnClick"}));
    EXPECT_EQ(form.ActiveControl(), &form.bbOK);
}

TEST_F(BinderTest, ExitThatKeepsTheFocusSwallowsTheClick) {
    ShowActive();
    form.eNome.OnExit = [this] {
        form.log.push_back("eNome.OnExit");
        // Because the exit handler takes the focus back, the click's handler never runs. The Qt
        // focus must also return to the edit.
        form.eNome.SetFocus(); // the entry is refused: back to the box
    };
    auto* edit = Widget<QLineEdit>(form.eNome);
    edit->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(Widget<QPushButton>(form.bbOK), Qt::LeftButton);
    EXPECT_EQ(form.log, std::vector<std::string>{"eNome.OnExit"});
    EXPECT_EQ(form.ActiveControl(), &form.eNome);
    EXPECT_EQ(QApplication::focusWidget(), edit) << "Qt focus left on the button";
}

TEST_F(BinderTest, ExitThatThrowsShowsTheErrorAndKeepsTheFocus) {
    ShowActive();
    // A throwing exit handler gives exactly one error box. The empty log shows that the click's
    // handler never ran, and the edit stays active.
    form.eNome.OnExit = [] { throw Error("'' is not a valid integer value"); };
    auto* edit = Widget<QLineEdit>(form.eNome);
    edit->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(Widget<QPushButton>(form.bbOK), Qt::LeftButton);
    EXPECT_EQ(host.boxes.size(), 1u) << "the exit handler ran more than once";
    EXPECT_TRUE(form.log.empty());
    EXPECT_EQ(form.ActiveControl(), &form.eNome);
}

TEST_F(BinderTest, ProgramFocusMovesTheQtFocus) {
    ShowActive();
    // Focus moved by the program must move the Qt focus too, and no handler runs.
    form.seStrati.SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), binder->WidgetOf(form.seStrati));
    EXPECT_TRUE(form.log.empty());
}

TEST_F(BinderTest, SpeedButtonTakesNoFocus) {
    ShowActive();
    Widget<QLineEdit>(form.eNome)->setFocus(Qt::MouseFocusReason);
    form.sbTabella.OnClick = [this] { form.log.push_back("sbTabella.OnClick"); };
    // The tool button runs its handler without becoming the active control, so eNome keeps the
    // focus and its exit handler does not run.
    QTest::mouseClick(Widget<QToolButton>(form.sbTabella), Qt::LeftButton);
    EXPECT_EQ(form.log, std::vector<std::string>{"sbTabella.OnClick"});
    EXPECT_EQ(form.ActiveControl(), &form.eNome);
}

TEST_F(BinderTest, KeysGoToTheForm) {
    ShowActive();
    auto* edit = Widget<QLineEdit>(form.eNome);
    edit->setFocus(Qt::MouseFocusReason);
    // Return presses the default button bbCalcola and Esc presses the cancel button bbAnnulla.
    // Neither may close the window on its own.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    // Enter presses the default button without leaving the edit (no exit handler).
    EXPECT_EQ(form.log, (std::vector<std::string>{"bbCalcola.OnClick", "bbAnnulla.OnClick"}));
    EXPECT_TRUE(window->isVisible()) << "Esc closed the window behind the form's back";
}

TEST_F(BinderTest, MemoKeepsEnterForItsLines) {
    auto* memo = Widget<QPlainTextEdit>(form.mNote);
    QTest::keyClicks(memo, "a");
    // In the memo, Return adds a line, stored as "\r\n" in the model, and does not press the
    // default button.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "b");
    EXPECT_EQ(form.mNote.Text(), "a\r\nb");
    EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "bbCalcola.OnClick"), 0);
}

TEST_F(BinderTest, ClosingTheWindowAsksTheForm) {
    ShowActive();
    // form.Show makes the form visible, so that closing can be seen to hide it.
    form.Show();
    bool keep = true;
    form.OnClose = [&keep](ui::CloseAction& action) {
        if (keep)
            action = ui::CloseAction::None;
    };
    // While OnClose sets CloseAction::None, close() returns false and both the window and the form
    // stay visible. Once the handler leaves the action alone, closing hides both.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(form.Visible());
    keep = false;
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(form.Visible());
}

} // namespace
} // namespace velcaro::qt
