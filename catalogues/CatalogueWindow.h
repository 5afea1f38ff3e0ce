#pragma once
// The one pattern of the four catalogue windows: pages "Edit" and "Tabella", the
// navigator, one data-aware control per field with its caption, the grid, the status bar
// with the table state, OK / Cancel / Help. What differs from window to window is data (a
// CatalogueLayout): captions, names, the fields and their groups, the grid's columns, the
// family list, the extras. TfTabellaContenitori, TfTabellaPallet, TfTabellaSeparatori and
// TfAutomezzi (uTabelle.h) are this class with their layout.
//
// The window attaches itself to the data module's events on its data source (the state text
// and the confirmation of changes) for as long as it lives.
//
// Ownership: the Application owns the window; the data module outlives it. The controls the
// layout asks for are owned by the window and live as long as it does.
#include "data/uModuloDati.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"

#include <memory>
#include <string>
#include <vector>

namespace velcaro::catalogues {

// One control of page "Edit" bound to a field, with its caption.
struct FieldControl {
    enum class Kind {
        Edit,       // typed
        ReadOnly,   // shown only: the record number, the calculated volumes
        FamilyList, // the family drop-down filled from the family list file
        Memo,       // notes
        YesNo       // radio group "Sì" (true) / "No" (false)
    };
    FieldControl(std::string fieldName, std::string fieldCaption, Kind how = Kind::Edit,
                 std::string controlName = {}, int pixels = 0)
        : field(std::move(fieldName)), caption(std::move(fieldCaption)), kind(how),
          name(std::move(controlName)), width(pixels) {}
    std::string field;
    std::string caption;
    Kind kind = Kind::Edit;
    std::string name; // the control's name; empty: "dbe" and the field without blanks
    int width = 0;    // pixels; 0: the view chooses by the field's type
};

// A group of fields on page "Edit". Without a name the fields stand on the page with no box
// around them. The view lays groups in a grid of cells.
struct FieldGroup {
    FieldGroup(std::string groupName, std::string groupCaption,
               std::vector<FieldControl> groupFields, int atRow, int atColumn, int rows = 1,
               int columns = 1)
        : name(std::move(groupName)), caption(std::move(groupCaption)),
          fields(std::move(groupFields)), row(atRow), column(atColumn), rowSpan(rows),
          columnSpan(columns) {}
    std::string name;
    std::string caption;
    std::vector<FieldControl> fields;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

struct CatalogueLayout {
    std::string formName;                                     // "fTabellaContenitori"
    std::string caption;                                      // "Tabella Contenitori"
    store::DataSource data::TdmModuloDati::*source = nullptr; // dsContenitori
    std::string editPage, tablePage;                          // "tsEditContenitori", …
    std::string statusBar;                                    // "sbContenitori"
    std::string grid;                                         // "DBGrid1"
    bool gridEditable = false;
    std::vector<ui::GridColumn> columns;
    std::string codice; // the control focused after a refusal
    std::string helpTopic;
    int helpContext = 0;
    std::string familyFile;               // "Testo\Famiglie Contenitori.txt"; empty: no family list
    bool familyFreeText = false;          // the family list also takes typed text
    std::vector<std::string> familyItems; // what the list offers until its file is read
    std::string filterButton;             // "bbFiltriRicercheCONTENITORI"; empty: none
    int filterKind = 0;                   // the filter window's kind (its Tag)
    bool editorButton = false;            // "..." beside the family list, opening the text editor
    bool rereadOnActivate = false;
    std::vector<FieldControl> topPanel; // beside the navigator
    std::vector<FieldGroup> groups;
    std::vector<std::string> pictures; // fixed pictures "Image1", "Image2", …
};

// "dbe" and the field name without blanks ("dbeLarghezzaUtile").
std::string DataControlName(const FieldControl& f);
// "lb" and the field name without blanks: the caption's label.
std::string CaptionLabelName(const FieldControl& f);

class CatalogueWindow : public ui::Form, public data::CatalogueWindowLink {
public:
    CatalogueWindow(ui::Application& app, data::TdmModuloDati& dm, const CatalogueLayout& layout);
    ~CatalogueWindow() override;

    const CatalogueLayout& Layout() const { return layout_; }
    store::DataSource& Source() const { return source_; }
    store::Table& Cursor() const { return *source_.DataSet(); }

    // Events.
    void FormActivate();
    void FormClose(ui::CloseAction& action);
    void OKBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();
    void bbFiltriRicercheClick();
    void sbEditorClick();

    // What the data module's events ask of the window.
    void ShowTableState(const std::string& text) override;
    bool ConfirmChange(const std::string& question) override;
    void FocusCodice() override;

    data::TdmModuloDati& dm;

    ui::PageControl PageControl1;
    ui::TabSheet& EditPage() const { return *editPage_; }
    ui::TabSheet& TablePage() const { return *tablePage_; }
    ui::Label lbRecord;
    ui::DBNavigator DBNavigator1;
    ui::DBGrid& Grid() const { return *grid_; }
    ui::StatusBar& Status() const { return *status_; }
    ui::Control& Codice() const { return *codice_; }
    ui::DBComboBox* FamilyList() const { return family_; }
    ui::Button* FilterButton() const { return filter_; }
    ui::Button* EditorButton() const { return editor_; }
    ui::Button OKBtn, CancelBtn, HelpBtn;

private:
    template <class C, class... Args> C& Make(Args&&... args);
    ui::Control& MakeField(const FieldControl& f, ui::Control* holder);

    const CatalogueLayout& layout_;
    store::DataSource& source_;
    std::vector<std::unique_ptr<ui::Control>> owned_;
    ui::TabSheet* editPage_ = nullptr;
    ui::TabSheet* tablePage_ = nullptr;
    ui::DBGrid* grid_ = nullptr;
    ui::StatusBar* status_ = nullptr;
    ui::Control* codice_ = nullptr;
    ui::DBComboBox* family_ = nullptr;
    ui::Button* filter_ = nullptr;
    ui::Button* editor_ = nullptr;
};

} // namespace velcaro::catalogues
