#include "catalogues/CatalogueWindow.h"

#include "catalogues/FamilyList.h"
#include "data/CatalogueChecks.h"
#include "platform/Error.h"
#include "platform/ui/Application.h"

#include <algorithm>

namespace velcaro::catalogues {

namespace {

std::string WithoutBlanks(std::string s) {
    std::erase(s, ' ');
    return s;
}

bool Editing(const store::Table& t) {
    return t.State() == store::DataSetState::Edit || t.State() == store::DataSetState::Insert;
}

} // namespace

std::string DataControlName(const FieldControl& f) {
    return f.name.empty() ? "dbe" + WithoutBlanks(f.field) : f.name;
}

std::string CaptionLabelName(const FieldControl& f) {
    return "lb" + WithoutBlanks(f.field);
}

template <class C, class... Args> C& CatalogueWindow::Make(Args&&... args) {
    auto control = std::make_unique<C>(std::forward<Args>(args)...);
    C& ref = *control;
    owned_.push_back(std::move(control));
    return ref;
}

CatalogueWindow::CatalogueWindow(ui::Application& app, data::TdmModuloDati& dmRef,
                                 const CatalogueLayout& layout)
    : Form(app, layout.formName, layout.caption), dm(dmRef), PageControl1(*this, "PageControl1"),
      lbRecord(*this, "lbRecord", "Record:"),
      DBNavigator1(*this, "DBNavigator1", &(dmRef.*layout.source)), OKBtn(*this, "OKBtn", "OK"),
      CancelBtn(*this, "CancelBtn", "Cancel"), HelpBtn(*this, "HelpBtn", "&Help"), layout_(layout),
      source_(dmRef.*layout.source) {
    SetHelpContext(layout.helpContext);
    SetHelpTopic(layout.helpTopic);
    editPage_ = &Make<ui::TabSheet>(PageControl1, layout.editPage, "Edit");
    editPage_->SetImageIndex(0);
    tablePage_ = &Make<ui::TabSheet>(PageControl1, layout.tablePage, "Tabella");
    tablePage_->SetImageIndex(1);

    lbRecord.SetParent(editPage_);
    DBNavigator1.SetParent(editPage_);
    DBNavigator1.SetHints({"Primo record", "Record precedente", "Record successivo",
                           "Ultimo record", "Inserisci record", "Cancella record", "Edit record",
                           "Salva record", "Annulla edit", "Refresh edit"});
    for (const FieldControl& f : layout.topPanel)
        MakeField(f, editPage_);
    for (const FieldGroup& g : layout.groups) {
        ui::Control* holder = editPage_;
        if (!g.name.empty()) {
            holder = &Make<ui::GroupBox>(*this, g.name, g.caption);
            holder->SetParent(editPage_);
        }
        for (const FieldControl& f : g.fields)
            MakeField(f, holder);
    }
    for (size_t i = 0; i < layout.pictures.size(); ++i) {
        auto& picture = Make<ui::Image>(*this, "Image" + std::to_string(i + 1));
        picture.SetParent(editPage_);
        // The pictures are part of the window: no file error can keep it from opening.
        picture.SetPicture(layout.pictures[i]);
    }

    grid_ = &Make<ui::DBGrid>(*this, layout.grid, &source_, layout.columns);
    grid_->SetParent(tablePage_);
    grid_->SetReadOnly(!layout.gridEditable);
    grid_->CheckNumber = data::CheckTypedValue; // a figure is checked as it is typed
    if (!layout.filterButton.empty()) {
        filter_ = &Make<ui::Button>(*this, layout.filterButton, "FILTRI e RICERCHE");
        filter_->SetParent(tablePage_);
        filter_->OnClick = [this] { bbFiltriRicercheClick(); };
    }
    status_ = &Make<ui::StatusBar>(*this, layout.statusBar, 1);
    status_->SetPanelText(0, data::TableStateText(store::DataSetState::Browse));

    codice_ = FindControl(layout.codice);
    if (!codice_)
        throw Error("La finestra " + layout.formName + " non ha il controllo " + layout.codice +
                    ".");

    OKBtn.SetDefault(true);
    CancelBtn.SetCancel(true);
    CancelBtn.SetModalResult(ui::mrCancel);
    OnActivate = [this] { FormActivate(); };
    OnClose = [this](ui::CloseAction& action) { FormClose(action); };
    OKBtn.OnClick = [this] { OKBtnClick(); };
    CancelBtn.OnClick = [this] { CancelBtnClick(); };
    HelpBtn.OnClick = [this] { HelpBtnClick(); };
    // The window opens on Codice.
    FocusControl(codice_);

    dm.AttachCatalogueWindow(source_, this);
}

CatalogueWindow::~CatalogueWindow() {
    dm.AttachCatalogueWindow(source_, nullptr);
}

ui::Control& CatalogueWindow::MakeField(const FieldControl& f, ui::Control* holder) {
    using Kind = FieldControl::Kind;
    const std::string name = DataControlName(f);
    ui::Control* control = nullptr;
    if (f.kind != Kind::YesNo) {
        auto& label = Make<ui::Label>(*this, CaptionLabelName(f), f.caption);
        label.SetParent(holder);
    }
    switch (f.kind) {
    case Kind::Edit:
    case Kind::ReadOnly:
        control = &Make<ui::DBEdit>(*this, name, &source_, f.field, f.kind == Kind::ReadOnly);
        static_cast<ui::DBEdit*>(control)->CheckNumber = data::CheckTypedValue;
        break;
    case Kind::FamilyList:
        family_ = &Make<ui::DBComboBox>(*this, name, &source_, f.field, layout_.familyFreeText);
        family_->SetItems(layout_.familyItems);
        control = family_;
        if (layout_.editorButton) {
            editor_ = &Make<ui::Button>(*this, "sbEditor", "...", false);
            editor_->SetHint("Editor di Testo");
            editor_->SetParent(holder);
            editor_->OnClick = [this] { sbEditorClick(); };
        }
        break;
    case Kind::Memo:
        control = &Make<ui::DBMemo>(*this, name, &source_, f.field);
        break;
    case Kind::YesNo:
        control = &Make<ui::DBRadioGroup>(*this, name, f.caption, &source_, f.field,
                                          std::vector<std::string>{"Sì", "No"},
                                          std::vector<std::string>{"True", "False"}, 2);
        break;
    }
    control->SetParent(holder);
    return *control;
}

// Every showing starts on page "Edit" with the family list read afresh from its file; a file
// that cannot be read is reported and the rest of the activation is not carried out.
void CatalogueWindow::FormActivate() {
    PageControl1.SetActivePage(*editPage_);
    if (family_)
        family_->SetItems(
            ReadFamilyList(App().ResolvePath(layout_.familyFile), layout_.familyFile));
    if (layout_.rereadOnActivate) {
        Cursor().Refresh();
        codice_->SetFocus();
    }
}

// The window's own close box leaves nothing half edited behind it: the cursor is shared with
// the main window's lists.
void CatalogueWindow::FormClose(ui::CloseAction&) {
    if (Editing(Cursor()))
        Cursor().Cancel();
}

// The record is written (asking first) and the window closes, also when the question was
// answered No. A write that fails keeps the window open on the record still in edit.
void CatalogueWindow::OKBtnClick() {
    if (Editing(Cursor()))
        Cursor().Post();
    SetModalResult(ui::mrOK);
}

void CatalogueWindow::CancelBtnClick() {
    if (Editing(Cursor()))
        Cursor().Cancel();
}

void CatalogueWindow::HelpBtnClick() {
    if (App().Help())
        App().Help()->ShowTopic(layout_.helpTopic);
}

void CatalogueWindow::bbFiltriRicercheClick() {
    ui::Form* filter = App().FindForm("fFiltraggioRicerche");
    if (!filter)
        return;
    filter->SetTag(layout_.filterKind);
    filter->ShowModal();
}

// The text editor, found by its name: a build without it offers the button and it does nothing.
void CatalogueWindow::sbEditorClick() {
    if (ui::Form* editor = App().FindForm("fEditor"))
        editor->ShowModal();
}

void CatalogueWindow::ShowTableState(const std::string& text) {
    status_->SetPanelText(0, text);
}

bool CatalogueWindow::ConfirmChange(const std::string& question) {
    return App().MessageDlg(ui::DialogKind::Confirmation, question,
                            {ui::DialogButton::Yes, ui::DialogButton::No}) == ui::DialogButton::Yes;
}

// Codice lies on page "Edit": the page comes to the front first (a refusal may come from the
// grid of page "Tabella").
void CatalogueWindow::FocusCodice() {
    PageControl1.SetActivePage(*editPage_);
    codice_->SetFocus();
}

} // namespace velcaro::catalogues
