#pragma once
// The filter and search window: narrows the containers or pallets catalogue to one
// family ("FILTRO") or moves it to the record with a given code ("CERCA"). Its kind is its
// Tag, set by the catalogue window that shows it: 1 containers, 2 pallets. It works on the
// catalogue's own cursor, so what it leaves stays in force after it closes, until its Cancel
// removes it.
//
// Ownership: the Application owns the window; the data module outlives it.
#include "data/uModuloDati.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <string>

namespace velcaro::catalogues {

class TfFiltraggioRicerche : public ui::Form {
public:
    TfFiltraggioRicerche(ui::Application& app, data::TdmModuloDati& dm);

    // Events.
    void FormActivate();
    void cbFiltroAttivoClick();
    void BitBtn3Click(); // OK
    void BitBtn2Click(); // Cancel
    void BitBtn4Click(); // Help

    // The mode chosen by the last OK: "FILTRO", "CERCA" or empty.
    const std::string& Modo() const { return modo_; }

    data::TdmModuloDati& dm;

    ui::GroupBox GroupBox1;
    ui::Label lbFiltraggio;
    ui::ComboBox cbFiltraggioFamiglia;
    ui::CheckBox cbFiltroAttivo;
    ui::Image Image1;
    ui::GroupBox GroupBox2;
    ui::Label lbCodice;
    ui::Edit eRicercaCodice;
    ui::Image Image2;
    ui::Button BitBtn3, BitBtn2, BitBtn1, BitBtn4;

private:
    // The cursor, family index and code index of the kind; any kind but 1 is taken as 2.
    struct Kind {
        store::Table* cursor;
        const char* familyIndex;
        const char* codeIndex;
    };
    Kind KindOfTag() const;

    std::string modo_;
    // The position OK remembered before it filtered or searched, and whose cursor it is.
    store::Table* rememberedCursor_ = nullptr;
    store::Bookmark remembered_ = 0;
};

} // namespace velcaro::catalogues
