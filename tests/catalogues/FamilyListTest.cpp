/*
 * Checks the reading of family lists: ParseFamilyList on raw bytes and ReadFamilyList on files.
 * The parse cases show that CR, LF and CRLF each end a name, that a final break adds no empty name
 * while an inner empty line does, that blanks are kept, that a NUL ends the text, and that
 * Windows-1252 bytes become UTF-8 while valid UTF-8 is taken as it is. The file tests check that a
 * failure names the shown file name with its reason in Italian, and that lists over one megabyte
 * are refused.
 */
#include "catalogues/FamilyList.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velcaro::catalogues {
namespace {

struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> names;
};

class FamilyListParse : public ::testing::TestWithParam<Case> {};

TEST_P(FamilyListParse, SplitsIntoNames) {
    EXPECT_EQ(ParseFamilyList(GetParam().bytes), GetParam().names);
}

const std::vector<std::string> kPallets = {"LEGNO", "PLASTICA", "ALLUMINIO", "CARTONE"};

// The NUL case gives its length, 18, because a string built from a bare literal would stop at the
// NUL; the bytes after it, "STICA\r\n", must not reach the parser.
INSTANTIATE_TEST_SUITE_P(
    Format, FamilyListParse,
    ::testing::Values(
        Case{"crlf_after_each", "LEGNO\r\nPLASTICA\r\nALLUMINIO\r\nCARTONE\r\n", kPallets},
        Case{"no_final_break", "LEGNO\r\nPLASTICA\r\nALLUMINIO\r\nCARTONE", kPallets},
        Case{"lf_only_reads_the_same", "LEGNO\nPLASTICA\nALLUMINIO\nCARTONE\n", kPallets},
        Case{"cr_only_reads_the_same", "LEGNO\rPLASTICA\rALLUMINIO\rCARTONE\r", kPallets},
        Case{"empty_line_is_an_empty_name",
             "LEGNO\r\n\r\nPLASTICA\r\nALLUMINIO\r\nCARTONE\r\n",
             {"LEGNO", "", "PLASTICA", "ALLUMINIO", "CARTONE"}},
        Case{"blanks_kept", "  CASSA di LEGNO \r\n", {"  CASSA di LEGNO "}},
        Case{"nul_ends_the_text", std::string("LEGNO\r\nPLA\0STICA\r\n", 18), {"LEGNO", "PLA"}},
        Case{"windows_1252_accents",
             "CASSONE \xC0 PARETI\r\n\x80 PLUS\r\n",
             {"CASSONE \xC3\x80 PARETI", "\xE2\x82\xAC PLUS"}},
        Case{"valid_utf8_taken_as_it_is", "CASSONE \xC3\x80 PARETI\n", {"CASSONE \xC3\x80 PARETI"}},
        Case{"empty_file", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first argument is the path opened and the second only the name shown in the message, so the
// message carries the program-relative name, not the missing path.
TEST(FamilyListRead, AFileThatCannotBeOpenedNamesItAndItsReason) {
    try {
        ReadFamilyList("/nonexistent/folder/Famiglie Pallet.txt", "Testo\\Famiglie Pallet.txt");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(
            e.what(),
            "Impossibile aprire il file \"Testo\\Famiglie Pallet.txt\": il file non esiste.");
    }
    // A folder path must also be refused with an Error rather than read as an empty list.
    EXPECT_THROW(ReadFamilyList(std::filesystem::temp_directory_path().string(), "Testo"), Error);
}

TEST(FamilyListRead, AListOfManyMegabytesIsRefusedOneOfAMegabyteIsRead) {
    const auto path = std::filesystem::temp_directory_path() / "velcaro-famiglie-grandi.txt";
    const std::string line = "CASSA di LEGNO\r\n";
    std::string bytes;
    // Each line is 16 bytes and 1 MiB is 1 048 576 bytes, so the loop stops at exactly 65 536
    // lines, filling the limit to the byte; that list must still be read whole.
    while (bytes.size() + line.size() <= 1024 * 1024)
        bytes += line;
    { std::ofstream(path, std::ios::binary) << bytes; }
    EXPECT_EQ(ReadFamilyList(path.string(), "Testo\\Famiglie Contenitori.txt").size(),
              bytes.size() / line.size());
    { std::ofstream(path, std::ios::binary | std::ios::app) << std::string(3 * 1024 * 1024, 'X'); }
    try {
        ReadFamilyList(path.string(), "Testo\\Famiglie Contenitori.txt");
        ADD_FAILURE() << "a list of 4 MB was read";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Il file \"Testo\\Famiglie Contenitori.txt\" è troppo grande per "
                               "una lista di famiglie (4 MB; al massimo 1 MB).");
    }
    std::filesystem::remove(path);
}

} // namespace
} // namespace velcaro::catalogues
