#pragma once
// The application object: title, program folder, host, the help service, the windows in
// their order of creation, and the dispatcher that turns an exception escaping a handler
// into an error box, as the event loop of a desktop program does.
//
// Ownership: the Application owns the windows added with Adopt (destroyed in reverse order
// of creation); it does not own the Host or the help service.
#include "platform/ui/Host.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velcaro::ui {

class Form;

// Help requests; implemented by the help viewer, recorded for the scenario runner.
class HelpRequests {
public:
    virtual ~HelpRequests() = default;
    virtual void ShowContext(int context) = 0;
    virtual void ShowTopic(const std::string& name) = 0;
    virtual void Close() = 0;
};

class Application {
public:
    Application(Host& host, std::string programDir);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Host& GetHost() const { return *host_; }
    const std::string& ProgramDir() const { return programDir_; }
    // Where Dati\, Testo\ and EXCEL\ live when that is not the program folder (the installed
    // program keeps them in the user's data folder); empty: the program folder.
    const std::string& DataDir() const { return dataDir_.empty() ? programDir_ : dataDir_; }
    void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string t) { title_ = std::move(t); }
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(std::string f) { helpFile_ = std::move(f); }
    HelpRequests* Help() const { return help_; }
    void SetHelp(HelpRequests* h) { help_ = h; }

    // A path as the program names it ("Images\LOGO.jpg", "..\Velcaro\HELP\AIUTO.HLP")
    // resolved against the program folder (Dati\, Testo\, EXCEL\ against the data folder);
    // file names match without regard to case.
    std::string ResolvePath(const std::string& programPath) const;

    // Runs a handler as the event loop would: an exception ends it and its text is shown
    // in an error box; what the handler did before stays. Returns false when it threw.
    bool Dispatch(const std::function<void()>& handler);

    // An error found where no error box may interrupt (a view drawing the records of a
    // list): shown at the end of the user's action being dispatched, or of the next one.
    // Each text once: a view drawn again must not repeat it after every action.
    void QueueError(std::string text);
    void ShowQueuedErrors();

    // Messages with the program's buttons.
    DialogButton MessageDlg(DialogKind kind, const std::string& text,
                            const std::vector<DialogButton>& buttons,
                            const std::string& caption = {});
    void ShowMessage(const std::string& text); // plain message, OK

    template <class F, class... Args> F& Create(Args&&... args) {
        auto form = std::make_unique<F>(*this, std::forward<Args>(args)...);
        F& ref = *form;
        forms_.push_back(std::move(form));
        return ref;
    }
    void Adopt(std::unique_ptr<Form> form);
    Form* FindForm(const std::string& name) const;
    // Windows find each other by their class, so that no window needs to be handed the
    // others at start-up: nullptr (Find) or an error (Get) when the program has none.
    template <class F> F* Find() const {
        for (const auto& f : forms_)
            if (auto* match = dynamic_cast<F*>(f.get()))
                return match;
        return nullptr;
    }
    template <class F> F& Get() const {
        if (F* f = Find<F>())
            return *f;
        MissingWindow();
    }
    const std::vector<std::unique_ptr<Form>>& Forms() const { return forms_; }
    // The window that has the user's attention: the topmost modal one, else the main window.
    Form* ActiveForm() const;
    Form* MainForm() const { return mainForm_; }
    void SetMainForm(Form* f) { mainForm_ = f; }

    // Called by forms as they are shown modally and closed.
    void PushModal(Form* f);
    void PopModal(Form* f);
    const std::vector<Form*>& ModalStack() const { return modalStack_; }

private:
    [[noreturn]] static void MissingWindow();
    Host* host_;
    std::string programDir_;
    std::string dataDir_;
    std::string title_ = "Velcaro";
    std::string helpFile_;
    HelpRequests* help_ = nullptr;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* mainForm_ = nullptr;
    std::vector<Form*> modalStack_;
    std::vector<std::string> queuedErrors_;
    std::vector<std::string> shownQueuedErrors_;
};

} // namespace velcaro::ui
