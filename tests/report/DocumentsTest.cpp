// The summary's documents painted with Qt, read back by independent readers: the workbook's
// sheet "Disegni" (openpyxl and the file's own parts) beside an unchanged "Riepilogo Imballo",
// and the PDF summary (poppler's pdftotext and pdfinfo) with every label, figure and drawing.
#include "ExportFixture.h"
#include "ReadBack.h"
#include "SheetLabels.h"

#include "report/QtDocuments.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace velcaro::report::testing {
namespace {

// Solution 4 of the piece 300 x 400 x 200 in the case 1150 x 750 x 500, filled: 3 x 3 pieces
// and 2 turned ones in the strip along A, one layer.
drawings::DatiContenitore Riga4() {
    drawings::DatiContenitore d;
    d.riga = {4, 1150, 750, 500, 300, 200, 400, 0, 0, 0, 3, 3, 1, true};
    d.esterne = drawings::EsterneContenitore{1200, 800, 560};
    return d;
}

bool PopplerAvailable() {
    return std::system("pdftotext -v > /dev/null 2>&1") == 0;
}

std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
}

// The PDF's text (of one page, or all) with every run of blanks and line ends made one blank.
std::string PdfText(const fs::path& pdf, int page = 0) {
    const std::string pages =
        page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    const std::string raw = Run("pdftotext -enc UTF-8" + pages + " '" + pdf.string() + "' -");
    std::string text;
    for (char c : raw) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
        if (!blank)
            text += c;
        else if (text.empty() || text.back() != ' ')
            text += ' ';
    }
    return text;
}

int PdfPages(const fs::path& pdf) {
    const std::string info = Run("pdfinfo '" + pdf.string() + "'");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// What FilledRecords() shows on the sheet under Italian settings: texts, whole numbers with
// the point for thousands, euros, the formulas' results; zeros in a "#.###" cell show nothing.
const char* const kShownFigures[] = {
    "CASSA di LEGNO",
    "Cassa 1200x800",
    "€ 50,5",
    "800",
    "1.200",
    "600",
    "760",
    "1.160",
    "560",
    "25",
    "400",
    "20",
    "Si",
    "4,0",
    "450",
    "ONDA B",
    "Cartone onda B 4 mm",
    "€ 0,9",
    "No",
    "3",
    "PALLET LEGNO",
    "EUR 1200x800",
    "€ 12,0",
    "144",
    "1.500",
    "13.600",
    "2.450",
    "33",
    "1.344",
    "109",
    "40",
    "Semirimorchio telonato 13,6 m",
    "2.700",
    "€ 1.200",
    "1.320",
    "850",
    "180",
    "260",
    "120",
    "5",
    "60",
    "80",
    "10",
    "19,38",
    "17,25",
    "42",
    "€ 2,525",
    "€ 0,112",
    "€ 0,300",
    "€ 0,909",
    "€ 3,846",
};

class Documents : public ::testing::Test, public ExportFixture {
protected:
    void SetUp() override {
        InstallQtDocuments(exporter);
        records.Disegni.contenitore = Riga4();
    }

    // Exports to a new file answering No to the closing question.
    fs::path Export(const std::string& name) {
        host.QueueAnswer(ui::DialogButton::No);
        const fs::path file = folder.path() / name;
        exporter.EsportaExcel(file.string());
        EXPECT_TRUE(fs::exists(file)) << DialogTexts();
        return file;
    }

    Facts ExportWorkbook(const std::string& name) {
        if (!ReaderAvailable())
            return {};
        return ReadBack(Export(name));
    }

    TempFolder folder;
};

TEST_F(Documents, WorkbookKeepsItsSummarySheetAndAddsTheDrawingsBesideTheirTitles) {
    if (!ReaderAvailable())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    ConsiderSeparators(true);
    const Facts with = ExportWorkbook("con.xlsx");
    exporter.Pictures = nullptr;
    const Facts without = ExportWorkbook("senza.xlsx");

    // "Riepilogo Imballo" is the same fact for fact, and the workbook opens on it.
    const std::string summary = "Riepilogo Imballo!";
    Facts a, b;
    for (const auto& [k, v] : with)
        if (k.rfind(summary, 0) == 0)
            a[k] = v;
    for (const auto& [k, v] : without)
        if (k.rfind(summary, 0) == 0)
            b[k] = v;
    EXPECT_GT(a.size(), 300u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Fact(without, "sheets"), "Riepilogo Imballo");
    EXPECT_EQ(Fact(with, "sheets"), "Riepilogo Imballo,Disegni");
    EXPECT_EQ(Fact(with, "active"), "Riepilogo Imballo");

    // Each drawing: its title in B, its caption under it, its picture beside it (drawn at twice
    // the size it shows: 560 x 340 points).
    struct Row {
        const char* title;
        const char* picture;
        const char* caption;
    };
    const Row rows[] = {
        {"B4", "D4", "Pianta del contenitore (1 strato)"},
        {"B23", "D23", "Vista lungo A"},
        {"B42", "D42", "Vista lungo B"},
    };
    EXPECT_EQ(Fact(with, "Disegni!pictures"), "3");
    for (const Row& r : rows) {
        EXPECT_EQ(Fact(with, std::string("Disegni!") + r.title + ".value"),
                  std::string("s:") + r.caption);
        EXPECT_EQ(Fact(with, std::string("Disegni!picture.") + r.picture),
                  std::string("png|1120x680|") + r.caption);
    }
    EXPECT_EQ(Fact(with, "Disegni!B5.value"), "s:Q.tà [A] 3 × Q.tà [B] 3 = 9 pezzi per strato");
    EXPECT_EQ(Fact(with, "Disegni!gridlines"), "False");
}

// What the sheet "Disegni" holds for what was imported.
TEST_F(Documents, DrawingsSheetFollowsWhatWasImported) {
    if (!ReaderAvailable())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    struct Case {
        const char* name;
        std::optional<drawings::DatiContenitore> contenitore;
        bool stowed;
        const char* pictures;
        const char* lastTitleCell;
        const char* lastTitle;
    };
    // 4 containers 400 x 600 on a pallet 800 x 1200 loaded to 1050 mm, 33 pallets on the floor
    // of a 13600 x 2450 x 2700 vehicle, two high.
    drawings::DatiPallet pallet;
    pallet.piano = *drawings::DaDislocazione(400, 600, 800, 1200, 1200, 800);
    pallet.altezzaPallet = 150;
    pallet.altezzaContenitore = 300;
    pallet.altezzaCarico = 1050;
    pallet.altezzaMezzo = 2700;
    drawings::DatiMezzo mezzo;
    mezzo.piano = *drawings::DaDislocazione(800, 1200, 2450, 13600, 13600, 2450);
    mezzo.altezzaMezzo = 2700;
    mezzo.altezzaUnita = 1050;
    mezzo.impilati = 2;
    mezzo.pallet = true;
    mezzo.altezzaPallet = 150;
    mezzo.altezzaContenitore = 300;
    mezzo.stratiPallet = 3;
    drawings::DatiContenitore conUltimi = Riga4();
    conUltimi.riga.ContenitoreH = 700;
    conUltimi.ultimiStrati = drawings::UltimiStratiDisegno{
        {1, 1150, 750, 700, 400, 300, 200, 0, 0, 0, 2, 2, 3, false}, 1};
    const Case cases[] = {
        {"TopLayersAddTheirPlan", conUltimi, false, "4", "B61", "s:Pianta degli ultimi strati"},
        {"StowedAddsPalletAndVehicle", Riga4(), true, "7", "B118",
         "s:Mezzo: vista lungo la lunghezza"},
        {"NothingImportedSaysSo", std::nullopt, false, "(none)", "B4",
         "s:Nessuna soluzione importata: non c'è nulla da disegnare."},
    };
    for (const Case& c : cases) {
        records.Disegni.contenitore = c.contenitore;
        records.Disegni.pallet = c.stowed ? std::optional(pallet) : std::nullopt;
        records.Disegni.mezzo = c.stowed ? std::optional(mezzo) : std::nullopt;
        const Facts f = ExportWorkbook(std::string(c.name) + ".xlsx");
        EXPECT_EQ(Fact(f, "Disegni!pictures"), c.pictures) << c.name;
        EXPECT_EQ(Fact(f, std::string("Disegni!") + c.lastTitleCell + ".value"), c.lastTitle)
            << c.name;
    }
}

TEST_F(Documents, AStoppedExportAddsNoDrawings) {
    if (!ReaderAvailable())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    ClickStopAfter(host, progress, 3, ui::DialogButton::Yes);
    const Facts f = ExportWorkbook("fermato.xlsx");
    EXPECT_EQ(Fact(f, "sheets"), "Riepilogo Imballo");
}

TEST_F(Documents, PdfHoldsEveryLabelEveryFigureAndTheDrawings) {
    if (!PopplerAvailable())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps.sh)";
    ConsiderSeparators(true);
    drawings::DatiMezzo mezzo;
    mezzo.piano = *drawings::DaDislocazione(400, 600, 2450, 13600, 13600, 2450);
    mezzo.altezzaMezzo = 2700;
    mezzo.altezzaUnita = 300;
    mezzo.impilati = 9;
    records.Disegni.mezzo = mezzo;
    const fs::path pdf = Export("riepilogo.pdf");
    EXPECT_EQ(
        DialogTexts(),
        "I dati Riepilogativi sono stati\rsalvati nel Documento PDF.\rDesideri aprire il File?");
    EXPECT_FALSE(progress.Visible());
    EXPECT_EQ(progress.Panel2.Text(), "CREAZIONE REPORT in PDF");
    const std::string text = PdfText(pdf);
    for (const auto& [cell, label] : kFixedLabels)
        EXPECT_NE(text.find(label), std::string::npos) << cell << " \"" << label << "\" missing";
    for (const char* figure : kShownFigures)
        EXPECT_NE(text.find(std::string(" ") + figure + " "), std::string::npos)
            << "\"" << figure << "\" missing";
    for (const char* drawing :
         {"Pianta del contenitore (1 strato)", "Vista lungo A", "Vista lungo B",
          "Q.tà [A] 3 × Q.tà [B] 3 = 9 pezzi per strato", "1150", "Pianta del mezzo",
          "22 × 6 = 132 per piano × 9 impilati = 1188", "Mezzo: vista lungo la lunghezza"})
        EXPECT_NE(text.find(drawing), std::string::npos) << "\"" << drawing << "\" missing";
    // The summary on one page, as printed, then one page per drawing.
    EXPECT_EQ(PdfPages(pdf), 6);
    EXPECT_TRUE(host.OpenedUrls().empty());
}

// The PDF is laid out as the workbook prints: A4 landscape pages with the workbook's header
// and footer, and the document's properties in its metadata.
TEST_F(Documents, PdfPagesAndMetadataMatchThePrintedWorkbook) {
    ASSERT_TRUE(PopplerAvailable()) << "poppler-utils is not installed (scripts/install-deps.sh)";
    exporter.Now = [] { return std::time_t{1772712000}; }; // 5 March 2026, 12:00 UTC
    exporter.UserName = [] { return std::string("Anna Rossi"); };
    const fs::path pdf = Export("riepilogo.pdf");
    const std::string program = std::string("Velcaro ") + VELCARO_VERSION;
    const std::string info = testing::Run("pdfinfo '" + pdf.string() + "'");
    for (const std::string& line : std::vector<std::string>{
             "Title:           Riepilogo Imballo\n", "Creator:         " + program + "\n",
             "Pages:           4\n", "Page size:       842 x 595 pts (A4)\n"})
        EXPECT_NE(info.find(line), std::string::npos) << line << "in\n" << info;
    const std::string meta = testing::Run("pdfinfo -meta '" + pdf.string() + "'");
    for (const std::string& fragment :
         {std::string("<rdf:li xml:lang=\"x-default\">Riepilogo Imballo</rdf:li>"),
          std::string("<rdf:li xml:lang=\"x-default\">Imballo del pezzo 180 × 260 × 120 mm, "
                      "850 g, nel contenitore CL1208 (Cassa 1200x800)</rdf:li>"),
          std::string("<dc:creator><rdf:Seq><rdf:li>Anna Rossi</rdf:li></rdf:Seq></dc:creator>"),
          std::string("<pdf:Keywords>imballo, riepilogo, CL1208, CASSA di LEGNO</pdf:Keywords>"),
          "<xmp:CreatorTool>" + program + "</xmp:CreatorTool>"})
        EXPECT_NE(meta.find(fragment), std::string::npos) << fragment << " in\n" << meta;
    // Every page: the piece and container, the title and the date above, the program and the
    // page below.
    const std::string first = PdfText(pdf, 1);
    for (const std::string& shown :
         {std::string("Pezzo 180 × 260 × 120 mm, 850 g - Contenitore CL1208"),
          std::string("Riepilogo Imballo"), std::string("05/03/2026"), program,
          std::string("Pagina 1 di 4")})
        EXPECT_NE(first.find(shown), std::string::npos) << shown << " in\n" << first;
    const std::string last = PdfText(pdf, 4);
    for (const std::string& shown : {std::string("Riepilogo Imballo - Disegni"),
                                     std::string("Pagina 4 di 4"), std::string("Vista lungo B")})
        EXPECT_NE(last.find(shown), std::string::npos) << shown << " in\n" << last;
}

// The sheet "Disegni" prints on one page with the summary's header and footer.
TEST_F(Documents, DrawingsSheetPrintsOnOnePage) {
    ASSERT_TRUE(ReaderAvailable()) << "python3-openpyxl is not installed";
    exporter.Now = [] { return std::time_t{1772712000}; };
    const Facts f = ExportWorkbook("disegni.xlsx");
    const std::pair<std::string, std::string> expected[] = {
        {"Disegni!orientation", "portrait"},
        {"Disegni!paper", "9"},
        {"Disegni!fit_to_page", "True"},
        {"Disegni!fit", "1 x 1"},
        {"Disegni!header.left", "Pezzo 180 × 260 × 120 mm, 850 g - Contenitore CL1208"},
        {"Disegni!header.center", "Riepilogo Imballo - Disegni"},
        {"Disegni!header.right", "05/03/2026"},
        {"Disegni!footer.center", "Pagina &P di &N"},
        {"Riepilogo Imballo!orientation", "landscape"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Fact(f, key), value) << key;
}

// The workbook printed by a spreadsheet program as it stands: LibreOffice Calc (Debian's
// libreoffice-calc-nogui, headless) converts it to PDF; the summary is one landscape A4 page
// holding every block, the drawings a second one.
TEST_F(Documents, SpreadsheetProgramPrintsTheSummaryOnOnePage) {
    if (std::system("command -v soffice > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice Calc is not installed: scripts/install-deps.sh installs "
                        "libreoffice-calc-nogui where it can";
    ASSERT_TRUE(PopplerAvailable()) << "poppler-utils is not installed (scripts/install-deps.sh)";
    exporter.Now = [] { return std::time_t{1772712000}; }; // 5 March 2026, 12:00 UTC
    ExportWorkbook("stampa.xlsx");
    const fs::path xlsx = folder.path() / "stampa.xlsx";
    // A profile of its own: no other LibreOffice running or configured can get in the way.
    const std::string profile = "file://" + (folder.path() / "profilo").string();
    testing::Run("timeout 180 soffice -env:UserInstallation=" + profile +
                 " --headless --convert-to pdf --outdir '" + folder.path().string() + "' '" +
                 xlsx.string() + "' > /dev/null 2>&1");
    const fs::path pdf = folder.path() / "stampa.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << "soffice wrote no PDF";
    EXPECT_EQ(PdfPages(pdf), 2);
    const std::string page1 = testing::Run("pdfinfo -f 1 -l 1 '" + pdf.string() + "'");
    // "Page    1 size:  841.89 x 595.304 pts (A4)": landscape A4, to LibreOffice's rounding.
    const auto size = page1.find("size:");
    ASSERT_NE(size, std::string::npos) << page1;
    // from_chars: this process runs under the locale of its environment (Qt sets it).
    double width = 0, height = 0;
    const char* at = page1.c_str() + page1.find_first_not_of(' ', size + 5);
    const char* end = page1.c_str() + page1.size();
    const auto w = std::from_chars(at, end, width);
    ASSERT_EQ(w.ec, std::errc()) << page1;
    ASSERT_EQ(std::string_view(w.ptr, 3), " x ") << page1;
    ASSERT_EQ(std::from_chars(w.ptr + 3, end, height).ec, std::errc()) << page1;
    EXPECT_NEAR(width, 841.89, 0.5);
    EXPECT_NEAR(height, 595.28, 0.5);
    const std::string summary = PdfText(pdf, 1);
    for (const std::string& shown :
         {std::string("CONTENITORE"), std::string("TRAMEZZI"), std::string("PALLET"),
          std::string("MEZZO di TRASPORTO"), std::string("COMPONENTE"), std::string("COSTI"),
          std::string("Peso Lordo [Kg]"), std::string("N° PEZZI / PALLET"),
          std::string("Pezzo 180 × 260 × 120 mm, 850 g - Contenitore CL1208"),
          std::string("05/03/2026"), std::string("Pagina 1 di")})
        EXPECT_NE(summary.find(shown), std::string::npos) << shown << " in\n" << summary;
    EXPECT_NE(PdfText(pdf, 2).find("DISEGNI"), std::string::npos);
}

TEST_F(Documents, PdfStoppedAfterTheLabelsHoldsTheLabelsAlone) {
    if (!PopplerAvailable())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps.sh)";
    ClickStopAfter(host, progress, 1, ui::DialogButton::Yes);
    host.QueueAnswer(ui::DialogButton::Yes); // open it
    const fs::path pdf = folder.path() / "fermato.pdf";
    exporter.EsportaExcel(pdf.string());
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("N° di Pezzi in Contenitore"), std::string::npos);
    EXPECT_EQ(text.find("€ 50,5"), std::string::npos);
    EXPECT_EQ(text.find("Vista lungo A"), std::string::npos);
    EXPECT_EQ(PdfPages(pdf), 1);
    ASSERT_EQ(host.OpenedUrls().size(), 1u);
    EXPECT_EQ(host.OpenedUrls().front(), pdf.string());
}

// A PDF that cannot be written: the reason, no question about opening it, the main window
// usable again, and a file of the same name left as it was.
TEST_F(Documents, PdfThatCannotBeWrittenSaysWhy) {
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
    };
    const fs::path folderAsName = folder.path() / "cartella.pdf";
    fs::create_directory(folderAsName);
    const Case cases[] = {
        {"MissingFolder", (folder.path() / "manca" / "r.pdf").string(), "non esiste"},
        {"FolderOfThatName", folderAsName.string(), "esiste già una cartella con questo nome"},
    };
    for (const Case& c : cases) {
        host.Dialogs().clear();
        exporter.EsportaExcel(c.file);
        ASSERT_EQ(host.Dialogs().size(), 1u) << c.name << ": " << DialogTexts();
        const auto& d = host.Dialogs().front();
        EXPECT_EQ(d.kind, ui::DialogKind::Error) << c.name;
        EXPECT_EQ(d.text.rfind("Impossibile salvare il Documento PDF.\rIl file \"" + c.file +
                                   "\" non è stato scritto: ",
                               0),
                  0u)
            << c.name << ": " << d.text;
        EXPECT_NE(d.text.find(c.reason), std::string::npos) << c.name << ": " << d.text;
        EXPECT_EQ(progress.DisabledWindow(), nullptr) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(folderAsName));
}

TEST(DocumentNames, PdfIsAskedByTheNamesEnding) {
    const std::pair<const char*, bool> cases[] = {
        {"riepilogo.pdf", true},       {"RIEPILOGO.PDF", true}, {"/a/b.Pdf", true},
        {"riepilogo.xlsx", false},     {"riepilogo", false},    {"pdf", false},
        {"riepilogo.pdf.xlsx", false},
    };
    for (const auto& [name, pdf] : cases)
        EXPECT_EQ(IsPdfName(name), pdf) << name;
}

} // namespace
} // namespace velcaro::report::testing
