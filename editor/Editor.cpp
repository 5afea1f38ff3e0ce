#include "editor/Editor.h"

#include "catalogues/EditorSearch.h"
#include "catalogues/TextFile.h"
#include "platform/ui/Application.h"

#include <filesystem>

namespace velcaro::editor {

namespace {

// Where the open and save dialogs start: the family lists' folder. The program folder's
// "Testo" is the user's data folder's once the program is installed.
constexpr const char* kTextFolder = "..\\Velcaro\\Testo";

catalogues::EditorSearchOptions SearchOptionsOf(const ui::FindOptions& o) {
    return {o.down, o.matchCase, o.wholeWord};
}

} // namespace

TfEditor::TfEditor(ui::Application& app)
    : Form(app, "fEditor", "EDITOR di TESTO"), MainMenu1(*this, "MainMenu1"),
      miFile(*this, "miFile", "&File"), miNuovo(*this, "miNuovo", "&Nuovo"),
      miApri(*this, "miApri", "&Apri..."), miSalva(*this, "miSalva", "&Salva"),
      miSalvaConNome(*this, "miSalvaConNome", "Sal&va con nome..."),
      miStampa(*this, "miStampa", "Stam&pa", "Ctrl+P"), miExit(*this, "miExit", "E&xit"),
      miTrova(*this, "miTrova", "&Trova"), miCerca(*this, "miCerca", "&Cerca..."),
      miCercaProssimo(*this, "miCercaProssimo", "Cerca &Prossimo", "F3"),
      miRimpiazza(*this, "miRimpiazza", "&Rimpiazza ..."), miTools(*this, "miTools", "Too&ls"),
      miFont(*this, "miFont", "Font", "F3"), SpeedButton1(*this, "SpeedButton1", "", false),
      SpeedButton2(*this, "SpeedButton2", "", false),
      SpeedButton3(*this, "SpeedButton3", "", false),
      SpeedButton4(*this, "SpeedButton4", "", false),
      SpeedButton5(*this, "SpeedButton5", "", false),
      SpeedButton6(*this, "SpeedButton6", "", false),
      SpeedButton7(*this, "SpeedButton7", "", false),
      SpeedButton8(*this, "SpeedButton8", "", false),
      SpeedButton9(*this, "SpeedButton9", "", false),
      SpeedButton10(*this, "SpeedButton10", "", false), Memo1(*this, "Memo1") {
    SetHelpContext(13);

    MainMenu1.Add(miFile);
    for (ui::MenuItem* item : {&miNuovo, &miApri, &miSalva, &miSalvaConNome})
        miFile.Add(*item);
    miFile.AddSeparator();
    miFile.Add(miStampa);
    miFile.AddSeparator();
    miFile.Add(miExit);
    MainMenu1.Add(miTrova);
    for (ui::MenuItem* item : {&miCerca, &miCercaProssimo, &miRimpiazza})
        miTrova.Add(*item);
    MainMenu1.Add(miTools);
    miTools.Add(miFont);

    miFile.SetHint("Apre e chiude files e ne permette le stampe");
    miNuovo.SetHint("Prepara una finestra vuota da salvare in futuro");
    miApri.SetHint("Apre un file esistente");
    miSalva.SetHint("Salva il file attivo con lo stesso nome ( sovrascrive )");
    miSalvaConNome.SetHint("Salva il file attivo con un altro nome");
    miStampa.SetHint("Stampa il testo contenuto nella finestra dell'editor");
    miExit.SetHint("Chiude la finestra dell'Editor");
    miTrova.SetHint("Opzioni di ricerca più o meno fine nel testo attivo");
    miCerca.SetHint("Cerca la parola selezionata");
    miCercaProssimo.SetHint("Trova la prossima occorrenza sulla parola selezionata");
    miRimpiazza.SetHint("Rimpiazza la parola selezionata con il testo...");
    miTools.SetHint("Consente la modifica del Font del testo attivo");
    miFont.SetHint("Modifica il font del testo nella finestra dell'editor");
    // Nothing to look for again until the find dialog has been shown.
    miCercaProssimo.SetEnabled(false);

    struct Tool {
        ui::Button& button;
        const char* hint;
        const char* glyph;
    };
    const Tool tools[] = {
        {SpeedButton1, "Chiudi|", "Images\\Editor Chiudi.ICO"},
        {SpeedButton2, "Cerca|", "Images\\Editor Cerca.ICO"},
        {SpeedButton3, "Cerca prossimo...|", "Images\\Editor Cerca prossimo.ICO"},
        {SpeedButton4, "Rimpiazza|", "Images\\Editor Rimpiazza.ICO"},
        {SpeedButton5, "Nuovo|", "Images\\Editor Nuovo.ICO"},
        {SpeedButton6, "Apri...|", "Images\\Editor Apri.ICO"},
        {SpeedButton7, "Salva|", "Images\\Editor Salva.ICO"},
        {SpeedButton8, "Salva con nome...|", "Images\\Editor Salva con nome.ICO"},
        {SpeedButton9, "Font|", "Images\\Editor Font.ICO"},
        {SpeedButton10, "Help|", "Images\\Editor Help.ICO"},
    };
    for (const Tool& t : tools) {
        t.button.SetHint(t.hint);
        t.button.SetGlyph(t.glyph);
    }

    OnClose = [this](ui::CloseAction& action) { FormClose(action); };
    miNuovo.OnClick = SpeedButton5.OnClick = [this] { miNuovoClick(); };
    miApri.OnClick = SpeedButton6.OnClick = [this] { miApriClick(); };
    miSalva.OnClick = SpeedButton7.OnClick = [this] { miSalvaClick(); };
    miSalvaConNome.OnClick = SpeedButton8.OnClick = [this] { miSalvaConNomeClick(); };
    miStampa.OnClick = [this] { miStampaClick(); };
    miExit.OnClick = SpeedButton1.OnClick = [this] { miExitClick(); };
    miCerca.OnClick = SpeedButton2.OnClick = [this] { miCercaClick(); };
    miCercaProssimo.OnClick = SpeedButton3.OnClick = [this] { miCercaProssimoClick(); };
    miRimpiazza.OnClick = SpeedButton4.OnClick = [this] { miRimpiazzaClick(); };
    miFont.OnClick = SpeedButton9.OnClick = [this] { miFontClick(); };
    SpeedButton10.OnClick = [this] { SpeedButton10Click(); };
}

void TfEditor::FormCreate() {
    Memo1.SetText("");
}

// A changed text is not closed without asking; the window keeps its text in any case. A
// save that fails keeps the window open with its error shown.
void TfEditor::FormClose(ui::CloseAction& action) {
    if (!Memo1.Modified())
        return;
    const ui::DialogButton answer = App().MessageDlg(
        ui::DialogKind::Warning, "File " + currentFile_ + " è stato modificato. Salvare il file?",
        {ui::DialogButton::Yes, ui::DialogButton::No, ui::DialogButton::Cancel});
    if (answer == ui::DialogButton::Yes)
        miSalvaClick(); // closes even when the save dialog it opened was cancelled
    else if (answer != ui::DialogButton::No)
        action = ui::CloseAction::None;
}

void TfEditor::miNuovoClick() {
    Memo1.SetText("");
    Memo1.SetModified(false);
    currentFile_.clear();
    SetCaption("Editor per la sintassi SQL...");
}

// A file that cannot be read leaves the text and the current file as they were.
void TfEditor::miApriClick() {
    ui::FileDialogOptions o;
    o.filter = "File di testo (*.txt)|*.txt";
    o.initialDir = App().ResolvePath(kTextFolder);
    o.fileName = currentFile_;
    const auto chosen = App().GetHost().OpenFileDialog(o);
    if (!chosen)
        return;
    std::string text = catalogues::ReadEditorText(*chosen, *chosen);
    Memo1.SetText(std::move(text));
    Memo1.SetModified(false);
    currentFile_ = *chosen;
    ShowFileCaption(*chosen);
}

// Saving does not clear the modified state: closing still asks.
void TfEditor::miSalvaClick() {
    if (currentFile_.empty()) {
        miSalvaConNomeClick();
        return;
    }
    catalogues::WriteEditorText(currentFile_, currentFile_, Memo1.Text());
}

void TfEditor::miSalvaConNomeClick() {
    ui::FileDialogOptions o;
    o.filter = "Text Files (*.txt)|*.txt";
    o.defaultExt = "TXT";
    o.initialDir = App().ResolvePath(kTextFolder);
    o.fileName = currentFile_;
    const auto chosen = App().GetHost().SaveFileDialog(o);
    if (!chosen)
        return;
    catalogues::WriteEditorText(*chosen, *chosen, Memo1.Text());
    currentFile_ = *chosen;
    ShowFileCaption(*chosen);
}

void TfEditor::miStampaClick() {
    App().GetHost().PrintText(Caption(), Memo1.Text(), Memo1.Font());
}

void TfEditor::miExitClick() {
    Close();
}

void TfEditor::miCercaClick() {
    App().GetHost().ShowFindDialog(*this, FindDialog1, *this);
    miCercaProssimo.SetEnabled(true);
}

void TfEditor::miCercaProssimoClick() {
    FindAction(FindDialog1);
}

void TfEditor::miRimpiazzaClick() {
    App().GetHost().ShowReplaceDialog(*this, ReplaceDialog1, *this);
}

void TfEditor::miFontClick() {
    if (const auto font = App().GetHost().FontDialog(Memo1.Font()))
        Memo1.SetFont(*font);
}

void TfEditor::SpeedButton10Click() {
    if (App().Help())
        App().Help()->ShowTopic("Editor");
}

void TfEditor::FindNext(const ui::FindOptions& o) {
    FindAction(o);
}

void TfEditor::FindAction(const ui::FindOptions& o) {
    const auto found = catalogues::CercaTestoEditor(
        catalogues::ToMemoText(Memo1.Text()), {Memo1.SelStart(), Memo1.SelLength()},
        catalogues::ToMemoText(o.text), SearchOptionsOf(o));
    if (found)
        Memo1.SetSelection(found->start, found->length);
    else
        NotFound(o.text);
}

// A replaced text is a changed text: closing asks before it is lost.
void TfEditor::Replace(const ui::FindOptions& o) {
    const std::u16string what = catalogues::ToMemoText(o.text);
    const std::u16string with = catalogues::ToMemoText(o.replaceWith);
    const catalogues::EditorSelection selection{Memo1.SelStart(), Memo1.SelLength()};
    const std::u16string text = catalogues::ToMemoText(Memo1.Text());
    const catalogues::EditorReplaceResult r =
        o.replaceAll
            ? catalogues::ReplaceAll(text, selection, what, with, SearchOptionsOf(o))
            : catalogues::ReplaceAndFindNext(text, selection, what, with, SearchOptionsOf(o));
    if (r.replaced > 0) {
        Memo1.SetText(catalogues::FromMemoText(r.text));
        Memo1.SetModified(true);
    }
    Memo1.SetSelection(r.selection.start, r.selection.length);
    if (!o.replaceAll && !r.found)
        NotFound(o.text);
}

void TfEditor::ShowFileCaption(const std::string& path) {
    SetCaption("File attivo - " + std::filesystem::path(path).filename().string());
}

void TfEditor::NotFound(const std::string& what) {
    App().ShowMessage("Non trovata \"" + what + "\".");
}

} // namespace velcaro::editor
