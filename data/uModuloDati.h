#pragma once
// The data module: it owns every cursor, data source and field object of the program
// for the whole run. Windows reach the tables only through it.
//
// Ownership: TdmModuloDati owns the Database handle, the nine Tables and the nine
// DataSources; the Field pointers below point into the Tables and live as long as the
// module. The cursors are built closed; OpenCursors/CloseCursors are called by the main
// window's creation and destruction.
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velcaro::data {

// What the data module's events on a catalogue's data source need of the catalogue window:
// the first panel of its status bar, the confirmation box and its Codice control.
// The window attaches itself when it is made and detaches as it goes; while no window is
// attached the events set no text and ask nothing.
class CatalogueWindowLink {
public:
    virtual void ShowTableState(const std::string& text) = 0;
    // The question with Yes and No; true for Yes.
    virtual bool ConfirmChange(const std::string& question) = 0;
    virtual void FocusCodice() = 0;

protected:
    ~CatalogueWindowLink() = default;
};

// "STATO della TABELLA:  MODIFICA" and the other three, by the cursor's state.
std::string TableStateText(store::DataSetState state);
inline constexpr const char* kConfermaModifica = "Confermi la modifica?";

class TdmModuloDati {
public:
    // programDir is the program folder; the database "Velcaro" is its Dati/Velcaro.db.
    explicit TdmModuloDati(std::string programDir);
    ~TdmModuloDati();
    TdmModuloDati(const TdmModuloDati&) = delete;
    TdmModuloDati& operator=(const TdmModuloDati&) = delete;

    const std::string& DatabasePath() const { return dbPath_; }
    // The database in a file of its own (the installed program's user copy, or the file the
    // user's configuration names); before the cursors first open.
    void UseDatabaseFile(std::string path) { dbPath_ = std::move(path); }

    // Opens the nine cursors in the fixed order. The first one that cannot be opened
    // raises the store's error; the cursors after it stay closed. The file is checked
    // first, unless found sound before and unchanged since: damage is told to
    // OnDamagedFile and the opening goes on.
    void OpenCursors();
    std::function<void(const std::string& message)> OnDamagedFile;
    // Closes the nine cursors in the same order; never throws. A file found sound at the
    // opening and written since by this program alone is noted sound as it is now.
    void CloseCursors();
    // The nine cursors in opening order, for the runner and the views.
    std::vector<store::Table*> CursorsInOpeningOrder();
    store::Table* FindCursor(const std::string& name);
    store::DataSource* FindDataSource(const std::string& name);

    void tbContenitoriCalcFields(store::Table& dataSet);
    void tbAutomezziCalcFields(store::Table& dataSet);

    // How many records have been written to or deleted from the table through the catalogue
    // cursor on it (tbContenitori, tbPallet, tbSeparatori, tbAutomezzi) since the start: the
    // main window reads its lists again only when a catalogue changed.
    int CatalogueWrites(const store::Table& catalogue) const;

    // The catalogue window that shows a catalogue data source (dsContenitori, dsPallet,
    // dsSeparatori, dsAutomezzi); nullptr detaches it. Any other source throws.
    void AttachCatalogueWindow(store::DataSource& source, CatalogueWindowLink* window);

    // The table-state text and the confirmation of changes of the four catalogue sources.
    void dsContenitoriStateChange(store::DataSource& source);
    void dsContenitoriUpdateData(store::DataSource& source);
    void dsPalletStateChange(store::DataSource& source);
    void dsPalletUpdateData(store::DataSource& source);
    void dsSeparatoriStateChange(store::DataSource& source);
    void dsSeparatoriUpdateData(store::DataSource& source);
    void dsAutomezziStateChange(store::DataSource& source);
    void dsAutomezziUpdateData(store::DataSource& source);
    // Values that would break a later calculation are refused before the write.
    void tbContenitoriBeforePost(store::Table& dataSet);
    void tbPalletBeforePost(store::Table& dataSet);
    void tbSeparatoriBeforePost(store::Table& dataSet);
    void tbAutomezziBeforePost(store::Table& dataSet);
    // Refuses a description another record of the family (familyField; none: the whole table)
    // has already.
    void RefuseSameDescription(store::Table& dataSet, const char* familyField);

    store::Table tbContenitori;
    store::Table tbContenitoriAppoggio;
    store::Table tbPallet;
    store::Table tbPalletAppoggio;
    store::Table tbSeparatori;
    store::Table tbSeparatoriAppoggio;
    store::Table tbAutomezzi;
    store::Table tbCalcoli;
    store::Table tbAppoggioStrati;

    store::DataSource dsContenitori;
    store::DataSource dsContenitoriAppoggio;
    store::DataSource dsPallet;
    store::DataSource dsPalletAppoggio;
    store::DataSource dsSeparatori;
    store::DataSource dsSeparatoriAppoggio;
    store::DataSource dsAutomezzi;
    store::DataSource dsCalcoli;
    store::DataSource dsAppoggioStrati;

    // tbContenitori (calculated: VolumeInterno, VolumeEsterno)
    store::Field* tbContenitoriID = nullptr;
    store::Field* tbContenitoriCodice = nullptr;
    store::Field* tbContenitoriFamiglia = nullptr;
    store::Field* tbContenitoriDescrizione = nullptr;
    store::Field* tbContenitoriLarghezza = nullptr;
    store::Field* tbContenitoriLunghezza = nullptr;
    store::Field* tbContenitoriAltezza = nullptr;
    store::Field* tbContenitoriLarghezzaUtile = nullptr;
    store::Field* tbContenitoriLunghezzaUtile = nullptr;
    store::Field* tbContenitoriAltezzaUtile = nullptr;
    store::Field* tbContenitoriPortataMassima = nullptr;
    store::Field* tbContenitoriPesoMovimentabile = nullptr;
    store::Field* tbContenitoriTara = nullptr;
    store::Field* tbContenitoriCosto = nullptr;
    store::Field* tbContenitoriNeedPallet = nullptr;
    store::Field* tbContenitoriVolumeInterno = nullptr;
    store::Field* tbContenitoriVolumeEsterno = nullptr;
    // tbContenitoriAppoggio
    store::Field* tbContenitoriAppoggioID = nullptr;
    store::Field* tbContenitoriAppoggioCodice = nullptr;
    store::Field* tbContenitoriAppoggioFamiglia = nullptr;
    store::Field* tbContenitoriAppoggioDescrizione = nullptr;
    store::Field* tbContenitoriAppoggioLarghezza = nullptr;
    store::Field* tbContenitoriAppoggioLunghezza = nullptr;
    store::Field* tbContenitoriAppoggioAltezza = nullptr;
    store::Field* tbContenitoriAppoggioLarghezzaUtile = nullptr;
    store::Field* tbContenitoriAppoggioLunghezzaUtile = nullptr;
    store::Field* tbContenitoriAppoggioAltezzaUtile = nullptr;
    store::Field* tbContenitoriAppoggioPortataMassima = nullptr;
    store::Field* tbContenitoriAppoggioPesoMovimentabile = nullptr;
    store::Field* tbContenitoriAppoggioTara = nullptr;
    store::Field* tbContenitoriAppoggioCosto = nullptr;
    store::Field* tbContenitoriAppoggioNeedPallet = nullptr;
    // tbPallet
    store::Field* tbPalletID = nullptr;
    store::Field* tbPalletCodice = nullptr;
    store::Field* tbPalletFamiglia = nullptr;
    store::Field* tbPalletDescrizione = nullptr;
    store::Field* tbPalletLarghezza = nullptr;
    store::Field* tbPalletLunghezza = nullptr;
    store::Field* tbPalletAltezza = nullptr;
    store::Field* tbPalletSuole = nullptr;
    store::Field* tbPalletVie = nullptr;
    store::Field* tbPalletSezione = nullptr;
    store::Field* tbPalletPortataMassima = nullptr;
    store::Field* tbPalletTara = nullptr;
    store::Field* tbPalletCosto = nullptr;
    // tbPalletAppoggio
    store::Field* tbPalletAppoggioID = nullptr;
    store::Field* tbPalletAppoggioCodice = nullptr;
    store::Field* tbPalletAppoggioFamiglia = nullptr;
    store::Field* tbPalletAppoggioDescrizione = nullptr;
    store::Field* tbPalletAppoggioLarghezza = nullptr;
    store::Field* tbPalletAppoggioLunghezza = nullptr;
    store::Field* tbPalletAppoggioAltezza = nullptr;
    store::Field* tbPalletAppoggioSuole = nullptr;
    store::Field* tbPalletAppoggioVie = nullptr;
    store::Field* tbPalletAppoggioSezione = nullptr;
    store::Field* tbPalletAppoggioPortataMassima = nullptr;
    store::Field* tbPalletAppoggioTara = nullptr;
    store::Field* tbPalletAppoggioCosto = nullptr;
    // tbSeparatori
    store::Field* tbSeparatoriCodice = nullptr;
    store::Field* tbSeparatoriID = nullptr;
    store::Field* tbSeparatoriDescrizione = nullptr;
    store::Field* tbSeparatoriMateriale = nullptr;
    store::Field* tbSeparatoriSpessore = nullptr;
    store::Field* tbSeparatoriGrammatura = nullptr;
    store::Field* tbSeparatoriCosto = nullptr;
    store::Field* tbSeparatoriNOTE = nullptr;
    // tbSeparatoriAppoggio
    store::Field* tbSeparatoriAppoggioCodice = nullptr;
    store::Field* tbSeparatoriAppoggioID = nullptr;
    store::Field* tbSeparatoriAppoggioDescrizione = nullptr;
    store::Field* tbSeparatoriAppoggioMateriale = nullptr;
    store::Field* tbSeparatoriAppoggioSpessore = nullptr;
    store::Field* tbSeparatoriAppoggioGrammatura = nullptr;
    store::Field* tbSeparatoriAppoggioCosto = nullptr;
    store::Field* tbSeparatoriAppoggioNOTE = nullptr;
    // tbAutomezzi (calculated: Volume)
    store::Field* tbAutomezziID = nullptr;
    store::Field* tbAutomezziCodice = nullptr;
    store::Field* tbAutomezziDescrizione = nullptr;
    store::Field* tbAutomezziLunghezza = nullptr;
    store::Field* tbAutomezziLarghezza = nullptr;
    store::Field* tbAutomezziAltezza = nullptr;
    store::Field* tbAutomezziVolume = nullptr;
    // tbCalcoli (calculated: Carico, CaricoSaturo, NumeroTramezzi)
    store::Field* tbCalcoliID = nullptr;
    store::Field* tbCalcoliContenitoreA = nullptr;
    store::Field* tbCalcoliContenitoreB = nullptr;
    store::Field* tbCalcoliContenitoreH = nullptr;
    store::Field* tbCalcoliPezzoA = nullptr;
    store::Field* tbCalcoliPezzoB = nullptr;
    store::Field* tbCalcoliPezzoH = nullptr;
    store::Field* tbCalcoliQuantita = nullptr;
    store::Field* tbCalcoliQuantitaSatura = nullptr;
    store::Field* tbCalcoliCompenetraA = nullptr;
    store::Field* tbCalcoliCompenetraB = nullptr;
    store::Field* tbCalcoliCompenetraH = nullptr;
    store::Field* tbCalcoliQuantitaA = nullptr;
    store::Field* tbCalcoliQuantitaB = nullptr;
    store::Field* tbCalcoliQuantitaH = nullptr;
    store::Field* tbCalcoliSaturo = nullptr;
    store::Field* tbCalcoliCarico = nullptr;
    store::Field* tbCalcoliCaricoSaturo = nullptr;
    store::Field* tbCalcoliNumeroTramezzi = nullptr;
    // tbAppoggioStrati
    store::Field* tbAppoggioStratiNumeroStrati = nullptr;

    // The connection of the cursors (none before the first opens). The results tables are
    // private to it: a check of what the program wrote there goes through it.
    const std::shared_ptr<store::Database>& Connection() const { return db_; }

private:
    void BindFields();
    void SetDisplayFormats();
    // Connects the cursors to the database on first use, so that a missing or
    // corrupt file is reported by the first cursor that opens, as any open error.
    void EnsureDatabase();
    void CheckForDamage();

    void ShowTableState(CatalogueWindowLink* window, store::DataSource& source);
    void ConfirmWrite(CatalogueWindowLink* window, store::DataSource& source);

    std::string programDir_;
    std::string dbPath_;
    std::shared_ptr<store::Database> db_;
    std::optional<bool> soundAtOpening_;    // none: not opened since the last closing
    std::int64_t dataVersionAtOpening_ = 0; // changes when another connection writes
    CatalogueWindowLink* fTabellaContenitori_ = nullptr;
    CatalogueWindowLink* fTabellaPallet_ = nullptr;
    CatalogueWindowLink* fTabellaSeparatori_ = nullptr;
    CatalogueWindowLink* fAutomezzi_ = nullptr;
    int writes_[4] = {0, 0, 0, 0}; // contenitori, pallet, separatori, automezzi
};

// Volumes in cubic metres from sides in millimetres, in the order of operations the
// catalogue has always used (it decides the last digit shown).
double ExternalVolume(double lunghezza, double larghezza, double altezza);
double InternalVolume(double lunghezzaUtile, double larghezzaUtile, double altezzaUtile);

} // namespace velcaro::data
