#pragma once
// The five records that collect, step by step, the figures of the summary sheet
// "Riepilogo Imballo". Each step the user confirms overwrites only its own fields; the
// export reads them as they stand. They start empty and are never saved.
#include "drawings/Container.h"
#include "drawings/Stowage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velcaro::data {

// Each record's fields are listed once, below: type, name, and the cell of the summary sheet
// that shows the figure. The records, their reading by name and the export's writing of the
// values are all made from these lists, so a field added here reaches all three.
#define VELCARO_RECORD_MEMBER(type, name, cell) type name{};

#define VELCARO_EXCEL_CONTENITORE(F)            \
    F(std::string, Famiglia, "B4")              \
    F(std::string, Contenitore, "B5")           \
    F(double, Costo, "D6")                      \
    F(std::int32_t, LarghezzaEsterna, "D8")     \
    F(std::int32_t, LunghezzaEsterna, "D9")     \
    F(std::int32_t, AltezzaEsterna, "D10")      \
    F(std::int32_t, LarghezzaUtile, "E8")       \
    F(std::int32_t, LunghezzaUtile, "E9")       \
    F(std::int32_t, AltezzaUtile, "E10")        \
    F(std::int32_t, Tara, "D12")                \
    F(std::int32_t, PortataMax, "D13")          \
    F(std::int32_t, PezziContenitore, "D14")    \
    F(std::int32_t, ContenitoriImpilati, "D16") \
    F(std::int32_t, ContenitoriStivati, "D17")

struct TExcelContenitore {
    VELCARO_EXCEL_CONTENITORE(VELCARO_RECORD_MEMBER)
    // Not a cell of the sheet: the printed pages name the container by its code.
    std::string Codice;
};

#define VELCARO_EXCEL_TRAMEZZI(F)     \
    F(std::string, Considerare, "I4") \
    F(std::int32_t, Spessore, "I5")   \
    F(std::int32_t, Grammatura, "I6") \
    F(std::string, Famiglia, "G7")    \
    F(std::string, Tipo, "G8")        \
    F(double, Costo, "I9")            \
    F(std::string, Fondo, "I11")      \
    F(std::string, Testa, "I12")      \
    F(std::int32_t, NumeroTramezzi, "I13")

struct TExcelTramezzi {
    VELCARO_EXCEL_TRAMEZZI(VELCARO_RECORD_MEMBER)
};

#define VELCARO_EXCEL_PALLET(F)                   \
    F(std::string, Famiglia, "K4")                \
    F(std::string, Pallet, "K5")                  \
    F(double, Costo, "M6")                        \
    F(std::int32_t, Larghezza, "M8")              \
    F(std::int32_t, Lunghezza, "M9")              \
    F(std::int32_t, Altezza, "M10")               \
    F(std::int32_t, Tara, "M12")                  \
    F(std::int32_t, PortataMax, "M13")            \
    F(std::int32_t, ImballoPallet1Imballo, "M15") \
    F(std::int32_t, ImballoPallet1Pallet, "N15")  \
    F(std::int32_t, ImballoPallet2Imballo, "M16") \
    F(std::int32_t, ImballoPallet2Pallet, "N16")  \
    F(std::int32_t, ColliPallet, "M17")           \
    F(std::int32_t, PalletMezzo1Pallet, "M19")    \
    F(std::int32_t, PalletMezzo1Mezzo, "N19")     \
    F(std::int32_t, PalletMezzo2Pallet, "M20")    \
    F(std::int32_t, PalletMezzo2Mezzo, "N20")     \
    F(std::int32_t, PalletImpilati, "M21")        \
    F(std::int32_t, PalletStiva, "M22")           \
    F(std::int32_t, ColliPiano, "M24")            \
    F(std::int32_t, NumeroPiani, "M25")           \
    F(std::int32_t, AltezzaPallet, "M26")         \
    F(std::int32_t, PezziPallet, "M28")

struct TExcelPallet {
    VELCARO_EXCEL_PALLET(VELCARO_RECORD_MEMBER)
};

#define VELCARO_EXCEL_MEZZO(F)            \
    F(std::string, Descrizione, "P4")     \
    F(std::int32_t, Larghezza, "R5")      \
    F(std::int32_t, Lunghezza, "R6")      \
    F(std::int32_t, Altezza, "R7")        \
    F(std::int32_t, CostoTrasporto, "R8") \
    F(std::int32_t, TotalePezzi, "R9")

struct TExcelMezzo {
    VELCARO_EXCEL_MEZZO(VELCARO_RECORD_MEMBER)
};

#define VELCARO_EXCEL_COMPONENTE(F)               \
    F(std::int32_t, Peso, "R13")                  \
    F(std::int32_t, Larghezza, "R14")             \
    F(std::int32_t, Lunghezza, "R15")             \
    F(std::int32_t, Altezza, "R16")               \
    F(std::int32_t, CompenetraLarghezza, "R18")   \
    F(std::int32_t, CompenetraLunghezza, "R19")   \
    F(std::int32_t, CompenetraAltezza, "R20")     \
    F(std::int32_t, PezzoA, "R22")                \
    F(std::int32_t, ContenitoreA, "S22")          \
    F(std::int32_t, PezzoB, "R23")                \
    F(std::int32_t, ContenitoreB, "S23")          \
    F(std::int32_t, PezzoH, "R24")                \
    F(std::int32_t, ContenitoreH, "S24")          \
    F(std::int32_t, PezziPianta, "R26")           \
    F(std::int32_t, PezziUltimoStrato, "R27")     \
    F(std::int32_t, SpazioLiberoLarghezza, "R29") \
    F(std::int32_t, SpazioLiberoLunghezza, "R30") \
    F(std::int32_t, SpazioLiberoAltezza, "R31")   \
    F(std::int32_t, PezziStrato, "R33")           \
    F(std::int32_t, NumeroStrati, "R34")          \
    F(double, CaricoDistribuito, "R35")           \
    F(double, PesoNetto, "R36")                   \
    F(std::int32_t, PesoLordo, "R37")

struct TExcelComponente {
    VELCARO_EXCEL_COMPONENTE(VELCARO_RECORD_MEMBER)
};

// What the summary draws beside its figures, written by the same confirmations that write
// the records: the container of the imported solution (the quantity window's import), and
// the loaded pallet and vehicle once stowed. Empty until then; like the records, never saved.
struct DisegniRiepilogo {
    std::optional<drawings::DatiContenitore> contenitore;
    std::optional<drawings::DatiPallet> pallet;
    std::optional<drawings::DatiMezzo> mezzo;
};

// The state of one run of the program that outlives any one window: the report records,
// the drawings that go with them and the flag that says a calculation has been completed.
// One instance, owned by the application object and handed to the windows that read or
// write it.
struct AnalysisState {
    TExcelContenitore ExcelContenitore;
    TExcelTramezzi ExcelTramezzi;
    TExcelPallet ExcelPallet;
    TExcelMezzo ExcelMezzo;
    TExcelComponente ExcelComponente;
    DisegniRiepilogo Disegni;
    bool CalcoloEffettuato = false;
};

} // namespace velcaro::data

#include <optional>
#include <variant>
#include <vector>

namespace velcaro::data {

// A report field read by name, with its own type: the export hands strings as text,
// integers as whole numbers and doubles as floating point; the scenario runner checks them.
using RecordValue = std::variant<std::string, std::int32_t, double>;

struct RecordField {
    std::string record; // "TExcelPallet"
    std::string field;  // "PezziPallet"
    RecordValue value;
    const char* cell = ""; // where the summary sheet shows it: "M28"
};

// Every field of the five records, records and fields in their declared order.
std::vector<RecordField> RecordFields(const AnalysisState& state);
// One field by record and field name; nullopt when either name is unknown.
std::optional<RecordValue> ReadRecordField(const AnalysisState& state, const std::string& record,
                                           const std::string& field);

} // namespace velcaro::data
