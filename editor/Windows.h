#pragma once
// The text editor as the start-up creates it (Create, no toolkit) and as the Qt program
// shows it (MakeView, in velcaro_editor_views).
#include "data/WindowDescriptor.h"
#include "editor/Editor.h"

namespace velcaro::editor {

struct EditorWindow {
    using Form = TfEditor;
    static Form& Create(const data::Session& s);
    static std::unique_ptr<qt::AnyView> MakeView(Form& form, qt::QtHost& host);
};

} // namespace velcaro::editor
