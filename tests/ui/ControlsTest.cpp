/*
 * Tests the control layer through a ScriptedHost, which records the dialogs shown and runs
 * modalDriver while a form is modal. Piece masks are checked through free functions: ApplyMask
 * places a program's text by position, ApplyTypedMask keeps only the keys a box accepts, and
 * MaskTakesKey judges one edit. Further tests cover spin bounds, focus exits, error dispatch,
 * modal results, combo event order, path resolution, picture errors, menu short-cuts, memo caret
 * lengths and the kind-neutral User verbs. Fixture gives most tests a host, an Application rooted
 * at /tmp and one form that their controls join.
 */
#include "platform/ui/Controls.h"
#include "platform/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace velcaro::ui {
namespace {

// Members are built in declaration order, and each needs the one before it: the Application takes
// the host, and the Form takes the Application.
struct Fixture : ::testing::Test {
    ScriptedHost host;
    Application app{host, "/tmp"};
    Form form{app, "fProva", "Prova"};
};

struct MaskCase {
    const char* name;
    const char* mask;
    const char* typed;
    const char* text;
};

class MaskTable : public ::testing::TestWithParam<MaskCase> {};

// Each typed character keeps its place. For example, with "!99999;1;_" the text "1 2" fills the
// last three of five positions as "  1 2", and the blank stays between the digits.
TEST_P(MaskTable, TypedTextFillsThePositions) {
    EXPECT_EQ(ApplyMask(GetParam().mask, GetParam().typed), GetParam().text);
}

// Texts the program writes: placed by position, right-aligned under "!".
INSTANTIATE_TEST_SUITE_P(
    PieceMask, MaskTable,
    ::testing::Values(MaskCase{"short_entry_right_aligned", "!99999;1;_", "12", "   12"},
                      MaskCase{"blank_char_reads_back_as_blank", "!99999;1;_", "0____", "0    "},
                      MaskCase{"cost_zero_shows_leading_blanks", "!999999;1;_", "0", "     0"},
                      MaskCase{"letters_are_skipped", "!99999;1;_", "1a2", "   12"},
                      MaskCase{"blank_between_digits_kept_in_its_place", "!99999;1;_", "1 2",
                               "  1 2"},
                      MaskCase{"cleared_entry_is_all_blanks", "!99999;1;_", "", "     "},
                      MaskCase{"left_aligned_without_the_flag", "99999;1;_", "12", "12   "},
                      MaskCase{"literal_kept", "99-99;1;_", "1234", "12-34"}),
    [](const auto& info) { return std::string(info.param.name); });

class TypedMaskTable : public ::testing::TestWithParam<MaskCase> {};

// Blanks and refused keys are dropped before placing, so "1 2" gives "   12". Keys past the five
// positions are lost, so "123456" gives "12345". The shown padding "   " of "   125" is not
// counted as keys, so three digits remain and give "  125".
TEST_P(TypedMaskTable, TypedDigitsStandTogetherAndNoneIsLost) {
    EXPECT_EQ(ApplyTypedMask(GetParam().mask, GetParam().typed), GetParam().text);
}

// What the user types: blanks only pad, refused keys are not in the text.
INSTANTIATE_TEST_SUITE_P(
    PieceMask, TypedMaskTable,
    ::testing::Values(
        MaskCase{"digits_right_aligned", "!99999;1;_", "12", "   12"},
        MaskCase{"blank_typed_between_digits_not_taken", "!99999;1;_", "1 2", "   12"},
        MaskCase{"letter_typed_between_digits_not_taken", "!99999;1;_", "2x5", "   25"},
        MaskCase{"digit_typed_after_the_reset_text", "!99999;1;_", "0    5", "   05"},
        MaskCase{"digit_typed_into_a_full_box_at_its_end", "!99999;1;_", "   125", "  125"},
        MaskCase{"sixth_key_refused", "!99999;1;_", "123456", "12345"},
        MaskCase{"seventh_cost_digit_refused", "!999999;1;_", "1234567", "123456"},
        MaskCase{"blank_character_pads", "!99999;1;_", "__7__", "    7"}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    const char* before;
    const char* after;
    bool taken;
};

class MaskKeyTable : public ::testing::TestWithParam<KeyCase> {};

// Each row compares the box text before and after one edit. Per the table, digits that still fit,
// deletions and an unchanged text are taken. Letters, blanks, the blank character and a sixth
// digit are not.
TEST_P(MaskKeyTable, APositionTakesOnlyADigit) {
    EXPECT_EQ(MaskTakesKey("!99999;1;_", GetParam().before, GetParam().after), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    PieceMask, MaskKeyTable,
    ::testing::Values(KeyCase{"digit", "   12", "   123", true},
                      KeyCase{"digit_in_the_middle", "   12", "   132", true},
                      KeyCase{"letter", "   12", "   12a", false},
                      KeyCase{"letter_replacing_everything", "   12", "a", false},
                      KeyCase{"blank", "   12", "   1 2", false},
                      KeyCase{"blank_character", "   12", "   12_", false},
                      KeyCase{"digit_into_a_full_box", "12345", "123456", false},
                      KeyCase{"backspace", "   12", "   1", true},
                      KeyCase{"everything_deleted", "   12", "", true},
                      KeyCase{"text_shown_again_unchanged", "0    ", "0    ", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Bounds of 0..0 leave the value free. Setting a bound never clamps the value, but SetValue does:
// 12 becomes 10. Spinning up at 10 changes nothing, so it raises no OnChange.
TEST_F(Fixture, SpinBoundsApplyOnlyWhenTheyDifferAndNeverMoveTheValue) {
    SpinEdit se(form, "seProva");
    int changes = 0;
    se.OnChange = [&] { ++changes; };
    se.SetValue(250); // bounds 0..0: free
    EXPECT_EQ(se.Value(), 250);
    se.SetMinValue(1);
    se.SetMaxValue(10); // a bound does not move the value
    EXPECT_EQ(se.Value(), 250);
    se.SetValue(12);
    EXPECT_EQ(se.Value(), 10);
    se.UserSpinUp();
    EXPECT_EQ(se.Value(), 10);
    se.UserSpinDown();
    EXPECT_EQ(se.Value(), 9);
    EXPECT_EQ(changes, 3); // 250, 10, 9: every change of value, and only those
}

// The before field holds the value BringWithinBounds moved away from, or nullopt when the value
// stayed. The after field holds the resulting value, and changes counts the OnChange calls.
struct WithinRow {
    const char* name;
    int min, max, value;
    std::optional<int> before; // what BringWithinBounds reports
    int after;
    int changes;
};

class SpinWithin : public Fixture, public ::testing::WithParamInterface<WithinRow> {};

// Traced rows: with bounds 1..4 the value 6 becomes 4 and 6 is reported. Equal bounds 1..1 still
// bind, unlike 0..0 above. Bounds 2..1 leave no room, so 6 stays and nothing is reported.
TEST_P(SpinWithin, BringWithinBoundsMovesOnlyAValueOutside) {
    const WithinRow& r = GetParam();
    SpinEdit se(form, "seProva");
    se.SetValue(r.value);
    se.SetMinValue(r.min);
    se.SetMaxValue(r.max);
    int changes = 0;
    // The handler is attached only after setup, so only a change made by BringWithinBounds is
    // counted.
    se.OnChange = [&] { ++changes; };
    EXPECT_EQ(se.BringWithinBounds(), r.before);
    EXPECT_EQ(se.Value(), r.after);
    EXPECT_EQ(changes, r.changes);
}

INSTANTIATE_TEST_SUITE_P(Table, SpinWithin,
                         ::testing::Values(WithinRow{"AboveTheMaximum", 1, 4, 6, 6, 4, 1},
                                           WithinRow{"BelowTheMinimum", 450, 2550, 0, 0, 450, 1},
                                           WithinRow{"Inside", 1, 4, 3, std::nullopt, 3, 0},
                                           WithinRow{"AtTheMaximum", 1, 4, 4, std::nullopt, 4, 0},
                                           WithinRow{"EqualBoundsBindToo", 1, 1, 6, 6, 1, 1},
                                           WithinRow{"NoRoomLeavesIt", 2, 1, 6, std::nullopt, 6,
                                                     0}),
                         [](const auto& info) { return std::string(info.param.name); });

// OnExit runs whenever the focus leaves the edit, whether for a button click or a FocusControl
// call from the program. A handler that calls SetFocus on its own control keeps the focus there,
// and the pending click is dropped.
TEST_F(Fixture, ExitHandlerRunsOnEveryFocusMoveAndMayKeepTheFocus) {
    Edit a(form, "eA"), b(form, "eB");
    Button ok(form, "bbOK", "OK");
    std::vector<std::string> log;
    a.OnExit = [&] {
        log.push_back("exit A");
        if (a.Text() == "bad")
            a.SetFocus();
    };
    ok.OnClick = [&] { log.push_back("click"); };
    // With "good", the exit handler lets the focus go, so the click runs after it.
    a.UserType("good");
    ok.UserClick();
    EXPECT_EQ(log, (std::vector<std::string>{"exit A", "click"}));
    a.UserType("bad");
    log.clear();
    ok.UserClick(); // the refused entry keeps the focus and the click never lands
    EXPECT_EQ(log, (std::vector<std::string>{"exit A"}));
    EXPECT_EQ(form.ActiveControl(), &a);
    form.FocusControl(&b); // from the program too
    // The log was cleared before the refused click, so its one exit plus the exit caused by
    // FocusControl make two.
    EXPECT_EQ(log.size(), 2u);
}

// Dispatch runs the handler, turns the thrown ConversionError into a single error dialog carrying
// its message, and returns false. The text already set inside the handler is not rolled back.
TEST_F(Fixture, DispatcherShowsTheErrorAndKeepsWhatTheHandlerDid) {
    Edit e(form, "eA");
    const bool ok = app.Dispatch([&] {
        e.SetText("scritto");
        throw ConversionError("'abc' is not a valid integer value");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(e.Text(), "scritto");
    ASSERT_EQ(host.Dialogs().size(), 1u);
    EXPECT_EQ(host.Dialogs()[0].kind, DialogKind::Error);
    EXPECT_EQ(host.Dialogs()[0].text, "'abc' is not a valid integer value");
}

TEST_F(Fixture, ModalFormActivatesOncePerShowingAndHidesOnClose) {
    int activations = 0;
    form.OnActivate = [&] { ++activations; };
    Button ok(form, "bbOK", "OK");
    ok.SetModalResult(mrOK);
    // The host calls modalDriver while the form is shown modally. Clicking a button whose modal
    // result is mrOK ends ShowModal with that result and hides the form.
    host.modalDriver = [&](Form& f) {
        EXPECT_TRUE(f.Visible());
        ok.UserClick();
    };
    EXPECT_EQ(form.ShowModal(), mrOK);
    EXPECT_FALSE(form.Visible());
    // Closing the form with no modal result set gives mrCancel. OnActivate fires once per
    // ShowModal, which makes two activations over the two showings.
    host.modalDriver = [&](Form& f) { f.Close(); };
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(activations, 2);
}

TEST_F(Fixture, ComboRaisesDropDownChangeCloseUpInOrder) {
    ComboBox cb(form, "cbProva");
    cb.SetItems({"A", "B"});
    std::string log;
    cb.OnDropDown = [&] { log += "d"; };
    cb.OnChange = [&] { log += "c"; };
    cb.OnCloseUp = [&] { log += "u"; };
    // A choice opens the list, changes the item and closes it up, giving "dcu".
    cb.UserChoose(1);
    // Choosing the item already selected still opens and closes the list but raises no change, so
    // only "du" is added.
    cb.UserChoose(1); // same item: no change
    EXPECT_EQ(log, "dcudu");
    EXPECT_EQ(cb.Text(), "B");
}

// Backslashes become slashes, and the path resolves inside the program folder. A leading
// "..\Velcaro\" prefix means the program folder whatever that folder is called and whatever its
// case.
TEST_F(Fixture, ProgramPathsResolveAgainstTheProgramFolderWithoutRegardToCase) {
    Application here(host, "/opt/Velcaro");
    EXPECT_EQ(here.ResolvePath("..\\Velcaro\\HELP\\AIUTO.HLP"), "/opt/Velcaro/HELP/AIUTO.HLP");
    EXPECT_EQ(here.ResolvePath("Images\\LOGO.jpg"), "/opt/Velcaro/Images/LOGO.jpg");
    // A copy under another name, or installed in lower case, is still the program folder.
    Application copy(host, "/tmp/V");
    EXPECT_EQ(copy.ResolvePath("..\\Velcaro\\HELP\\AIUTO.HLP"), "/tmp/V/HELP/AIUTO.HLP");
    Application installed(host, "/usr/lib/velcaro");
    EXPECT_EQ(installed.ResolvePath("..\\Velcaro\\HELP\\AIUTO.HLP"),
              "/usr/lib/velcaro/HELP/AIUTO.HLP");
}

// Once a data folder is set, help files and pictures are still found beside the program. Text
// lists, exports and the database folder go to the data folder, with or without the prefix, and
// the asked case, such as "dati", is kept.
TEST_F(Fixture, InstalledProgramFindsPicturesBesideItAndTheUsersFilesInTheDataFolder) {
    Application here(host, "/usr/share/velcaro");
    here.SetDataDir("/home/anna/.local/share/Velcaro");
    const struct {
        const char* fault;
        const char* asked;
        const char* expected;
    } cases[] = {
        {"help looked for in the data folder", "..\\Velcaro\\HELP\\AIUTO.HLP",
         "/usr/share/velcaro/HELP/AIUTO.HLP"},
        {"pictures looked for in the data folder", "Images\\LOGO.jpg",
         "/usr/share/velcaro/Images/LOGO.jpg"},
        {"family lists written under /usr", "Testo\\Famiglie Pallet.txt",
         "/home/anna/.local/share/Velcaro/Testo/Famiglie Pallet.txt"},
        {"family lists through the prefix written under /usr",
         "..\\Velcaro\\Testo\\Famiglie Pallet.txt",
         "/home/anna/.local/share/Velcaro/Testo/Famiglie Pallet.txt"},
        {"exports saved under /usr", "EXCEL", "/home/anna/.local/share/Velcaro/EXCEL"},
        {"the database folder matched with its case", "dati\\Velcaro.db",
         "/home/anna/.local/share/Velcaro/dati/Velcaro.db"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(here.ResolvePath(c.asked), c.expected) << c.fault;
}

// A failed load throws an Error whose message names the path as it was asked for, and the picture
// set before is kept.
TEST_F(Fixture, MissingPictureIsAClearFileErrorAndThePictureStays) {
    Image img(form, "iImage");
    img.SetPicture("Images\\LOGO.jpg");
    try {
        img.LoadFromFile("Images\\NESSUNA.JPG");
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Images\\NESSUNA.JPG"), std::string::npos);
    }
    EXPECT_EQ(img.Picture(), "Images\\LOGO.jpg");
}

// The folder name includes the process id so that runs at the same time do not share it, and it is
// emptied first so that nothing from an earlier run is left.
TEST(ImageFile, PipeOrFolderUnderThePictureNameIsAFileErrorNotAWait) {
    // A pipe opened the ordinary way waits for a writer: the window would never come back.
    const std::string dir = ::testing::TempDir() + "velcaro-image-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/Images/CARTELLA.JPG");
    // LOGO.jpg is a named pipe rather than a file, and CARTELLA.JPG is a folder; each must give
    // its own exact Italian message.
    ASSERT_EQ(::mkfifo((dir + "/Images/LOGO.jpg").c_str(), 0600), 0);
    ScriptedHost host;
    Application app{host, dir};
    Form form{app, "fProva", "Prova"};
    Image img(form, "iImage");
    img.SetPicture("Images\\BOX.ICO");
    const struct {
        const char* picture;
        const char* text;
    } cases[] = {
        {"Images\\LOGO.jpg",
         "Impossibile aprire il file \"Images\\LOGO.jpg\": il nome non indica un file."},
        {"Images\\CARTELLA.JPG",
         "Impossibile aprire il file \"Images\\CARTELLA.JPG\": il nome indica una cartella."},
    };
    for (const auto& c : cases) {
        try {
            img.LoadFromFile(c.picture);
            ADD_FAILURE() << c.picture << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
        // Each failed load must leave the picture named before it in place.
        EXPECT_EQ(img.Picture(), "Images\\BOX.ICO") << c.picture;
    }
    std::filesystem::remove_all(dir);
}

// A short-cut belongs to the first item in menu order that has it: a later item with the same
// key shows it and never gets it, not even while the first one is disabled.
TEST_F(Fixture, MenuShortCutReachesOnlyTheFirstItemThatHasIt) {
    MainMenu bar(form, "MainMenu1");
    MenuItem file(form, "miFile", "&File"), print(form, "miStampa", "Stam&pa", "Ctrl+P");
    MenuItem find(form, "miTrova", "&Trova"),
        next(form, "miCercaProssimo", "Cerca &Prossimo", "F3");
    // Font also has F3, and it is added under Tools after Cerca Prossimo in menu order, so it
    // never gets the key.
    MenuItem tools(form, "miTools", "Too&ls"), font(form, "miFont", "Font", "F3");
    bar.Add(file);
    file.Add(print);
    bar.Add(find);
    find.Add(next);
    bar.Add(tools);
    tools.Add(font); // added after the bar took its menu: still part of it
    std::vector<std::string> log;
    print.OnClick = [&] { log.push_back("stampa"); };
    next.OnClick = [&] { log.push_back("prossimo"); };
    font.OnClick = [&] { log.push_back("font"); };

    // While its first owner is disabled, F3 reaches no item at all: the test expects the key to do
    // nothing.
    next.SetEnabled(false);
    form.UserKey("F3");
    EXPECT_TRUE(log.empty()) << "the disabled owner of F3 lets no other item have it";
    next.SetEnabled(true);
    form.UserKey("F3");
    form.UserKey("Ctrl+P");
    EXPECT_EQ(log, (std::vector<std::string>{"prossimo", "stampa"}));
    // ShortCutOwner names the item that owns the key, going by menu order alone.
    EXPECT_EQ(bar.ShortCutOwner("F3"), &next);

    // The bar tells its views of a change of any item, however deep.
    int told = 0;
    // Observe registers a view of the bar. Disabling Font, two levels down, must reach it exactly
    // once.
    bar.Observe([&] { ++told; });
    font.SetEnabled(false);
    EXPECT_EQ(told, 1);
}

// Property items joins an item's captions with "|" and writes "-" for a separator; the bar lists
// only its own direct items.
TEST_F(Fixture, MenuListsItsItemsWithSeparatorsAndOnlyAnItemWithoutAMenuRuns) {
    MainMenu bar(form, "MainMenu1");
    MenuItem file(form, "miFile", "&File"), save(form, "miSalva", "&Salva"),
        exit(form, "miExit", "E&xit");
    bar.Add(file);
    file.Add(save);
    file.AddSeparator();
    file.Add(exit);
    int clicks = 0;
    // The chained assignment gives both items the same counting handler. Clicking File only opens
    // its menu, so only the click on Exit counts.
    file.OnClick = exit.OnClick = [&] { ++clicks; };
    EXPECT_EQ(file.Property("items"), "&Salva|-|E&xit");
    EXPECT_EQ(bar.Property("items"), "&File");
    file.UserClick(); // opens its menu
    EXPECT_EQ(clicks, 0);
    exit.UserClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(exit.Parent(), &file);
}

// The caret where the widget puts it: after the text typed; at the start of a text the
// program sets. Lengths count UTF-16 units, each line break one.
TEST_F(Fixture, MemoCaretFollowsTheTextAsTheWidgetCountsIt) {
    // Typing "CASSA\r\nLEGNO" leaves the caret after it at 11 units: 5 letters, 1 for the line
    // break, then 5 more.
    Memo m(form, "Memo1");
    m.UserType("CASSA\r\nLEGNO");
    EXPECT_TRUE(m.Modified());
    EXPECT_EQ(m.SelStart(), 11u);
    EXPECT_EQ(m.SelLength(), 0u);
    m.SetSelection(6, 5);
    // Text set by the program moves the caret to 0 and empties the selection, but it does not
    // clear Modified.
    m.SetText("PALLET");
    EXPECT_EQ(m.SelStart(), 0u);
    EXPECT_EQ(m.SelLength(), 0u);
    EXPECT_TRUE(m.Modified()) << "the program's text leaves the user's state alone";

    const struct {
        const char* name;
        const char* text;
        std::size_t units;
    } cases[] = {
        {"each_line_break_one_unit", "a\r\nb\rc\nd", 7},
        {"accented_letters_one_unit", "PIÙ", 3},
        {"outside_the_basic_plane_two_units", "\xF0\x9F\x98\x80", 2},
        {"a_byte_that_is_not_utf8_one_unit",
         "A\xC0"
         "B",
         3},
        {"empty", "", 0},
    };
    // MemoLength counts units as the widget does. For example, "a\r\nb\rc\nd" has four letters and
    // three breaks, each break one unit whatever its form, which makes 7.
    for (const auto& c : cases)
        EXPECT_EQ(MemoLength(c.text), c.units) << c.name;
}

// The kind-neutral actions: each kind does the ones it has, as its own User* members do, and
// refuses the others leaving the control as it was; a list without the item named says so.
TEST_F(Fixture, UserActionsByVerbDoWhatEachKindHas) {
    // Each verb returns a UserOutcome: Done when the kind has the action, Refused when it does
    // not, and NoSuchItem when a list lacks the named item. An item is asked for by text, or by
    // the index in the pair's second member.
    Edit edit(form, "eProva");
    SpinEdit spin(form, "seProva");
    CheckBox check(form, "cbProva", "Spunta");
    ComboBox combo(form, "cbLista");
    combo.SetItems({"CARTONE", "LEGNO"});
    RadioGroup radios(form, "rgProva", "Scelta", {"No", "Si"});
    Label label(form, "lProva", "Etichetta");
    ListView rows(form, "lvProva");
    rows.SetRows({{"primo", "1"}, {"secondo", "2"}});
    int clicks = 0;
    radios.OnClick = [&] { ++clicks; };

    using O = UserOutcome;
    EXPECT_EQ(edit.UserTypeText("1200"), O::Done);
    EXPECT_EQ(edit.Text(), "1200");
    EXPECT_EQ(spin.UserTypeText("7"), O::Done);
    EXPECT_EQ(spin.Value(), 7);
    // A text that is not a number is refused, and the value stays 7.
    EXPECT_EQ(spin.UserTypeText("sette"), O::Refused);
    EXPECT_EQ(spin.Value(), 7);
    EXPECT_EQ(check.UserTick(true), O::Done);
    EXPECT_TRUE(check.Checked());
    EXPECT_EQ(combo.UserChooseItem({"LEGNO", std::nullopt}), O::Done);
    EXPECT_EQ(combo.Text(), "LEGNO");
    // With an index given, the item is taken by position, so index 0 picks "CARTONE".
    EXPECT_EQ(combo.UserChooseItem({"#0", 0}), O::Done);
    EXPECT_EQ(combo.Text(), "CARTONE");
    EXPECT_EQ(combo.UserChooseItem({"FERRO", std::nullopt}), O::NoSuchItem);
    EXPECT_EQ(combo.Text(), "CARTONE");
    EXPECT_EQ(radios.UserChooseItem({"Si", std::nullopt}), O::Done);
    EXPECT_EQ(radios.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // The group has two buttons, so index 2 and index -1 both name no item, and the choice stays
    // at 1.
    EXPECT_EQ(radios.UserChooseItem({"#2", 2}), O::NoSuchItem) << "past the last button";
    EXPECT_EQ(radios.UserChooseItem({"#-1", -1}), O::NoSuchItem);
    EXPECT_EQ(radios.ItemIndex(), 1);
    EXPECT_EQ(rows.UserChooseItem({"secondo", std::nullopt}), O::Done);
    EXPECT_EQ(rows.Selected(), 1);

    // What a kind does not have.
    EXPECT_EQ(label.UserTypeText("x"), O::Refused);
    // A refused verb leaves the control as it was, so the label keeps its caption.
    EXPECT_EQ(label.Caption(), "Etichetta");
    EXPECT_EQ(edit.UserTick(true), O::Refused);
    EXPECT_EQ(edit.UserChooseItem({"x", std::nullopt}), O::Refused);
    EXPECT_EQ(check.UserDropDownList(), O::Refused);
    EXPECT_EQ(radios.UserTypeText("Si"), O::Refused);
    // The combo has a list to drop down, unlike the check box just above.
    EXPECT_EQ(combo.UserDropDownList(), O::Done);
}

} // namespace
} // namespace velcaro::ui
