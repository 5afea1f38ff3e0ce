#pragma once
// The text editor: the tool with which the user keeps the family lists (or any other text
// file). New, open, save, save as, print, find, find next, replace, font and help, from the
// menu and from the tool bar; a text that was changed is not closed without a question.
// The search and the replace steps are pure functions over the text (catalogues/
// EditorSearch), the files are read and written by catalogues/TextFile.
//
// The window is made once at start-up and keeps its text, its file, its font and what its
// find and replace dialogs hold between showings.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Host.h"

#include <string>

namespace velcaro::editor {

class TfEditor : public ui::Form, public ui::FindReplaceTarget {
public:
    explicit TfEditor(ui::Application& app);

    // Events.
    void FormCreate();
    void FormClose(ui::CloseAction& action);
    void miNuovoClick();
    void miApriClick();
    void miSalvaClick();
    void miSalvaConNomeClick();
    void miStampaClick();
    void miExitClick();
    void miCercaClick();
    void miCercaProssimoClick();
    void miRimpiazzaClick();
    void miFontClick();
    void SpeedButton10Click();

    // The buttons of the find and replace dialogs.
    void FindNext(const ui::FindOptions& o) override;
    void Replace(const ui::FindOptions& o) override;

    // The file the text came from or went to last; empty at start and after New.
    const std::string& CurrentFile() const { return currentFile_; }

    // Declared before its items, which it outlives.
    ui::MainMenu MainMenu1;
    ui::MenuItem miFile, miNuovo, miApri, miSalva, miSalvaConNome, miStampa, miExit;
    ui::MenuItem miTrova, miCerca, miCercaProssimo, miRimpiazza;
    ui::MenuItem miTools, miFont;
    ui::Button SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6,
        SpeedButton7, SpeedButton8, SpeedButton9, SpeedButton10;
    ui::Memo Memo1;

    // What the find and replace dialogs show and keep between showings.
    ui::FindOptions FindDialog1;
    ui::FindOptions ReplaceDialog1;

private:
    void FindAction(const ui::FindOptions& o);
    void ShowFileCaption(const std::string& path);
    void NotFound(const std::string& what);
    std::string currentFile_;
};

} // namespace velcaro::editor
