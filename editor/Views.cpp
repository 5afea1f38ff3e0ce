// The Qt view of the text editor.
#include "editor/Windows.h"
#include "platform/qt/View.h"

#include "ui_Editor.h"

#include <QMainWindow>
#include <QPalette>

namespace velcaro::editor {

std::unique_ptr<qt::AnyView> EditorWindow::MakeView(TfEditor& form, qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::fEditor, QMainWindow>(form, host);
    // The text found stays marked while the find dialog has the keyboard.
    QPalette palette = view->ui.Memo1->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    view->ui.Memo1->setPalette(palette);
    return view;
}

} // namespace velcaro::editor
