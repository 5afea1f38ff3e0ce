#pragma once
// The four catalogue windows: the catalogue window pattern with the layout of each.
#include "catalogues/CatalogueWindow.h"

namespace velcaro::catalogues {

const CatalogueLayout& ContenitoriLayout();
const CatalogueLayout& PalletLayout();
const CatalogueLayout& SeparatoriLayout();
const CatalogueLayout& AutomezziLayout();

class TfTabellaContenitori : public CatalogueWindow {
public:
    TfTabellaContenitori(ui::Application& app, data::TdmModuloDati& dm)
        : CatalogueWindow(app, dm, ContenitoriLayout()) {}
};

class TfTabellaPallet : public CatalogueWindow {
public:
    TfTabellaPallet(ui::Application& app, data::TdmModuloDati& dm)
        : CatalogueWindow(app, dm, PalletLayout()) {}
};

class TfTabellaSeparatori : public CatalogueWindow {
public:
    TfTabellaSeparatori(ui::Application& app, data::TdmModuloDati& dm)
        : CatalogueWindow(app, dm, SeparatoriLayout()) {}
};

class TfAutomezzi : public CatalogueWindow {
public:
    TfAutomezzi(ui::Application& app, data::TdmModuloDati& dm)
        : CatalogueWindow(app, dm, AutomezziLayout()) {}
};

} // namespace velcaro::catalogues
