#include "editor/Windows.h"

#include "platform/ui/Application.h"

namespace velcaro::editor {

TfEditor& EditorWindow::Create(const data::Session& s) {
    auto& form = s.app.Create<TfEditor>();
    s.app.Dispatch([&] { form.FormCreate(); });
    return form;
}

} // namespace velcaro::editor
