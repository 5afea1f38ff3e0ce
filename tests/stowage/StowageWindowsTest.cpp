// The stowage and dislocation windows' logic through the scripted host: the forms are made
// as the start-up makes them, the main window is given a container, a vehicle and a computed
// quantity, and the windows are worked through their controls' user actions. Dialogs are
// recorded and answered from a queue; each modal showing runs the steps queued for it.
#include "analysis/uMain.h"
#include "data/ReportRecords.h"
#include "data/uModuloDati.h"
#include "drawings/Stowage.h"
#include "platform/Cifrel.h"
#include "platform/Error.h"
#include "platform/store/Database.h"
#include "platform/text/Conversions.h"
#include "platform/text/Regional.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "stowage/uDislocazione.h"
#include "stowage/uStivaggio.h"
#include "tools/InstallDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace velcaro::stowage {
namespace {

namespace fs = std::filesystem;
using ui::DialogButton;
using ui::DialogKind;

// A program folder of its own: the pictures and family lists of the built one, the sample
// catalogue plus the worked examples' container, pallets and vehicle.
class ProgramCopy {
public:
    // Builds a temporary program folder: mkdtemp replaces the XXXXXX at the end of the pattern
    // buffer in place. Then the built Images and Testo folders are copied and a fresh database is
    // installed from the catalogue script before the test rows are added.
    ProgramCopy() {
        std::string pattern = (fs::temp_directory_path() / "velcaro-stow-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        const fs::path built = VELCARO_PROGRAM_DIR_DEFAULT;
        fs::copy(built / "Images", dir_ / "Images", fs::copy_options::recursive);
        fs::copy(built / "Testo", dir_ / "Testo", fs::copy_options::recursive);
        fs::create_directories(dir_ / "Dati");
        // The database lives under Dati in the copy, so each fixture writes only to its own folder
        // and never to the built one.
        const std::string db = (dir_ / "Dati" / "Velcaro.db").string();
        tools::InstallDatabase(db, std::string(VELCARO_SOURCE_DIR) +
                                       "/resources/catalogo/catalogo.sql");
        auto d = store::Database::Open(db);
        // S1 is a 400 × 600 × 300 box with 25 kg maximum, tare 1 and NeedPallet 1. Prepare's
        // default container "Scatola prova" is this row, and the worked numbers below start from
        // its 400 and 600 sides and its 300 height.
        d->Exec("INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
                "Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", "
                "\"Portata Massima\", Tara, Costo, NeedPallet) VALUES ('S1', 'SCATOLA di CARTONE', "
                "'Scatola prova', 400, 600, 300, 390, 590, 285, 25, 1, 1.6, 1)");
        // S2 is S1 with NeedPallet 0, so choosing "Si" for the pallet with it brings the warning
        // of NeedPalletWarningBackToNo.
        d->Exec("INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
                "Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", "
                "\"Portata Massima\", Tara, Costo, NeedPallet) VALUES ('S2', 'SCATOLA di CARTONE', "
                "'Scatola senza pallet', 400, 600, 300, 390, 590, 285, 25, 1, 1.6, 0)");
        // Two whose best patterns on the EUR pallet and in a 40-foot container mix both ways
        // round.
        d->Exec("INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
                "Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", "
                "\"Portata Massima\", Tara, Costo, NeedPallet) VALUES ('S3', 'SCATOLA di CARTONE', "
                "'Scatola 450x300', 300, 450, 300, 290, 440, 285, 25, 1, 1.6, 1)");
        // S4's 350 width against the 2352 width of C40 gives the grid of 180 in
        // PatternBelowItsBoundShowsTheBound: 2352 div 350 = 6 times 12032 div 400 = 30.
        d->Exec("INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
                "Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", "
                "\"Portata Massima\", Tara, Costo, NeedPallet) VALUES ('S4', 'SCATOLA di CARTONE', "
                "'Scatola 400x350', 350, 400, 300, 340, 390, 285, 25, 1, 1.6, 1)");
        // L2450 and L2451 are as wide as the vehicle's 2450 and one millimetre over it, for the
        // boundary test. The loop builds one insert per width, using the same text as code suffix,
        // description suffix and width.
        for (const char* larga : {"2450", "2451"})
            d->Exec(
                std::string("INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, "
                            "Lunghezza, Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", "
                            "\"Altezza Utile\", \"Portata Massima\", Tara, Costo, NeedPallet) "
                            "VALUES ('L") +
                larga + "', 'SCATOLA di CARTONE', 'Scatola larga " + larga + "', " + larga +
                ", 600, 300, 390, 590, 285, 25, 1, 1.6, 1)");
        // P1 is 800 × 1200 × 150 with a 1500 kg payload and tare 25. Its height plus whole 300 mm
        // container layers gives the loaded heights 450, 750 and 1050 that the tests spin through.
        d->Exec("INSERT INTO Pallet (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, "
                "\"Portata Massima\", Tara, Costo) VALUES ('P1', 'LEGNO', 'Pallet prova 800x1200', "
                "800, 1200, 150, 1500, 25, 12.5)");
        // Q1 has equal sides, which the dislocation window must still accept when both are
        // offered, as SquarePalletAccepted checks.
        d->Exec("INSERT INTO Pallet (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, "
                "\"Portata Massima\", Tara, Costo) VALUES ('Q1', 'LEGNO', 'Pallet quadro 1140', "
                "1140, 1140, 150, 1500, 30, 14)");
        // T1 is 13600 long, 2450 wide and 2700 high: 2700 div 300 = 9 is the stack limit without a
        // pallet.
        d->Exec("INSERT INTO Automezzi (Codice, Descrizione, Lunghezza, Larghezza, Altezza) VALUES "
                "('T1', 'Mezzo prova', 13600, 2450, 2700)");
        // T2's 2400 height limits the loaded pallet: 150 + 7 × 300 = 2250 is its height spin
        // maximum.
        d->Exec("INSERT INTO Automezzi (Codice, Descrizione, Lunghezza, Larghezza, Altezza) VALUES "
                "('T2', 'Mezzo basso', 13600, 2450, 2400)");
        // T0 has zero height, which the stowage window reports on showing and "CALCOLA" refuses by
        // its catalogue value.
        d->Exec("INSERT INTO Automezzi (Codice, Descrizione, Lunghezza, Larghezza, Altezza) VALUES "
                "('T0', 'Mezzo piatto', 13600, 2450, 0)");
        // C40's 12032 × 2352 floor is where the saturated patterns differ from the grid.
        d->Exec("INSERT INTO Automezzi (Codice, Descrizione, Lunghezza, Larghezza, Altezza) VALUES "
                "('C40', 'Container prova', 12032, 2352, 2393)");
    }
    // Removal uses the error_code overload, so a folder that can't be deleted is left behind
    // instead of throwing from the destructor.
    ~ProgramCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Handed to both the data module and the application, which each take the program folder from
    // it.
    std::string Dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

// Fixture: one program folder, a scripted host that records dialogs, and the main, stowage and
// dislocation forms created the way start-up does.
class StowageWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Italian regional settings come first, since the forms read and print numbers with them:
        // "1.025" is read as 1025 in GrossWeightReadThroughItsThousandsSeparator.
        text::SetRegional(text::RegionalSettings::Italian());
        // The host calls this for each modal showing. It takes the oldest steps queued under the
        // form's name and runs them. It then closes the form if they left it visible with no modal
        // result, so ShowModal returns to the caller's steps.
        host.modalDriver = [this](ui::Form& f) {
            auto& queue = drivers[f.Name()];
            // A showing with nothing queued closes at once. That is how a dislocation window shown
            // by CALCOLA is passed over when a test queued no choices for it, as in the second
            // half of PackSideEqualToOwnerSidePassesOneMillimetreMoreFails.
            if (queue.empty()) {
                f.Close();
                return;
            }
            // The step is taken off the queue before it runs, so a step that shows the same form
            // again reaches the next queued entry, not itself.
            auto step = std::move(queue.front());
            queue.pop_front();
            step();
            if (f.Visible() && f.ModalResult() == ui::mrNone)
                f.Close();
        };
        // Each form's FormCreate runs here, before any test body. The main form is registered as
        // the application's main form, and the stowage form shares the same data module and
        // analysis state.
        main = &app.Create<analysis::TMainForm>(dm, state);
        app.SetMainForm(main);
        main->FormCreate();
        st = &app.Create<TfStivaggio>(dm, state);
        st->FormCreate();
        dis = &app.Create<TfDislocazione>();
        dis->FormCreate();
    }

    // The main window as a calculation leaves it: the container, the vehicle, the pieces per
    // container and the gross weight.
    void Prepare(const char* container = "Scatola prova", const char* vehicle = "Mezzo prova",
                 const char* pieces = "40", const char* gross = "25") {
        // The category is chosen before the container, as a user would. The container and vehicle
        // are picked by their catalogue descriptions.
        main->cbCategorieContenitori.UserChoose("SCATOLA di CARTONE");
        main->cbNormalizzato.UserChoose(container);
        main->cbMezzo.UserChoose(vehicle);
        main->eTotalePezzi.SetText(pieces);
        main->ePesoLordo.SetText(gross);
        // The pieces text is also stored in the shared state as a calculation leaves it. It goes
        // through FindPointString and StrToInt, so the Italian grouping in "2.000.000" in
        // OverflowIsAnItalianErrorNotAWrap counts as two million.
        state.ExcelContenitore.PezziContenitore = text::StrToInt(FindPointString(pieces));
    }

    // Steps to run inside the next modal showing of a window.
    void Inside(const std::string& form, std::function<void()> steps) {
        // Steps are queued per form name in order, and each later modal showing of that form takes
        // one entry.
        drivers[form].push_back(std::move(steps));
    }
    // Runs a user action as the event loop would (an error becomes an error box).
    void Do(const std::function<void()>& action) { app.Dispatch(action); }

    // The oldest dialog not yet checked; fails when there is none.
    ui::ShownDialog Next() {
        // Dialogs are kept by the host in the order shown, and this returns a copy of the first
        // one no check has taken yet.
        ui::ShownDialog* d = host.OldestUnchecked();
        if (!d) {
            ADD_FAILURE() << "nessun dialogo";
            return {};
        }
        // Marking it checked means each dialog is matched once, in the order shown.
        d->checked = true;
        return *d;
    }
    // Checks both kind and exact text, and on a kind mismatch the message carries the text.
    void ExpectDialog(DialogKind kind, const std::string& text) {
        const ui::ShownDialog d = Next();
        EXPECT_EQ(d.kind, kind) << d.text;
        EXPECT_EQ(d.text, text);
    }
    void ExpectNoDialog() {
        // The unexpected dialog is marked checked so a later check in the same test doesn't report
        // it a second time.
        if (ui::ShownDialog* d = host.OldestUnchecked()) {
            ADD_FAILURE() << "dialogo inatteso: " << d->text;
            d->checked = true;
        }
    }

    // Inside the dislocation window: the owner sides by line, then OK.
    void Dislocate(int first, int second, int packFirst = 0, int packSecond = 1) {
        // Captured by value so the indices outlive this call, since the step runs later, when the
        // dislocation window is shown. The pack indices default to 0 and 1, which for "Scatola
        // prova" are 400 then 600.
        Inside("fDislocazione", [=, this] {
            dis->cbFirstDimensionPack.UserChoose(packFirst);
            dis->cbSecondDimensionPack.UserChoose(packSecond);
            dis->cbFirstDimensionOwner.UserChoose(first);
            dis->cbSecondDimensionOwner.UserChoose(second);
            // OK goes through Do, so an error it raises becomes a recorded error box. A window it
            // leaves open is closed by the driver afterwards.
            Do([&] { dis->bbOk.UserClick(); });
        });
    }

    // The stowage window open, with the steps run inside it.
    void Stowage(std::function<void()> steps) {
        // The steps are queued before the click, because the click on the main window's vehicle
        // button shows the stowage window modally and the driver runs them inside that showing.
        Inside("fStivaggio", std::move(steps));
        Do([&] { main->sbMezzo.UserClick(); });
    }

    // Pallet chosen in the stowage window: "Si", the family, the pallet.
    void ChoosePallet(const char* code = "P1") {
        // Index 1 is "Si". The family is chosen before the pallet code, since the code list is the
        // family's.
        st->rgConsiderarePallet.UserChoose(1);
        st->cbPallet.UserChoose("LEGNO");
        Do([&] { st->dblcbPallet.UserChoose(std::string(code)); });
    }

    // Declared before dm and app, which are built from its folder in their initialisers. Members
    // are constructed in declaration order, so moving it below them would have them read a folder
    // not yet made.
    ProgramCopy folder;
    // Declared before app, which is built with it, for the same order reason.
    ui::ScriptedHost host;
    data::AnalysisState state;
    data::TdmModuloDati dm{folder.Dir()};
    ui::Application app{host, folder.Dir()};
    // Per-form queues of steps, keyed by form name ("fStivaggio", "fDislocazione").
    std::map<std::string, std::deque<std::function<void()>>> drivers;
    // Set in SetUp from what app.Create returns, and used by every test.
    analysis::TMainForm* main = nullptr;
    TfStivaggio* st = nullptr;
    TfDislocazione* dis = nullptr;
};

// After FormCreate alone, before any showing, the pallet section starts on "No" with its controls
// disabled. The stack spin sits at 1 within 1..100, and OK is disabled.
TEST_F(StowageWindows, CreatedWithTheirCaptionsAndThePalletSectionReset) {
    EXPECT_EQ(st->Name(), "fStivaggio");
    EXPECT_EQ(st->Caption(), "STIVAGGIO nel MEZZO");
    EXPECT_EQ(st->HelpContext(), 4);
    EXPECT_EQ(dis->Caption(), "SCELTA della DISLOCAZIONE");
    EXPECT_EQ(st->rgConsiderarePallet.ItemIndex(), 0);
    EXPECT_EQ(st->rgConsiderarePallet.Items(), (std::vector<std::string>{"No", "Si"}));
    EXPECT_EQ(st->lbNumeroContenitori.Caption(), "N° di CONTENITORI");
    EXPECT_FALSE(st->cbPallet.Enabled());
    EXPECT_FALSE(st->seAltezzaPallet.Enabled());
    EXPECT_FALSE(st->bbAssocia_PalletMezzo.Enabled());
    EXPECT_TRUE(st->seQtaImpilabile.Enabled());
    EXPECT_FALSE(st->bbOK.Enabled());
    EXPECT_EQ(st->seQtaImpilabile.Value(), 1);
    EXPECT_EQ(st->seQtaImpilabile.MinValue(), 1);
    EXPECT_EQ(st->seQtaImpilabile.MaxValue(), 100);
    EXPECT_EQ(st->seAltezzaPallet.Value(), 0);
    EXPECT_EQ(st->seAltezzaPallet.Increment(), 0);
    EXPECT_EQ(st->bbCancel.Hint(),
              "Annuulla la sessione senza riportare i dati sulla Form Principale");
    EXPECT_EQ(st->lbLuce3.Caption(), "\"Carrellista\" durante l'operazione di Impilamento Pallet.");
    EXPECT_EQ(st->iSemaforoPallet.Picture(), "Images\\Traffic Light JELLOW.ICO");
    EXPECT_EQ(st->iPallet.Picture(), "Images\\BOX.ICO");
    EXPECT_EQ(dis->iRightArrow.Picture(), kFrecciaDislocazione);
    ExpectNoDialog();
}

// Showing the window loads the pallet families and limits the stack to the hold: 2700 div 300 = 9
// for T1 and S1.
TEST_F(StowageWindows, ActivationLoadsFamiliesAndTheStackLimit) {
    Prepare();
    Stowage([&] {
        EXPECT_EQ(st->cbPallet.Items(),
                  (std::vector<std::string>{"LEGNO", "PLASTICA", "ALLUMINIO", "CARTONE"}));
        EXPECT_EQ(st->seQtaImpilabile.MaxValue(), 9);
        EXPECT_FALSE(st->bbOK.Enabled());
    });
    ExpectNoDialog();
}

// Without a pallet on T1, with the pack's 400 on the 2450 side and 600 on the 13600 side. That
// gives 2450 div 400 = 6 times 13600 div 600 = 22, so 132 a floor, and with a stack of 9, 1188.
TEST_F(StowageWindows, WithoutPalletWorkedExample) {
    Prepare();
    Stowage([&] {
        // CALCOLA without a pallet shows the dislocation window, so these steps are queued before
        // it is clicked. The owner lists open with nothing chosen (index -1).
        Inside("fDislocazione", [&] {
            EXPECT_EQ(dis->lPack.Caption(), "IMBALLO");
            EXPECT_EQ(dis->lOwner.Caption(), "MEZZO");
            EXPECT_EQ(dis->iDislocazione.Picture(), "Images\\Dislocazione COLLI-MEZZO.jpg");
            EXPECT_EQ(dis->cbFirstDimensionPack.Text(), "400");
            EXPECT_EQ(dis->cbSecondDimensionPack.Text(), "600");
            EXPECT_EQ(dis->cbFirstDimensionOwner.Items(),
                      (std::vector<std::string>{"2450", "13600"}));
            EXPECT_EQ(dis->cbFirstDimensionOwner.ItemIndex(), -1);
            EXPECT_TRUE(dis->rgSaturaPallet.Enabled());
            EXPECT_EQ(dis->rgSaturaPallet.Caption(), "Si desidera saturare il MEZZO?");
            EXPECT_EQ(dis->rgSaturaPallet.ItemIndex(), 0);
            dis->cbFirstDimensionOwner.UserChoose(0);
            dis->cbSecondDimensionOwner.UserChoose(1);
            Do([&] { dis->bbOk.UserClick(); });
        });
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        EXPECT_TRUE(st->bbOK.Enabled());
        EXPECT_EQ(st->Tag(), 0);
        EXPECT_EQ(st->leNumeroContenitori.Text(), "132");
        // Changing the stack recounts at once: 132 × 9 = 1188.
        Do([&] { st->seQtaImpilabile.UserSetValue(9); });
        EXPECT_EQ(st->leNumeroContenitori.Text(), "1188");
        // OK writes to the main window but leaves the stowage window up, and Close ends the
        // showing.
        Do([&] { st->bbOK.UserClick(); });
        EXPECT_TRUE(st->Visible()) << "OK leaves the window open";
        Do([&] { st->bbClose.UserClick(); });
    });
    ExpectNoDialog();
    // Written back: 1188 containers, × 40 pieces = 47520 and × 25 kg = 29700. The pallet fields
    // are zero and the pallet record is "-", since no pallet was used.
    EXPECT_EQ(main->eNumeroContenitori.Text(), "1188");
    EXPECT_EQ(main->eQuantitaStivabile.Text(), "47520");
    EXPECT_EQ(main->ePesoCarico.Text(), "29700");
    EXPECT_EQ(main->eVolumeCarico.Text(), "86");
    EXPECT_EQ(main->gSaturazioneMezzo.Progress(), 96);
    EXPECT_EQ(main->eContenitoriPallet.Text(), "0");
    EXPECT_EQ(main->ePalletMezzo.Text(), "0");
    EXPECT_EQ(main->eTotalePezziPallet.Text(), "0");
    const data::TExcelPallet& p = state.ExcelPallet;
    EXPECT_EQ(p.Famiglia, "-");
    EXPECT_EQ(p.Pallet, "-");
    EXPECT_EQ(p.Costo, 0);
    EXPECT_EQ(p.Larghezza, 0);
    EXPECT_EQ(p.PalletStiva, 0);
    EXPECT_EQ(p.PezziPallet, 0);
    EXPECT_EQ(state.ExcelContenitore.ContenitoriImpilati, 9);
    EXPECT_EQ(state.ExcelContenitore.ContenitoriStivati, 1188);
    EXPECT_EQ(state.ExcelMezzo.TotalePezzi, 47520);
    // The dislocation form keeps the chosen sizes after it has closed.
    EXPECT_EQ(dis->FirstDimensionPack, 400);
    EXPECT_EQ(dis->SecondDimensionOwner, 13600);
}

// The pack is turned (600 first, 400 second) against 2450 and 13600: 2450 div 600 = 4 times 13600
// div 400 = 34, so 136.
TEST_F(StowageWindows, QuarterTurnGives136PerFloor) {
    Prepare();
    // Queued before the window opens; CALCOLA inside it shows the dislocation window, which takes
    // these choices.
    Dislocate(0, 1, 1, 0);
    Stowage([&] {
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        EXPECT_EQ(st->leNumeroContenitori.Text(), "136");
    });
    ExpectNoDialog();
}

// Pallet P1 on T1 with the loaded height at three layers, then the pallets placed on the floor and
// stacked two high.
TEST_F(StowageWindows, WithPalletWorkedExample) {
    Prepare();
    Stowage([&] {
        ChoosePallet();
        EXPECT_EQ(st->lbNumeroContenitori.Caption(), "N° di PALLET");
        EXPECT_EQ(st->iPallet.Picture(), "Images\\PALLET LEGNO.JPG");
        EXPECT_EQ(st->dblcbPallet.Text(), "Pallet prova 800x1200");
        EXPECT_EQ(st->leLarghezzaPallet.Text(), "800");
        EXPECT_EQ(st->leLunghezzaPallet.Text(), "1200");
        EXPECT_EQ(st->leAltezzaPallet.Text(), "150");
        EXPECT_EQ(st->lePortataMaxPallet.Text(), "1500");
        // The loaded height starts at the pallet's 150 plus one 300 mm layer, 450, and steps by
        // the container height 300. It stops at 150 + 8 × 300 = 2550, the last such value under
        // the 2700 hold.
        EXPECT_EQ(st->seAltezzaPallet.Value(), 450);
        EXPECT_EQ(st->seAltezzaPallet.MinValue(), 450);
        EXPECT_EQ(st->seAltezzaPallet.MaxValue(), 2550);
        EXPECT_EQ(st->seAltezzaPallet.Increment(), 300);
        // Two steps up reach 1050, three layers, and 2700 div 1050 = 2 becomes the stack limit.
        Do([&] { st->seAltezzaPallet.UserSpinUp(); });
        Do([&] { st->seAltezzaPallet.UserSpinUp(); });
        EXPECT_EQ(st->seAltezzaPallet.Value(), 1050);
        EXPECT_EQ(st->seQtaImpilabile.MaxValue(), 2);

        // The association button shows the dislocation window, so its choices are queued first:
        // 800 div 400 times 1200 div 600 gives 4 a layer.
        Dislocate(0, 1);
        Do([&] { st->bbAssocia_ImballoPallet.UserClick(); });
        EXPECT_EQ(st->leIMBALLO_PALLET_1Imballo.Text(), "400");
        EXPECT_EQ(st->leIMBALLO_PALLET_2Imballo.Text(), "600");
        EXPECT_EQ(st->leIMBALLO_PALLET_1Pallet.Text(), "800");
        EXPECT_EQ(st->leIMBALLO_PALLET_2Pallet.Text(), "1200");
        // Tag 1 follows the pack-to-pallet association, whereas without a pallet it stays 0.
        EXPECT_EQ(st->Tag(), 1);

        // The confirmation is answered Yes before the click, since it is shown during it. Then 3
        // layers × 4 = 12 containers at 12 × 25 = 300 kg, under the 1500 kg payload, so the light
        // is green.
        host.QueueAnswer(DialogButton::Yes);
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        ExpectDialog(
            DialogKind::Confirmation,
            "Tutti i campi sono stati\rinseriti correttamente.\rProcedere con il Calcolo?");
        EXPECT_EQ(st->leNumeroStratiPallet.Text(), "3");
        EXPECT_EQ(st->leNumeroContenitoriStratoPallet.Text(), "4");
        EXPECT_EQ(st->leNumeroContenitoriPallet.Text(), "12");
        EXPECT_EQ(st->leCaricoPallet.Text(), "300");
        EXPECT_EQ(st->iSemaforoPallet.Picture(), "Images\\Traffic Light GREEN.ICO");
        EXPECT_TRUE(st->bbOK.Enabled());

        // Pallets to floor: 2450 div 800 = 3 times 13600 div 1200 = 11, so 33 pallets. One spin up
        // stacks them two high, 66.
        Dislocate(0, 1);
        Do([&] { st->bbAssocia_PalletMezzo.UserClick(); });
        EXPECT_EQ(st->leNumeroContenitori.Text(), "33");
        EXPECT_EQ(st->lePALLET_MEZZO_1Mezzo.Text(), "2450");
        Do([&] { st->seQtaImpilabile.UserSpinUp(); });
        EXPECT_EQ(st->leNumeroContenitori.Text(), "66");
        Do([&] { st->bbOK.UserClick(); });
    });
    ExpectNoDialog();
    // 66 pallets × 12 = 792 containers and × 40 = 31680 pieces. The weight is 792 × 25 plus 66
    // pallet tares of 25, 21450.
    EXPECT_EQ(main->eNumeroContenitori.Text(), "792");
    EXPECT_EQ(main->eQuantitaStivabile.Text(), "31680");
    EXPECT_EQ(main->ePesoCarico.Text(), "21450");
    EXPECT_EQ(main->eVolumeCarico.Text(), "67");
    EXPECT_EQ(main->gSaturazioneMezzo.Progress(), 74);
    EXPECT_EQ(main->eContenitoriPallet.Text(), "12");
    EXPECT_EQ(main->ePalletMezzo.Text(), "66");
    EXPECT_EQ(main->eTotalePezziPallet.Text(), "480");
    const data::TExcelPallet& p = state.ExcelPallet;
    EXPECT_EQ(p.Famiglia, "LEGNO");
    EXPECT_EQ(p.Pallet, "Pallet prova 800x1200");
    EXPECT_DOUBLE_EQ(p.Costo, 12.5);
    EXPECT_EQ(p.Larghezza, 800);
    EXPECT_EQ(p.Lunghezza, 1200);
    EXPECT_EQ(p.Altezza, 150);
    EXPECT_EQ(p.Tara, 25);
    EXPECT_EQ(p.PortataMax, 1500);
    EXPECT_EQ(p.ImballoPallet1Imballo, 400);
    EXPECT_EQ(p.ImballoPallet1Pallet, 800);
    EXPECT_EQ(p.ImballoPallet2Imballo, 600);
    EXPECT_EQ(p.ImballoPallet2Pallet, 1200);
    EXPECT_EQ(p.ColliPallet, 12);
    EXPECT_EQ(p.PalletMezzo1Pallet, 800);
    EXPECT_EQ(p.PalletMezzo1Mezzo, 2450);
    EXPECT_EQ(p.PalletMezzo2Pallet, 1200);
    EXPECT_EQ(p.PalletMezzo2Mezzo, 13600);
    EXPECT_EQ(p.PalletImpilati, 2);
    EXPECT_EQ(p.PalletStiva, 66);
    EXPECT_EQ(p.ColliPiano, 4);
    EXPECT_EQ(p.NumeroPiani, 3);
    EXPECT_EQ(p.AltezzaPallet, 1050);
    EXPECT_EQ(p.PezziPallet, 480);
    // With a pallet the container stowage record stays at zero, and the counts go to the pallet
    // record instead.
    EXPECT_EQ(state.ExcelMezzo.TotalePezzi, 31680);
    EXPECT_EQ(state.ExcelContenitore.ContenitoriImpilati, 0);
    EXPECT_EQ(state.ExcelContenitore.ContenitoriStivati, 0);
}

// T2 is 2400 high. The loaded height runs 450 to 1950 in steps of 300, and the stack limit follows
// 2400 div height: 2 at 1050 and 1 at 1950.
TEST_F(StowageWindows, HeightSpinAndTheWarningBackToOneLayer) {
    Prepare("Scatola prova", "Mezzo basso");
    Stowage([&] {
        ChoosePallet();
        EXPECT_EQ(st->seAltezzaPallet.MaxValue(), 2250);
        std::vector<int> seen{st->seAltezzaPallet.Value()};
        for (int i = 0; i < 5; ++i) {
            Do([&] { st->seAltezzaPallet.UserSpinUp(); });
            seen.push_back(st->seAltezzaPallet.Value());
            if (seen.back() == 1050) {
                EXPECT_EQ(st->seQtaImpilabile.MaxValue(), 2);
                EXPECT_EQ(st->seQtaImpilabile.Increment(), 1);
            }
        }
        EXPECT_EQ(seen, (std::vector<int>{450, 750, 1050, 1350, 1650, 1950}));
        // At 1950 one level only: the stack control is frozen at 1.
        EXPECT_EQ(st->seQtaImpilabile.Value(), 1);
        // At one level the stack spin is frozen, with increment 0 and maximum 1.
        EXPECT_EQ(st->seQtaImpilabile.Increment(), 0);
        EXPECT_EQ(st->seQtaImpilabile.MaxValue(), 1);
        ExpectNoDialog();
        // One step more, to the spin's own maximum of 2250, is refused with a warning. The height
        // falls back to 450 and the stack limit to 2400 div 450 = 5.
        Do([&] { st->seAltezzaPallet.UserSpinUp(); });
        ExpectDialog(DialogKind::Warning, "É stata raggiunta la ALTEZZA MAX del Pallet\r"
                                          "per far si che si possa stivare nel Mezzo.\r"
                                          "Bisogna scendere con il n° di Strati!");
        EXPECT_EQ(st->seAltezzaPallet.Value(), 450);
        EXPECT_EQ(st->seQtaImpilabile.MaxValue(), 5);
        EXPECT_EQ(st->seQtaImpilabile.Increment(), 1);
    });
    ExpectNoDialog();
}

// The light compares the pallet's load with its 1500 kg payload: 12 × 125 = 1500 is green and 12 ×
// 126 = 1512 is red.
TEST_F(StowageWindows, PayloadLightGreenAtTheLimitRedOneKilogramAbove) {
    // Both rounds run on the same fixture: each prepares the main window again and opens the
    // stowage window afresh.
    for (const auto& [gross, light] : {std::pair{"125", "GREEN"}, std::pair{"126", "RED"}}) {
        SCOPED_TRACE(gross);
        // 12 containers of 125 kg are 1500 kg, the pallet's payload.
        Prepare("Scatola prova", "Mezzo prova", "40", gross);
        Stowage([&] {
            ChoosePallet();
            Do([&] { st->seAltezzaPallet.UserSpinUp(); });
            Do([&] { st->seAltezzaPallet.UserSpinUp(); });
            Dislocate(0, 1);
            Do([&] { st->bbAssocia_ImballoPallet.UserClick(); });
            host.QueueAnswer(DialogButton::Yes);
            Do([&] { st->bbCalcoliPallet.UserClick(); });
            EXPECT_EQ(st->iSemaforoPallet.Picture(),
                      std::string("Images\\Traffic Light ") + light + ".ICO");
        });
        // This round's confirmation and any other dialogs are consumed, so the next round starts
        // with none unchecked.
        while (host.OldestUnchecked())
            Next();
    }
}

// The same loads at OK: at 1500 kg the 33 pallets are written to the main window, while at 1512 kg
// an error names both weights and nothing is written.
TEST_F(StowageWindows, OkRefusesAPalletOverItsPayloadAndTakesOneAtIt) {
    // 12 containers a pallet: 125 kg each load it to its 1500 kg payload, 126 kg to 1512.
    for (const auto& [gross, refused] : {std::pair{"125", false}, std::pair{"126", true}}) {
        SCOPED_TRACE(gross);
        Prepare("Scatola prova", "Mezzo prova", "40", gross);
        // Cleared so that a refused OK shows as the field staying empty, distinct from the written
        // 33.
        main->ePalletMezzo.SetText("");
        Stowage([&] {
            ChoosePallet();
            Do([&] { st->seAltezzaPallet.UserSpinUp(); });
            Do([&] { st->seAltezzaPallet.UserSpinUp(); });
            Dislocate(0, 1);
            Do([&] { st->bbAssocia_ImballoPallet.UserClick(); });
            host.QueueAnswer(DialogButton::Yes);
            Do([&] { st->bbCalcoliPallet.UserClick(); });
            Next(); // the confirmation
            Dislocate(0, 1);
            Do([&] { st->bbAssocia_PalletMezzo.UserClick(); });
            EXPECT_EQ(st->leNumeroContenitori.Text(), "33");
            Do([&] { st->bbOK.UserClick(); });
            if (refused)
                ExpectDialog(DialogKind::Error, "Il carico del PALLET supera la sua Portata Max:\r"
                                                "1512 Kg su 1500 Kg.\r"
                                                "Ridurre il n° di Strati prima di confermare.");
        });
        ExpectNoDialog();
        EXPECT_EQ(main->ePalletMezzo.Text(), refused ? "" : "33");
    }
}

TEST_F(StowageWindows, StackBroughtWithinEachNewMaximumAndToldOnce) {
    // Without pallet 9 containers of 300 stand in the 2700 mm hold; on a pallet loaded to
    // 450 mm 6 do, to 750 mm 3, to 1050 mm 2: each new maximum brings the stack down to it,
    // with one message each.
    Prepare();
    Stowage([&] {
        // 9 is the hold limit without a pallet. The dialogs this brings, asking for a count before
        // any association, are consumed here.
        Do([&] { st->seQtaImpilabile.UserSetValue(9); });
        while (host.OldestUnchecked())
            Next(); // the count asked before its association
        // Choosing the pallet sets the loaded height to 450, so the limit becomes 2700 div 450 =
        // 6, and the stack of 9 is brought down with one message.
        ChoosePallet();
        ExpectDialog(DialogKind::Information,
                     "Il massimo consentito per \"Q.tà impilabile\" è ora 6:\r"
                     "il valore 9 è stato portato a 6.");
        ExpectNoDialog();
        EXPECT_EQ(st->seQtaImpilabile.Value(), 6);
        // No association has been made yet, so there is nothing to count.
        EXPECT_EQ(st->leNumeroContenitori.Text(), "0") << "nothing associated to count";
        // 750 gives a limit of 3, then 1050 gives 2, with one message for each reduction, in that
        // order.
        Do([&] { st->seAltezzaPallet.UserSpinUp(); });
        Do([&] { st->seAltezzaPallet.UserSpinUp(); });
        ExpectDialog(DialogKind::Information,
                     "Il massimo consentito per \"Q.tà impilabile\" è ora 3:\r"
                     "il valore 6 è stato portato a 3.");
        ExpectDialog(DialogKind::Information,
                     "Il massimo consentito per \"Q.tà impilabile\" è ora 2:\r"
                     "il valore 3 è stato portato a 2.");
        ExpectNoDialog();
        EXPECT_EQ(st->seQtaImpilabile.Value(), 2);
        EXPECT_EQ(st->seQtaImpilabile.MaxValue(), 2);
    });
    ExpectNoDialog();
}

// "1.025" is 1025 kg by the Italian thousands point: 12 × 1025 = 12300 kg, over 1500, so red.
TEST_F(StowageWindows, GrossWeightReadThroughItsThousandsSeparator) {
    Prepare("Scatola prova", "Mezzo prova", "40", "1.025");
    Stowage([&] {
        ChoosePallet();
        Do([&] { st->seAltezzaPallet.UserSpinUp(); });
        Do([&] { st->seAltezzaPallet.UserSpinUp(); });
        Dislocate(0, 1);
        Do([&] { st->bbAssocia_ImballoPallet.UserClick(); });
        host.QueueAnswer(DialogButton::Yes);
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        Next(); // the confirmation
        EXPECT_EQ(st->leCaricoPallet.Text(), "12300");
        EXPECT_EQ(st->iSemaforoPallet.Picture(), "Images\\Traffic Light RED.ICO");
    });
    ExpectNoDialog();
}

// CALCOLA with "Si" and no pallet gives a message and the summary error, and focus moves to the
// family list.
TEST_F(StowageWindows, PalletChecksOfCalcola) {
    Prepare("Scatola prova", "Mezzo prova", "40", "1.025");
    Stowage([&] {
        st->rgConsiderarePallet.UserChoose(1);
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        ExpectDialog(DialogKind::Message, "Non è stato selezionato alcun PALLET!");
        Next(); // the summary
        EXPECT_EQ(st->ActiveControl(), &st->cbPallet);
        // A half pallet of cardboard carries 250 kg: less than one container.
        st->cbPallet.UserChoose("CARTONE");
        EXPECT_EQ(st->iPallet.Picture(), "Images\\PALLET CARTONE.BMP");
        // CP0806 comes from the installed catalogue. The 1025 kg container over its payload gives
        // the weight message and the summary error, moves focus to the pallet list and keeps OK
        // disabled.
        Do([&] { st->dblcbPallet.UserChoose(std::string("CP0806")); });
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        ExpectDialog(DialogKind::Message,
                     "Il PESO LORDO del Contenitore è > della Portata Max del PALLET");
        ExpectDialog(DialogKind::Error, "Manca la compilazione di tutti i campi,\r"
                                        "oppure qualche valore non è corretto!\r"
                                        "Per il calcolo della Quantità è necessario\r"
                                        "ricontrollare tutti i campi errati o mancanti,\r"
                                        "dopo di chè, rilanciare il comando CALCOLA.");
        EXPECT_EQ(st->ActiveControl(), &st->dblcbPallet);
        EXPECT_FALSE(st->bbOK.Enabled());
    });
    ExpectNoDialog();
}

// S2 has NeedPallet 0, so "Si" is refused with a warning and the section returns to "No" with its
// caption and disabled controls.
TEST_F(StowageWindows, NeedPalletWarningBackToNo) {
    Prepare("Scatola senza pallet");
    Stowage([&] {
        st->rgConsiderarePallet.UserChoose(1);
        ExpectDialog(DialogKind::Warning, "Il Contenitore selezionato non\r"
                                          "necessita del Pallet per lo Stivaggio.\r"
                                          "Modificare il campo di origine in Tabella\r"
                                          "\"CONTENITORI\" se lo si ritiene necessario.");
        EXPECT_EQ(st->rgConsiderarePallet.ItemIndex(), 0);
        EXPECT_FALSE(st->cbPallet.Enabled());
        EXPECT_EQ(st->lbNumeroContenitori.Caption(), "N° di CONTENITORI");
    });
    ExpectNoDialog();
}

// The pallet-to-floor association with "Si" but no pallet gives a warning, moves focus to the
// family list and leaves Tag at 0.
TEST_F(StowageWindows, MatriceWarningWithoutAPallet) {
    Prepare();
    Stowage([&] {
        st->rgConsiderarePallet.UserChoose(1);
        Do([&] { st->bbAssocia_PalletMezzo.UserClick(); });
        ExpectDialog(DialogKind::Warning, "Non è possibile effettuare la Matrice mediante\r"
                                          "Associazione se non si seleziona prima un Pallet\r"
                                          "Correggere i dati prima della simulazione");
        EXPECT_EQ(st->ActiveControl(), &st->cbPallet);
        EXPECT_EQ(st->Tag(), 0);
    });
    ExpectNoDialog();
}

// Dislocation OK's checks run one after another and each failing one reports. A failed OK leaves
// the window open, so the same showing can retry.
TEST_F(StowageWindows, DislocationChecks) {
    Prepare();
    Stowage([&] {
        ChoosePallet();
        Inside("fDislocazione", [&] {
            // Nothing chosen for the owner at the first use: the text fails, then all three
            // checks on the stored sizes (0 and 0), then the summary; the window stays open.
            Do([&] { dis->bbOk.UserClick(); });
            ExpectDialog(
                DialogKind::Error,
                "VALORE IMMESSO non VALIDO...!\rCorreggere i dati prima della simulazione");
            ExpectDialog(DialogKind::Error, "Avete selezionato un PALLET\rche ha le 2 dimensioni "
                                            "uguali.\rDATI INCONGRUENTI, verificare...!");
            ExpectDialog(DialogKind::Error,
                         "Avete selezionato la 1° Dimensione del IMBALLO\rche è maggiore della "
                         "corrispettiva del PALLET\rDATI INCONGRUENTI, verificare...!");
            ExpectDialog(DialogKind::Error,
                         "Avete selezionato la 2° Dimensione del IMBALLO\rche è maggiore della "
                         "corrispettiva del PALLET\rDATI INCONGRUENTI, verificare...!");
            ExpectDialog(DialogKind::Error, "Manca la compilazione di tutti i campi,\r"
                                            "oppure qualche valore non è corretto!\r"
                                            "Per il calcolo della Quantità è necessario\r"
                                            "ricontrollare tutti i campi errati o mancanti,\r"
                                            "dopo di chè, rilanciare il comando CALCOLA.");
            EXPECT_TRUE(dis->Visible());
            EXPECT_EQ(st->Tag(), 1) << "a failed OK keeps the association asked";
            // The same side twice.
            dis->cbFirstDimensionOwner.UserChoose(0);
            dis->cbSecondDimensionOwner.UserChoose(0);
            Do([&] { dis->bbOk.UserClick(); });
            ExpectDialog(DialogKind::Error, "Avete selezionato un PALLET\rche ha le 2 dimensioni "
                                            "uguali.\rDATI INCONGRUENTI, verificare...!");
            ExpectDialog(DialogKind::Error, "Manca la compilazione di tutti i campi,\r"
                                            "oppure qualche valore non è corretto!\r"
                                            "Per il calcolo della Quantità è necessario\r"
                                            "ricontrollare tutti i campi errati o mancanti,\r"
                                            "dopo di chè, rilanciare il comando CALCOLA.");
            EXPECT_EQ(dis->ActiveControl(), &dis->cbFirstDimensionOwner);
            // The pack turned and both on the long side: 600 along 1200, 600 along 800.
            dis->cbFirstDimensionPack.UserChoose(1);   // 600
            dis->cbSecondDimensionPack.UserChoose(1);  // 600
            dis->cbFirstDimensionOwner.UserChoose(1);  // 1200
            dis->cbSecondDimensionOwner.UserChoose(0); // 800
            // 600 ≤ 1200 and 600 ≤ 800 pass every check, so OK sets a modal result and the window
            // closes.
            Do([&] { dis->bbOk.UserClick(); });
            ExpectNoDialog();
            EXPECT_NE(dis->ModalResult(), ui::mrNone) << "the window closes";
        });
        Do([&] { st->bbAssocia_ImballoPallet.UserClick(); });
        // 1200 div 600 × 800 div 600 = 2 per layer, the retry filled the association.
        EXPECT_EQ(st->leNumeroContenitori.Text(), "2");
        EXPECT_EQ(st->leIMBALLO_PALLET_1Imballo.Text(), "600");
        EXPECT_EQ(st->leIMBALLO_PALLET_2Pallet.Text(), "800");
    });
    ExpectNoDialog();
}

// A pack side equal to the owner's side passes, while one millimetre more fails.
TEST_F(StowageWindows, PackSideEqualToOwnerSidePassesOneMillimetreMoreFails) {
    Prepare("Scatola larga 2450");
    // 2450 on 2450 and 600 on 13600 give 1 × 22 = 22.
    Dislocate(0, 1);
    Stowage([&] {
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        // 2450 div 2450 × 13600 div 600.
        EXPECT_EQ(st->leNumeroContenitori.Text(), "22");
    });
    ExpectNoDialog();
    // Prepared again on the same fixture; the stowage window keeps its last count between
    // showings.
    Prepare("Scatola larga 2451");
    Stowage([&] {
        // 2451 > 2450 fails with the MEZZO message. After the steps the driver closes the window
        // that was left open.
        Inside("fDislocazione", [&] {
            dis->cbFirstDimensionOwner.UserChoose(0);
            dis->cbSecondDimensionOwner.UserChoose(1);
            Do([&] { dis->bbOk.UserClick(); });
            ExpectDialog(DialogKind::Error,
                         "Avete selezionato la 1° Dimensione del IMBALLO\rche è maggiore della "
                         "corrispettiva del MEZZO\rDATI INCONGRUENTI, verificare...!");
            Next(); // the summary
            EXPECT_TRUE(dis->Visible());
        });
        // This CALCOLA shows the dislocation window with nothing queued, so it closes at once and
        // the earlier 22 stays.
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        EXPECT_EQ(st->leNumeroContenitori.Text(), "22") << "nothing written";
    });
    ExpectNoDialog();
}

// Q1's two 1140 sides both appear in the owner list, and choosing indices 0 and 1 does not count
// as the same side twice.
TEST_F(StowageWindows, SquarePalletAccepted) {
    Prepare();
    Stowage([&] {
        ChoosePallet("Q1");
        Inside("fDislocazione", [&] {
            EXPECT_EQ(dis->cbFirstDimensionOwner.Items(),
                      (std::vector<std::string>{"1140", "1140"}));
            dis->cbFirstDimensionOwner.UserChoose(0);
            dis->cbSecondDimensionOwner.UserChoose(1);
            Do([&] { dis->bbOk.UserClick(); });
            ExpectNoDialog();
        });
        Do([&] { st->bbAssocia_ImballoPallet.UserClick(); });
        // 1140 div 400 × 1140 div 600 = 2 × 1.
        EXPECT_EQ(st->leNumeroContenitori.Text(), "2");
        EXPECT_EQ(st->leIMBALLO_PALLET_1Pallet.Text(), "1140");
        EXPECT_EQ(st->leIMBALLO_PALLET_2Pallet.Text(), "1140");
    });
    ExpectNoDialog();
}

TEST_F(StowageWindows, ContaDislocazioneCountsZeroAfterItsError) {
    // Called directly: a zero pack side gives the error and a count of 0. With 400 it counts 2450
    // div 400 = 6 × 13600 div 600 = 22 × 9 = 1188.
    EXPECT_EQ(ContaDislocazione(app, 0, 600, 2450, 13600, 9), 0);
    ExpectDialog(DialogKind::Error, "Prima di fare ogni simulazione\rbisogna lanciare il CALCOLO");
    EXPECT_EQ(ContaDislocazione(app, 400, 600, 2450, 13600, 9), 1188);
    ExpectNoDialog();
    // A stack change before any dislocation: the error, and the count 0.
    Prepare();
    Stowage([&] {
        Do([&] { st->seQtaImpilabile.UserSpinUp(); });
        ExpectDialog(DialogKind::Error,
                     "Prima di fare ogni simulazione\rbisogna lanciare il CALCOLO");
        EXPECT_EQ(st->leNumeroContenitori.Text(), "0");
    });
    ExpectNoDialog();
}

// Cancel answered No keeps the window; Esc answered OK closes it. Neither writes to the main
// window or the records.
TEST_F(StowageWindows, CancelAndCloseLeaveTheMainWindowAndTheRecordsAlone) {
    Prepare();
    Dislocate(0, 1);
    Stowage([&] {
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        host.QueueAnswer(DialogButton::No);
        Do([&] { st->bbCancel.UserClick(); });
        ExpectDialog(DialogKind::Confirmation, "Non è stata apportata alcuna variante.\r"
                                               "I campi della finestra principale\r"
                                               "rimarranno invariati. Confermi?");
        EXPECT_TRUE(st->Visible());
        host.QueueAnswer(DialogButton::OK);
        Do([&] { st->UserKey("Esc"); });
        Next();
        EXPECT_NE(st->ModalResult(), ui::mrNone);
    });
    ExpectNoDialog();
    EXPECT_EQ(main->eNumeroContenitori.Text(), "");
    EXPECT_EQ(state.ExcelPallet.Famiglia, "");
    EXPECT_EQ(state.ExcelContenitore.ContenitoriStivati, 0);
    // The count stays in the window for the next showing; the pallet section is reset.
    Stowage([&] {
        EXPECT_EQ(st->leNumeroContenitori.Text(), "132");
        Do([&] { st->bbClose.UserClick(); });
    });
    EXPECT_EQ(main->eNumeroContenitori.Text(), "");
    ExpectNoDialog();
}

TEST_F(StowageWindows, ZeroValuesAreItalianErrorsNamingThem) {
    // A vehicle of no height is refused at "CALCOLA", by its catalogue value, before any
    // dislocation: nothing is written. (A stack over the roof at OK: the stack tests; the
    // saturation's vehicle of no volume can no longer be reached from the window.)
    Prepare("Scatola prova", "Mezzo piatto");
    Stowage([&] {
        // On showing, T0's zero height brings this error before any step runs, as the 300 mm
        // container is taller than the vehicle.
        ExpectDialog(DialogKind::Error,
                     "Altezza del Contenitore\rmaggiore del Mezzo di Trasporto.\r"
                     "Correggere i dati prima della simulazione");
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        const ui::ShownDialog d = Next();
        EXPECT_EQ(d.kind, DialogKind::Message);
        EXPECT_EQ(d.text, "Valore non valido nel catalogo Automezzi, record 'T0': Il valore di "
                          "'Altezza' deve essere maggiore di zero.");
        EXPECT_FALSE(st->bbOK.Enabled());
        Do([&] { st->bbClose.UserClick(); });
    });
    ExpectNoDialog();
    EXPECT_EQ(main->eNumeroContenitori.Text(), "") << "nothing written";
    EXPECT_EQ(main->eVolumeCarico.Text(), "") << "nothing written";
    EXPECT_EQ(main->eContenitoriPallet.Text(), "0") << "the default of the reset, untouched";
    EXPECT_EQ(state.ExcelContenitore.ContenitoriStivati, 0) << "the records come after";
}

TEST_F(StowageWindows, ZeroLoadedPalletHeightIsAnItalianError) {
    Prepare();
    Stowage([&] {
        st->rgConsiderarePallet.UserChoose(1);
        // No pallet yet: the height spin has no bounds and takes 0.
        Do([&] { st->seAltezzaPallet.UserSetValue(500); });
        Do([&] { st->seAltezzaPallet.UserSetValue(0); });
        const ui::ShownDialog d = Next();
        EXPECT_EQ(d.kind, DialogKind::Error);
        EXPECT_NE(d.text.find("ALTEZZA del PALLET carico è zero"), std::string::npos) << d.text;
    });
    ExpectNoDialog();
}

// 2,000,000 × 1188 = 2,376,000,000, over the 32-bit limit of 2,147,483,647. The container count is
// written but the quantity is not.
TEST_F(StowageWindows, OverflowIsAnItalianErrorNotAWrap) {
    // 2 000 000 pieces per container × 1188 containers do not fit in 32 bits.
    Prepare("Scatola prova", "Mezzo prova", "2.000.000");
    Dislocate(0, 1);
    Stowage([&] {
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        Do([&] { st->seQtaImpilabile.UserSetValue(9); });
        Do([&] { st->bbOK.UserClick(); });
        const ui::ShownDialog d = Next();
        EXPECT_EQ(d.kind, DialogKind::Error);
        EXPECT_NE(d.text.find("supera il limite dei numeri interi"), std::string::npos) << d.text;
    });
    ExpectNoDialog();
    EXPECT_EQ(main->eNumeroContenitori.Text(), "1188");
    EXPECT_EQ(main->eQuantitaStivabile.Text(), "");
}

// Tag 5 is no kind the dislocation window knows. It warns, resets Tag to 0 and closes before any
// queued step runs, and that step would record a failure.
TEST_F(StowageWindows, UnknownKindClosesTheDislocation) {
    Prepare();
    Stowage([&] {
        Inside("fDislocazione", [] { ADD_FAILURE() << "la finestra doveva chiudersi"; });
        st->SetTag(5);
        dis->ShowModal();
        ExpectDialog(DialogKind::Warning, "Non è possibile inizializzare la Matrice con le misure\r"
                                          "pechè mancano i Dati a causa di qualche errore!\r"
                                          "Correggere i dati prima della simulazione");
        EXPECT_EQ(st->Tag(), 0);
        EXPECT_FALSE(dis->Visible());
        // The unused step is removed so no later showing runs it.
        drivers["fDislocazione"].clear();
    });
    ExpectNoDialog();
}

// "Si" on the pallet and on the vehicle floor: the pattern's count, with no owner side chosen,
// is what "CALCOLA", the stack and OK count, and what the records carry.
TEST_F(StowageWindows, SaturatedPalletAndFloorThroughToOk) {
    // S3 (300 × 450) on P1 at three layers, then the pallets on C40, with saturation asked both
    // times.
    Prepare("Scatola 450x300", "Container prova");
    Stowage([&] {
        ChoosePallet();
        Do([&] { st->seAltezzaPallet.UserSpinUp(); });
        Do([&] { st->seAltezzaPallet.UserSpinUp(); });
        Inside("fDislocazione", [&] {
            // On "No" the window has no pattern to draw. "Si" shows the saturated pattern beside
            // the grid.
            EXPECT_EQ(dis->rgSaturaPallet.Caption(), "Si desidera saturare il PALLET?");
            EXPECT_FALSE(dis->gbSaturazione.Visible());
            EXPECT_FALSE(dis->DisegnoSchema());
            dis->rgSaturaPallet.UserChoose(1);
            EXPECT_TRUE(dis->gbSaturazione.Visible());
            // The grid on 800 × 1200 is 800 div 300 = 2 times 1200 div 450 = 2, so 4. The
            // saturated pattern places 6.
            EXPECT_EQ(dis->lbSchema.Caption(), "Schema saturato: 6 per piano");
            EXPECT_EQ(dis->lbGriglia.Caption(), "Griglia scelta: 4 per piano");
            EXPECT_EQ(dis->lbOttimo.Caption(), "Ottimo dimostrato");
            const auto plan = dis->DisegnoSchema();
            ASSERT_TRUE(plan);
            EXPECT_EQ(drawings::Quanti(*plan, drawings::Tipo::Contenitore), 6);
            // The pattern's outline is the pallet itself: 1200 long and 800 wide.
            EXPECT_EQ(plan->contorno, (drawings::Rett{0, 0, 1200, 800}));
            Do([&] { dis->bbOk.UserClick(); });
        });
        // The saturated 6 a layer, not the grid's 4, is what gets counted: three layers give 18,
        // and 18 × 25 = 450 kg.
        Do([&] { st->bbAssocia_ImballoPallet.UserClick(); });
        EXPECT_EQ(st->leIMBALLO_PALLET_1Imballo.Text(), "300");
        EXPECT_EQ(st->leIMBALLO_PALLET_2Imballo.Text(), "450");
        EXPECT_EQ(st->leIMBALLO_PALLET_1Pallet.Text(), "800");
        EXPECT_EQ(st->leIMBALLO_PALLET_2Pallet.Text(), "1200");
        EXPECT_EQ(st->leNumeroContenitori.Text(), "6");
        host.QueueAnswer(DialogButton::Yes);
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        Next(); // the confirmation
        EXPECT_EQ(st->leNumeroContenitoriStratoPallet.Text(), "6");
        EXPECT_EQ(st->leNumeroContenitoriPallet.Text(), "18");
        EXPECT_EQ(st->leCaricoPallet.Text(), "450");
        // The pallet's drawing lays the pattern the count took, not the grid of the lists.
        const auto pallet = st->DisegnoPallet();
        ASSERT_TRUE(pallet);
        EXPECT_EQ(pallet->piano.PerPiano(), 6);
        EXPECT_EQ(drawings::Quanti(drawings::PiantaPallet(*pallet), drawings::Tipo::Contenitore),
                  6);

        // The second showing is for the pallets on the floor, and the saturation choice starts
        // again from "No".
        Inside("fDislocazione", [&] {
            EXPECT_EQ(dis->rgSaturaPallet.Caption(), "Si desidera saturare il MEZZO?");
            EXPECT_EQ(dis->rgSaturaPallet.ItemIndex(), 0) << "every showing starts from No";
            dis->rgSaturaPallet.UserChoose(1);
            EXPECT_EQ(dis->lbSchema.Caption(), "Schema saturato: 25 per piano");
            // The grid for 800 × 1200 pallets on 2352 × 12032 is 2352 div 800 = 2 times 12032 div
            // 1200 = 10, so 20. Turned, 2352 div 1200 = 1 times 12032 div 800 = 15 gives 15.
            EXPECT_EQ(dis->lbGriglia.Caption(), "Griglia scelta: 20 per piano");
            const auto plan = dis->DisegnoSchema();
            ASSERT_TRUE(plan);
            EXPECT_EQ(drawings::Quanti(*plan, drawings::Tipo::Pallet), 25);
            // Only the second side chosen: the first takes the other one.
            dis->cbSecondDimensionOwner.UserChoose(1);
            EXPECT_EQ(dis->lbGriglia.Caption(), "Griglia scelta: 20 per piano");
            dis->cbSecondDimensionOwner.UserChoose(0); // 800 along 12032, 1200 along 2352
            EXPECT_EQ(dis->lbGriglia.Caption(), "Griglia scelta: 15 per piano");
            // Swapping the pallet's sides as well restores the grid of 20, and the saturated 25
            // does not change with the side choices.
            dis->cbFirstDimensionPack.UserChoose(1);
            dis->cbSecondDimensionPack.UserChoose(0);
            EXPECT_EQ(dis->lbGriglia.Caption(), "Griglia scelta: 20 per piano");
            EXPECT_EQ(dis->lbSchema.Caption(), "Schema saturato: 25 per piano");
            Do([&] { dis->bbOk.UserClick(); });
        });
        Do([&] { st->bbAssocia_PalletMezzo.UserClick(); });
        // The written sides follow that last choice: 1200 along 12032 and 800 along 2352.
        EXPECT_EQ(st->lePALLET_MEZZO_1Pallet.Text(), "1200");
        EXPECT_EQ(st->lePALLET_MEZZO_2Pallet.Text(), "800");
        EXPECT_EQ(st->lePALLET_MEZZO_1Mezzo.Text(), "12032");
        EXPECT_EQ(st->lePALLET_MEZZO_2Mezzo.Text(), "2352");
        EXPECT_EQ(st->leNumeroContenitori.Text(), "25");
        // 2393 div 1050 = 2 levels, so 25 × 2 = 50 pallets.
        Do([&] { st->seQtaImpilabile.UserSpinUp(); });
        EXPECT_EQ(st->leNumeroContenitori.Text(), "50");
        const auto floor = st->DisegnoMezzo();
        ASSERT_TRUE(floor);
        EXPECT_EQ(floor->piano.PerPiano(), 25);
        // Each pallet in the floor drawing must lie inside 12032 × 2352.
        for (const drawings::Posa& p : floor->piano.Pose()) {
            EXPECT_LE(p.x + p.lungoLunghezza, 12032);
            EXPECT_LE(p.y + p.lungoLarghezza, 2352);
        }
        Do([&] { st->bbOK.UserClick(); });
    });
    ExpectNoDialog();
    // 50 pallets × 18 = 900 containers, and 18 × 40 = 720 pieces a pallet.
    EXPECT_EQ(main->eNumeroContenitori.Text(), "900");
    EXPECT_EQ(main->ePalletMezzo.Text(), "50");
    EXPECT_EQ(state.ExcelPallet.ColliPiano, 6);
    EXPECT_EQ(state.ExcelPallet.ColliPallet, 18);
    EXPECT_EQ(state.ExcelPallet.PalletStiva, 50);
    EXPECT_EQ(state.ExcelPallet.PezziPallet, 720);

    // Opened again: the pallet section is reset, and "No" counts the grid as before.
    Stowage([&] {
        // A new showing clears both saturation flags. With "No" the grid's 4 a layer is counted,
        // and the stack spin still holds 2.
        EXPECT_FALSE(st->SaturaImballoPallet);
        EXPECT_FALSE(st->SaturaPalletMezzo);
        ChoosePallet();
        Dislocate(0, 1);
        Do([&] { st->bbAssocia_ImballoPallet.UserClick(); });
        EXPECT_EQ(st->leNumeroContenitori.Text(), "8") << "4 a layer times the stack kept at 2";
        host.QueueAnswer(DialogButton::Yes);
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        Next();
        EXPECT_EQ(st->leNumeroContenitoriStratoPallet.Text(), "4");
    });
    ExpectNoDialog();
}

// Containers straight on the vehicle floor: the stored sizes keep their saturation for the
// stack changes that follow, until a dislocation with "No".
TEST_F(StowageWindows, SaturatedFloorWithoutPalletFollowsTheStack) {
    // S1 on C40 without a pallet: saturated 110 a floor against the grid's 100, which is 2352 div
    // 400 = 5 times 12032 div 600 = 20.
    Prepare("Scatola prova", "Container prova");
    Stowage([&] {
        Inside("fDislocazione", [&] {
            dis->rgSaturaPallet.UserChoose(1);
            EXPECT_EQ(dis->lbSchema.Caption(), "Schema saturato: 110 per piano");
            EXPECT_EQ(dis->lbGriglia.Caption(), "Griglia scelta: 100 per piano");
            const auto plan = dis->DisegnoSchema();
            ASSERT_TRUE(plan);
            EXPECT_EQ(drawings::Quanti(*plan, drawings::Tipo::Contenitore), 110);
            Do([&] { dis->bbOk.UserClick(); });
        });
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        EXPECT_EQ(st->leNumeroContenitori.Text(), "110");
        EXPECT_TRUE(dis->SaturaUltima);
        EXPECT_EQ(dis->FirstDimensionOwner, 2352) << "the owner's sides in order";
        // The stored saturation holds through stack changes: 110 × 2 = 220, and OK records 220.
        Do([&] { st->seQtaImpilabile.UserSetValue(2); });
        EXPECT_EQ(st->leNumeroContenitori.Text(), "220");
        ASSERT_TRUE(st->DisegnoMezzo());
        EXPECT_EQ(st->DisegnoMezzo()->piano.PerPiano(), 110);
        Do([&] { st->bbOK.UserClick(); });
        EXPECT_EQ(state.ExcelContenitore.ContenitoriStivati, 220);

        // A dislocation with "No" clears it, giving the grid's 100 × 2 = 200, then × 1 = 100.
        Dislocate(0, 1);
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        EXPECT_FALSE(dis->SaturaUltima);
        EXPECT_EQ(st->leNumeroContenitori.Text(), "200");
        EXPECT_EQ(st->DisegnoMezzo()->piano.PerPiano(), 100) << "the grid again";
        Do([&] { st->seQtaImpilabile.UserSetValue(1); });
        EXPECT_EQ(st->leNumeroContenitori.Text(), "100");
    });
    ExpectNoDialog();
}

// S4 (350 × 400) on C40: the saturated pattern is 200 but the bound is 201, so the window shows
// the bound instead of "Ottimo dimostrato".
TEST_F(StowageWindows, PatternBelowItsBoundShowsTheBound) {
    Prepare("Scatola 400x350", "Container prova");
    Stowage([&] {
        Inside("fDislocazione", [&] {
            dis->rgSaturaPallet.UserChoose(1);
            EXPECT_EQ(dis->lbSchema.Caption(), "Schema saturato: 200 per piano");
            EXPECT_EQ(dis->lbOttimo.Caption(), "Limite superiore: 201 per piano");
            // "No" again: the pattern goes, the window counts the grid.
            dis->rgSaturaPallet.UserChoose(0);
            EXPECT_FALSE(dis->gbSaturazione.Visible());
            EXPECT_EQ(dis->lbSchema.Caption(), "");
            EXPECT_FALSE(dis->DisegnoSchema());
            dis->cbFirstDimensionOwner.UserChoose(0);
            dis->cbSecondDimensionOwner.UserChoose(1);
            Do([&] { dis->bbOk.UserClick(); });
        });
        Do([&] { st->bbCalcoliPallet.UserClick(); });
        // 2352 div 350 × 12032 div 400.
        EXPECT_EQ(st->leNumeroContenitori.Text(), "180");
        EXPECT_FALSE(dis->SaturaUltima);
    });
    ExpectNoDialog();
}

TEST_F(StowageWindows, MainWindowStowageButton) {
    // With 0 pieces a container the window still opens. The missing-quantity error has been
    // recorded by the time it closes.
    Prepare("Scatola prova", "Mezzo prova", "0");
    Stowage([&] {
        EXPECT_TRUE(st->Visible());
        Do([&] { st->bbClose.UserClick(); });
    });
    ExpectDialog(DialogKind::Error,
                 "Manca la quantità per contenitore.\rLanciare prima di tutto il Calcolo!");
    ExpectNoDialog();
}

} // namespace
} // namespace velcaro::stowage
