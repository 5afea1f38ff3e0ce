#include "report/uFunction_Procedure.h"

#include "platform/Error.h"
#include "platform/text/Regional.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <cstdint>
#include <exception>
#include <variant>

namespace velcaro::report {

using spreadsheet::Worksheet;

namespace {

struct CellText {
    const char* cell;
    const char* text;
};

// Every label, block by block (container, separators, pallet, vehicle, piece, costs), top
// to bottom and left to right within a row.
constexpr CellText kLabels[] = {
    // CONTENITORE
    {"B2", "CONTENITORE"},
    {"B3", "Tipo Contenitore"},
    {"B4", "Famiglia..."},
    {"B5", "Contenitore..."},
    {"B6", "COSTO di ACQUISTO"},
    {"B7", "Dimensioni Contenitore"},
    {"D7", "Esterne"},
    {"E7", "Utili"},
    {"B8", "Larghezza [mm]"},
    {"B9", "Lunghezza [mm]"},
    {"B10", "Altezza [mm]"},
    {"B11", "Portata Contenitore"},
    {"B12", "Tara [Kg]"},
    {"B13", "P.ta max [Kg]"},
    {"B14", "N° di Pezzi in Contenitore"},
    {"B15", "Colli"},
    {"B16", "N° di Contenitori IMPILATI"},
    {"B17", "N° di Contenitori STIVATI"},
    // TRAMEZZI
    {"G2", "TRAMEZZI"},
    {"G3", "Caratteristiche Tramezzi"},
    {"G4", "Considerare"},
    {"G5", "Spessore [mm]"},
    {"G6", "Grammatura [gr/m²]"},
    {"G7", "Famiglia"},
    {"G8", "Tipo"},
    {"G9", "COSTO [€/m²]"},
    {"G10", "Dislocazione Tramezzi"},
    {"G11", "Fondo"},
    {"G12", "Testa"},
    {"G13", "N° TRAMEZZI in Contenitore"},
    // PALLET
    {"K2", "PALLET"},
    {"K3", "Tipo Pallet"},
    {"K4", "Famiglia..."},
    {"K5", "Pallet..."},
    {"K6", "COSTO di ACQUISTO"},
    {"K7", "Dimensioni Pallet"},
    {"K8", "Larghezza [mm]"},
    {"K9", "Lunghezza [mm]"},
    {"K10", "Altezza [mm]"},
    {"K11", "Portata Pallet"},
    {"K12", "Tara [Kg]"},
    {"K13", "P.ta max [Kg]"},
    {"K14", "Dislocazione nel Pallet"},
    {"M14", "Colli"},
    {"N14", "Pallet"},
    {"K15", "1° COLLO / PALLET [mm]"},
    {"K16", "2° COLLO / PALLET [mm]"},
    {"K17", "N° COLLI / PALLET"},
    {"K18", "Dislocazione nel Mezzo"},
    {"M18", "Pallet"},
    {"N18", "Stiva"},
    {"K19", "1° PALLET / STIVA [mm]"},
    {"K20", "2° PALLET / STIVA [mm]"},
    {"K21", "N° di PALLET Impilati"},
    {"K22", "N° PALLET / STIVA"},
    {"K23", "Dislocazione Contenitori"},
    {"K24", "N° Colli / Piano"},
    {"K25", "N° di Piani"},
    {"K26", "Altezza Pallet"},
    {"K27", "Peso del Pallet [Kg]"},
    {"K28", "N° PEZZI / PALLET"},
    // MEZZO di TRASPORTO
    {"P2", "MEZZO di TRASPORTO"},
    {"P3", "MEZZO di TRASPORTO"},
    {"P4", "TIPO di MEZZO"},
    {"P5", "Larghezza [mm]"},
    {"P6", "Lunghezza [mm]"},
    {"P7", "Altezza [mm]"},
    {"P8", "COSTO TRASPORTO"},
    {"P9", "TATALE PEZZI TRASPORT."},
    // COMPONENTE
    {"P11", "COMPONENTE"},
    {"P12", "Dimensioni del Pezzo"},
    {"P13", "Peso Manufatto [gr]"},
    {"P14", "Larghezza [mm]"},
    {"P15", "Lunghezza [mm]"},
    {"P16", "Altezza [mm]"},
    {"P17", "Compenetra in..."},
    {"P18", "LARGHEZZA [mm]"},
    {"P19", "LUNGHEZZA [mm]"},
    {"P20", "ALTEZZA [mm]"},
    {"P21", "Dislocazione ORDINATA"},
    {"R21", "Pezzo"},
    {"S21", "Contenit."},
    {"P22", "LARGHEZZA [mm]"},
    {"P23", "LUNGHEZZA [mm]"},
    {"P24", "ALTEZZA [mm]"},
    {"P25", "Dislocazione CASUALE"},
    {"R25", "Q.tà"},
    {"P26", "TOT. Pezzi in PIANTA"},
    {"P27", "TOT. Pezzi ULTIMO STRATO"},
    {"P28", "Spazio Libero nel Contenitore"},
    {"P29", "LARGHEZZA [mm]"},
    {"P30", "LUNGHEZZA [mm]"},
    {"P31", "ALTEZZA [mm]"},
    {"P32", "Conformazione Imballo"},
    {"P33", "Pezzi / Strato"},
    {"P34", "N° di Strati"},
    {"P35", "Carico Distribuito [Kg/m²]"},
    {"P36", "Peso Netto [Kg]"},
    {"P37", "Peso Lordo [Kg]"},
    // COSTI
    {"B29", "COSTI"},
    {"B30", "CONTENITORE"},
    {"B31", "TRAMEZZI"},
    {"B32", "PALLET"},
    {"B33", "TRASPORTO"},
};

constexpr long kWhite = 16777215;
constexpr long kRed = 255;
constexpr long kBlack = 0;

struct FontStyle {
    int size;
    bool bold;
    long color;
    int alignment;
};

constexpr FontStyle kTitle{12, true, kWhite, spreadsheet::xlCenter};
constexpr FontStyle kHeading{10, false, kRed, spreadsheet::xlLeft};
constexpr FontStyle kColumnHead{10, false, kRed, spreadsheet::xlCenter};
constexpr FontStyle kKeyLabel{10, true, kBlack, spreadsheet::xlCenter};
constexpr FontStyle kKeyValue{10, true, kWhite, spreadsheet::xlCenter};

struct StyledCell {
    const char* cell;
    const FontStyle* style;
};

// The 47 styled cells, in the order they are set.
const StyledCell kFonts[] = {
    {"B2", &kTitle},       {"B3", &kHeading},   {"B6", &kKeyLabel},    {"D6", &kKeyValue},
    {"D14", &kKeyValue},   {"B7", &kHeading},   {"D7", &kColumnHead},  {"E7", &kColumnHead},
    {"B11", &kHeading},    {"B15", &kHeading},  {"G2", &kTitle},       {"G3", &kHeading},
    {"G9", &kKeyLabel},    {"I9", &kKeyValue},  {"G10", &kHeading},    {"I13", &kKeyValue},
    {"K2", &kTitle},       {"K3", &kHeading},   {"K6", &kKeyLabel},    {"M6", &kKeyValue},
    {"K7", &kHeading},     {"K11", &kHeading},  {"K14", &kHeading},    {"M14", &kColumnHead},
    {"N14", &kColumnHead}, {"K18", &kHeading},  {"M18", &kHeading},    {"N18", &kHeading},
    {"K23", &kHeading},    {"M28", &kKeyValue}, {"P2", &kTitle},       {"P3", &kHeading},
    {"P8", &kKeyLabel},    {"R8", &kKeyValue},  {"R9", &kKeyValue},    {"P11", &kTitle},
    {"P12", &kHeading},    {"P17", &kHeading},  {"P21", &kHeading},    {"R21", &kColumnHead},
    {"S21", &kColumnHead}, {"P25", &kHeading},  {"R25", &kColumnHead}, {"P28", &kHeading},
    {"P32", &kHeading},    {"B29", &kTitle},    {"D35", &kKeyValue},
};

// Palette indexes of the default palette.
constexpr int kFillBlack = 1;
constexpr int kFillBlue = 5;
constexpr int kFillDarkRed = 9;
constexpr int kFillGreen = 10;
constexpr int kFillGrey = 15;

struct Fill {
    const char* range;
    int colorIndex;
};

const Fill kFills[] = {
    {"B2", kFillBlack},     {"B4:B6", kFillGrey},   {"B8:B10", kFillGrey},  {"B12:B14", kFillGrey},
    {"B16:B17", kFillGrey}, {"D6", kFillGreen},     {"D14", kFillGreen},    {"G2", kFillBlack},
    {"G4:G9", kFillGrey},   {"G11:G13", kFillGrey}, {"I9", kFillGreen},     {"I13", kFillGreen},
    {"K2", kFillBlack},     {"K4:K6", kFillGrey},   {"K8:K10", kFillGrey},  {"K12:K13", kFillGrey},
    {"K15:K17", kFillGrey}, {"K19:K22", kFillGrey}, {"K24:K28", kFillGrey}, {"M6", kFillGreen},
    {"M28", kFillGreen},    {"P2", kFillBlack},     {"P4:P9", kFillGrey},   {"R8", kFillGreen},
    {"R9", kFillGreen},     {"P11", kFillBlue},     {"P13:P16", kFillGrey}, {"P18:P20", kFillGrey},
    {"P22:P24", kFillGrey}, {"P26:P27", kFillGrey}, {"P29:P31", kFillGrey}, {"P33:P37", kFillGrey},
    {"B29", kFillDarkRed},  {"B30:B33", kFillGrey}, {"D35", kFillDarkRed},
};

// Widths of columns A to S, in characters.
constexpr int kColumnWidths[] = {2,  27, 1,  10, 10, 1,  25, 1,  10, 1,
                                 25, 1,  10, 10, 1,  25, 1,  10, 10};

constexpr const char* kBorderedRanges[] = {
    "D8:D10",  "E8:E10",  "D12:D13", "D16:D17", "I4:I6",   "I11:I12", "M8:M10", "M12:M13",
    "M15:M16", "N15:N16", "M17:M17", "M19:N20", "M21:M22", "M24:M27", "R5:R7",  "R13:R16",
    "R18:R20", "R22:S24", "R26:R27", "R29:R31", "R33:R37", "D30:D33"};

// The lines of each bordered range get their weight in this order.
constexpr int kBorderLines[] = {spreadsheet::xlEdgeTop,          spreadsheet::xlEdgeBottom,
                                spreadsheet::xlEdgeLeft,         spreadsheet::xlEdgeRight,
                                spreadsheet::xlInsideHorizontal, spreadsheet::xlInsideVertical};

// A number format, or nullptr for "centre the range".
struct Format {
    const char* range;
    const char* numberFormat;
};

constexpr const char* kEuro1 = "€ #.##0,0";
constexpr const char* kEuro0 = "€ #.###";
constexpr const char* kEuro3 = "€ #.##0,000";
constexpr const char* kWhole = "#.###";
constexpr const char* kOneDecimal = "#.##0,0";
constexpr const char* kTwoDecimals = "#.##0,00";
constexpr const char* kCentre = nullptr;

const Format kFormats[] = {
    {"D6", kEuro1},        {"D8:E10", kWhole},   {"D12:D14", kWhole},  {"D16:D17", kWhole},
    {"D8:D10", kCentre},   {"E8:E10", kCentre},  {"D12:D13", kCentre}, {"D16:D17", kCentre},
    {"I5", kOneDecimal},   {"I9", kEuro1},       {"I6", kWhole},       {"I13", kWhole},
    {"I4:I9", kCentre},    {"I11:I13", kCentre}, {"M6", kEuro1},       {"M8:M10", kWhole},
    {"M12:M13", kWhole},   {"M15:N17", kWhole},  {"M19:N22", kWhole},  {"M24:M28", kWhole},
    {"M6", kCentre},       {"M8:M10", kCentre},  {"M12:M13", kCentre}, {"M14:N17", kCentre},
    {"M18:N22", kCentre},  {"M24:M28", kCentre}, {"R5:R7", kWhole},    {"R8", kEuro0},
    {"R9", kWhole},        {"R5:R9", kCentre},   {"R13:R20", kWhole},  {"R22:S24", kWhole},
    {"R26:R27", kWhole},   {"R29:R31", kWhole},  {"R33:R34", kWhole},  {"R35", kTwoDecimals},
    {"R36", kTwoDecimals}, {"R37", kWhole},      {"R13:S39", kCentre}, {"D30:D35", kEuro3},
    {"D30:D35", kCentre},
};

// The formulas as the program has always written them: Italian function names, commas
// between arguments. The workbook layer stores their invariant form in the file.
constexpr CellText kFormulas[] = {
    {"D30", "=SE(D14=0,0,D6/D14)"}, {"D31", "=SE(I13=0,0,((E8/1000)*(E9/1000)*I9*I13)/D14)"},
    {"D32", "=SE(M28=0,0,M6/M28)"}, {"D33", "=SE(R9=0,0,R8/R9)"},
    {"D35", "=SOMMA(D30:D33)"},     {"M27", "=(R13/1000*D14*M17)+(D12*M17)+M12"},
};

// A record field goes to its cell with its own type: text, whole number or floating point.
void Put(Worksheet& s, const char* cell, const std::string& v) {
    s.Range(cell).Value(v);
}
void Put(Worksheet& s, const char* cell, std::int32_t v) {
    s.Range(cell).Value(v);
}
void Put(Worksheet& s, const char* cell, double v) {
    s.Range(cell).Value(v);
}

void ShowError(ui::Application& app, const std::string& text) {
    app.MessageDlg(ui::DialogKind::Error, text, {ui::DialogButton::OK});
}

} // namespace

std::string WithWorkbookExtension(const std::string& fileName) {
    const auto slash = fileName.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (base.empty() || base.find('.') != std::string::npos)
        return fileName;
    return fileName + ".xlsx";
}

// ---- the eight steps ----------------------------------------------------------------------

void WriteLabels(Worksheet sheet) {
    for (const CellText& l : kLabels)
        sheet.Range(l.cell).Value(l.text);
}

void SetFonts(Worksheet sheet) {
    for (const StyledCell& c : kFonts) {
        auto range = sheet.Range(c.cell);
        auto font = range.Font();
        font.Name("Arial");
        font.Size(c.style->size);
        font.Bold(c.style->bold);
        font.Color(c.style->color);
        range.HorizontalAlignment(c.style->alignment);
    }
}

void SetFills(Worksheet sheet) {
    for (const Fill& f : kFills)
        sheet.Range(f.range).Interior().ColorIndex(f.colorIndex);
}

void SetColumnWidths(Worksheet sheet) {
    const auto columns = sheet.Columns();
    int column = 1;
    for (int width : kColumnWidths)
        columns.Columns(column++).ColumnWidth(width);
}

void DrawBorders(Worksheet sheet) {
    for (const char* address : kBorderedRanges) {
        auto range = sheet.Range(address);
        const auto borders = range.Borders();
        for (int line : kBorderLines)
            borders.Item(line).Weight(spreadsheet::xlThin);
        range.BorderAround(spreadsheet::xlContinuous, spreadsheet::xlThin, kFillBlack);
    }
}

void SetNumberFormats(Worksheet sheet) {
    for (const Format& f : kFormats) {
        auto range = sheet.Range(f.range);
        if (f.numberFormat)
            range.NumberFormat(f.numberFormat);
        else
            range.HorizontalAlignment(spreadsheet::xlCenter);
    }
}

void WriteValues(Worksheet s, const ReportSources& sources) {
    for (const data::RecordField& f : data::RecordFields(sources.records)) {
        // The separators show only when they are considered now, whatever the record holds.
        if (f.record == "TExcelTramezzi" && !sources.tramezziConsiderati)
            continue;
        std::visit([&](const auto& v) { Put(s, f.cell, v); }, f.value);
    }
    if (!sources.tramezziConsiderati)
        Put(s, "I4", std::string("No"));
}

void WriteFormulas(Worksheet sheet) {
    for (const CellText& f : kFormulas)
        sheet.Range(f.cell, f.cell).Formula(f.text);
    sheet.Calculate();
}

void RunStep(int k, Worksheet sheet, const ReportSources& sources) {
    switch (k) {
    case 1:
        WriteLabels(sheet);
        break;
    case 2:
        SetFonts(sheet);
        break;
    case 3:
        SetFills(sheet);
        break;
    case 4:
        SetColumnWidths(sheet);
        break;
    case 5:
        DrawBorders(sheet);
        break;
    case 6:
        SetNumberFormats(sheet);
        break;
    case 7:
        WriteValues(sheet, sources);
        break;
    case 8:
        WriteFormulas(sheet);
        break;
    default:
        break;
    }
}

// ---- the export ---------------------------------------------------------------------------

ExcelExport::ExcelExport(ui::Application& app, const data::AnalysisState& records,
                         TProgress& progress)
    : Factory(spreadsheet::DefaultApplicationFactory(
          [&app](const std::string& path) { app.GetHost().OpenUrl(path); })),
      app_(app), records_(records), progress_(progress) {}

// The drawings beside the summary, unless the user stopped the export: the summary sheet
// holds what was built, and nothing more is added.
void ExcelExport::AddDrawingsSheet(const SummaryInfo& info) {
    if (!Pictures || progress_.ProcessoInterrotto)
        return;
    spreadsheet::Workbook book = ExcelApp->Workbooks(1);
    spreadsheet::Worksheet sheet = book.Worksheets().Add();
    sheet.Name(kNomeFoglioDisegni);
    ExcelApp->ActiveWindow().DisplayGridlines(false);
    WriteDrawingsSheet(sheet, SummaryDrawings(records_.Disegni), Pictures);
    SetUpDrawingsPage(sheet, info);
    // The workbook opens on the summary.
    book.Worksheets(kNomeFoglio).Activate();
}

// The PDF from the sheet as built (all of it, or what a stop left), with the drawings unless
// stopped. The sheet was only its source: it goes with its application whatever happens.
void ExcelExport::SavePdf(const std::string& NomeFile, const SummaryInfo& info) {
    bool saved = false;
    std::string reason;
    try {
        if (!Pdf)
            throw Error("questa versione del programma non scrive documenti PDF.");
        SummaryDocument document;
        document.info = info;
        document.title = kNomeFoglio;
        {
            // The document is Italian, its figures too ("€ 2,525", "1.200"), whatever the
            // desktop's locale: the same analysis gives the same file everywhere.
            const text::ScopedRegional italian(text::RegionalSettings::Italian());
            document.blocks = ReadSummaryBlocks(ExcelApp->Workbooks(1).WorkSheets(kNomeFoglio));
        }
        if (!progress_.ProcessoInterrotto)
            document.drawings = SummaryDrawings(records_.Disegni);
        Pdf(NomeFile, document);
        saved = true;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    ExcelApp->WorkBooks(1).Close();
    ExcelApp->Quit();
    if (!saved) {
        app_.MessageDlg(ui::DialogKind::Error, "Impossibile salvare il Documento PDF.\r" + reason,
                        {ui::DialogButton::OK});
        return;
    }
    if (app_.MessageDlg(ui::DialogKind::Confirmation,
                        "I dati Riepilogativi sono stati\rsalvati nel Documento PDF.\r"
                        "Desideri aprire il File?",
                        {ui::DialogButton::Yes, ui::DialogButton::No}) == ui::DialogButton::Yes)
        app_.GetHost().OpenUrl(NomeFile);
}

// The main window's separators choice, read at export time ("Si" is item 1).
bool ExcelExport::TramezziConsiderati() const {
    const ui::Form* main = app_.MainForm();
    const auto* choice =
        main ? dynamic_cast<const ui::RadioGroup*>(main->FindControl("rgTramezzi")) : nullptr;
    return choice && choice->ItemIndex() == 1;
}

void ExcelExport::EsportaExcel(const std::string& NomeFile) {
    // 1. The application; the previous one stays ours until a new one is running.
    try {
        ExcelApp = spreadsheet::CreateApplication(Factory);
    } catch (const spreadsheet::ApplicationUnavailable&) {
        ShowError(app_, "EXCEL non è presente sul Computer.\rImpossibile esportare i dati!");
        return;
    }

    // 2. One workbook with the one sheet. The closing calls after a failure are not
    // guarded: whatever they raise is reported like any other error.
    try {
        ExcelApp->Workbooks().Add(spreadsheet::xlWBATWorksheet);
        ExcelApp->Workbooks(1).WorkSheets(1).Name(kNomeFoglio);
    } catch (const std::exception&) {
        ShowError(app_, "Errore nella gestione di EXCEL.\rImpossibile inizializzare la Sessione!");
        ExcelApp->WorkBooks(1).Close();
        ExcelApp->Quit();
        return;
    }

    // 3.-5. The eight steps under the progress window, each skipped once a stop is confirmed.
    const bool pdf = IsPdfName(NomeFile);
    NumeroPassi = static_cast<int>(kStepCaptions.size());
    progress_.Avvia(pdf ? "CREAZIONE REPORT in PDF" : "CREAZIONE REPORT in EXCEL", NumeroPassi);
    const ReportSources sources{records_, TramezziConsiderati()};
    try {
        for (int k = 1; k <= NumeroPassi; ++k) {
            if (progress_.ProcessoInterrotto)
                continue;
            RunStep(k, ExcelApp->Workbooks(1).WorkSheets(kNomeFoglio), sources);
            progress_.Avanza(1);
            progress_.lvAvanzamento.SetChecked(k - 1, true);
        }
    } catch (...) {
        // The user gets the main window back before reading what went wrong; the half-built
        // workbook was never saved and goes with its application.
        progress_.Chiudi();
        ExcelApp->Quit();
        throw;
    }
    progress_.Chiudi();

    // 6. What the sheet looks like on screen and on paper.
    ExcelApp->ActiveWindow().DisplayGridlines(false);
    ExcelApp->ActiveSheet().PageSetup().Zoom(80);
    // Printed, the summary is one landscape page that says which piece and container it is
    // about; the file's properties say the same.
    const SummaryInfo info = MakeSummaryInfo(records_, Now(), UserName ? UserName() : "");
    SetUpSummaryPage(ExcelApp->Workbooks(1).WorkSheets(kNomeFoglio), info);
    SetDocumentProperties(ExcelApp->Workbooks(1), info);
    if (pdf) {
        SavePdf(NomeFile, info);
        return;
    }
    AddDrawingsSheet(info);

    // 7. Save; a failure is reported with its reason, and the user still decides what becomes
    // of the sheet.
    bool saved = true;
    try {
        ExcelApp->WorkBooks(1).SaveAs(NomeFile);
    } catch (const std::exception& e) {
        saved = false;
        ShowError(
            app_,
            "Impossibile salvare il File di EXCEL.\rErrore di scrittura o di inizializzazione!"
            "\r" +
                std::string(e.what()));
    }

    // 8. Open it, or close it. After a failed save there is no file to open: Yes shows the
    // sheet as it stands, unsaved, and the question says so.
    const char* question =
        saved ? "I dati Riepilogativi sono stati\rsalvati sul Foglio di EXCEL.\r"
                "Desideri aprire il File?"
              : "I dati Riepilogativi non sono stati\rsalvati sul Foglio di EXCEL.\r"
                "Desideri vedere il Foglio non salvato?";
    if (app_.MessageDlg(ui::DialogKind::Confirmation, question,
                        {ui::DialogButton::Yes, ui::DialogButton::No}) == ui::DialogButton::Yes) {
        ExcelApp->Visible(true);
    } else if (ExcelApp) {
        ExcelApp->WorkBooks(1).Close();
        ExcelApp->Quit();
    }
}

} // namespace velcaro::report
