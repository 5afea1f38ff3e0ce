// What the editor's scenarios cannot reach: the font chosen in the font dialog, and the text
// handed to the printer. Both dialogs are the host's; here a host answers them.
#include "editor/Editor.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"

#include <gtest/gtest.h>

#include <deque>

namespace velcaro::editor {
namespace {

struct FontHost : ui::ScriptedHost {
    std::deque<std::optional<std::string>> fonts; // the answers of the font dialog
    std::vector<std::string> shownWith;           // the font each showing started from
    std::optional<std::string> FontDialog(const std::string& current) override {
        shownWith.push_back(current);
        auto answer = fonts.front();
        fonts.pop_front();
        return answer;
    }
};

struct EditorTest : ::testing::Test {
    FontHost host;
    ui::Application app{host, "/tmp"};
    TfEditor& editor = app.Create<TfEditor>();
    void SetUp() override { editor.FormCreate(); }
};

TEST_F(EditorTest, FontChosenGoesToTheMemoAndACancelledDialogKeepsIt) {
    host.fonts = {"Courier New,11,-1,5,400,0,0,0,0,0", std::nullopt};
    editor.SpeedButton9.UserClick();
    EXPECT_EQ(editor.Memo1.Font(), "Courier New,11,-1,5,400,0,0,0,0,0");
    editor.miFont.UserClick();
    EXPECT_EQ(editor.Memo1.Font(), "Courier New,11,-1,5,400,0,0,0,0,0");
    EXPECT_EQ(host.shownWith, (std::vector<std::string>{"", "Courier New,11,-1,5,400,0,0,0,0,0"}));
}

TEST_F(EditorTest, PrintHandsTheTextInItsFontToThePrinterFromTheMenuAndCtrlP) {
    host.fonts = {"DejaVu Sans Mono,10,-1,5,400,0,0,0,0,0"};
    editor.miFont.UserClick();
    editor.Memo1.UserType("CASSA di LEGNO\r\nPALLET");
    editor.miStampa.UserClick();
    editor.UserKey("Ctrl+P");
    ASSERT_EQ(host.Printed().size(), 2u);
    for (const ui::PrintedText& p : host.Printed()) {
        EXPECT_EQ(p.documentName, "EDITOR di TESTO");
        EXPECT_EQ(p.text, "CASSA di LEGNO\r\nPALLET");
        EXPECT_EQ(p.font, "DejaVu Sans Mono,10,-1,5,400,0,0,0,0,0");
    }
}

} // namespace
} // namespace velcaro::editor
