// Two copies of the program on one data folder: each sees its own results, never the other's.
// The second copy is a real second process (fork), with its own data module and connection.
#include "TestProgramDir.h"
#include "data/uModuloDati.h"
#include "platform/store/Database.h"
#include "platform/store/Statement.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velcaro::data {
namespace {

using testing::TestProgramDir;

// Writes `rows` results of pieces with side `side`, as the calculation does.
void WriteResults(TdmModuloDati& dm, int rows, int side) {
    for (int i = 1; i <= rows; ++i) {
        dm.tbCalcoli.Append();
        dm.tbCalcoli.FieldByName("ID").SetAsInteger(i);
        dm.tbCalcoli.FieldByName("PezzoA").SetAsInteger(side);
        dm.tbCalcoli.FieldByName("Quantita").SetAsInteger(10 * i);
        dm.tbCalcoli.Post();
    }
}

// The sides of the pieces in the results the data module shows, in its order.
std::string SidesShown(TdmModuloDati& dm) {
    dm.tbCalcoli.Refresh();
    std::string sides;
    for (dm.tbCalcoli.First(); !dm.tbCalcoli.Eof(); dm.tbCalcoli.Next())
        sides += std::to_string(dm.tbCalcoli.FieldByName("PezzoA").AsInteger()) + ";";
    return sides;
}

// Runs `body` in a second process; its exit status (0: all its checks held).
template <class Body> int InSecondProcess(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 1;
        try {
            status = body() ? 0 : 1;
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(PrivateResults, TwoCopiesOnOneFolderNeverSeeEachOthersResults) {
    TestProgramDir p;
    TdmModuloDati a(p.Dir());
    a.OpenCursors();
    WriteResults(a, 6, 300); // copy A: 300x400x200
    ASSERT_EQ(SidesShown(a), "300;300;300;300;300;300;");

    // Copy B, another process on the same folder, calculates another piece meanwhile.
    const int b = InSecondProcess([&p] {
        TdmModuloDati dm(p.Dir());
        dm.OpenCursors();
        const bool emptyAtStart = SidesShown(dm).empty();
        WriteResults(dm, 3, 250);
        const bool ownOnly = SidesShown(dm) == "250;250;250;";
        dm.CloseCursors();
        return emptyAtStart && ownOnly;
    });
    EXPECT_EQ(b, 0) << "copy B saw copy A's results";

    // A's window and workbook read A's rows, and only them.
    EXPECT_EQ(SidesShown(a), "300;300;300;300;300;300;");
    a.CloseCursors();
}

TEST(PrivateResults, TheFileKeepsItsResultsTablesUntouched) {
    TestProgramDir p;
    {
        TdmModuloDati dm(p.Dir());
        dm.OpenCursors();
        WriteResults(dm, 4, 300);
        dm.tbAppoggioStrati.Append();
        dm.tbAppoggioStrati.FieldByName("NumeroStrati").SetAsInteger(3);
        dm.tbAppoggioStrati.Post();
        dm.CloseCursors();
    }
    auto db = store::Database::Open(p.DbPath());
    for (const char* table : {"Calcoli", "AppoggioStrati"}) {
        store::Statement count(db->Handle(), std::string("SELECT count(*) FROM ") + table);
        ASSERT_TRUE(count);
        ASSERT_EQ(sqlite3_step(count.get()), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count.get(), 0), 0) << table;
    }
}

TEST(PrivateResults, APrivateTableKeepsTheIndexOrderOfTheFilesTable) {
    TestProgramDir p;
    TdmModuloDati dm(p.Dir());
    dm.OpenCursors();
    // Written in the calculation's order; shown best first (Quantita descending).
    WriteResults(dm, 3, 300);
    dm.tbCalcoli.Refresh();
    std::string quantities;
    for (dm.tbCalcoli.First(); !dm.tbCalcoli.Eof(); dm.tbCalcoli.Next())
        quantities += std::to_string(dm.tbCalcoli.FieldByName("Quantita").AsInteger()) + ";";
    EXPECT_EQ(quantities, "30;20;10;");
    dm.CloseCursors();
}

} // namespace
} // namespace velcaro::data
