// The local record file: only a missing file starts a new record, a file that
// is not a whole record is refused and left as it was, and a record of an
// older version goes on with every row it had.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "record_schema.h"
#include "record_fixture.h"

using namespace vr52lq;
using namespace vr52lq::record;

namespace {

using Kind = Reservation::Kind;

// Replaces the whole content, so an empty string leaves a file of 0 bytes. Binary mode keeps line
// ends and database pages byte for byte.
void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Supplies the bytes of a sound record, from which the tests make damaged files and to which they
// can return.
class RecordFile : public RecordFixture {
protected:
    // A record holding numbers 001 to 007 of week 05.
    std::string sevenWritten()
    {
        {
            ProductionRecord record(settings());
            // Prefixing 00 gives three digits because n stays below 10: 7 becomes 007, with serial
            // 526007.
            for (int n = 1; n <= 7; ++n) {
                const Reservation reservation =
                    record.Reserve(RequestFor(526000 + n, "05", "00" + std::to_string(n)), false);
                record.StartWrite(reservation.id);
                record.Finish(reservation.id, MadeUpReport(SerialWriteOutcome::Verified, "W", "W"));
            }
            EXPECT_EQ(record.NextFreeNumber("05", 2026), "008");
        } // closed: the log folded into the file
        return FileContents(path());
    }
};

// Puts each kind of damage at the record's path and checks both that opening fails with the right
// message and that the file is not touched.
TEST_F(RecordFile, AFileThatIsNotAWholeRecordIsRefusedAndLeftAsItWas)
{
    const std::string whole = sevenWritten();
    // The cuts below need more than two pages of 4096 bytes, so that keeping one page really loses
    // data.
    ASSERT_GT(whole.size(), 8192u);
    std::string otherDatabase;
    {
        // The true lets this connection create the file, which does not exist yet.
        const auto other = OpenSqliteDatabase({folder_.path("outro.sqlite"), true});
        other->Query("CREATE TABLE notas (texto TEXT)");
    }
    otherDatabase = FileContents(folder_.path("outro.sqlite"));
    const struct {
        const char* name;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"emptied", "", "existe mas está vazio (0 bytes)"},
        {"cut in the middle of a page", whole.substr(0, whole.size() / 2 + 100), "está truncado"},
        {"cut at a page", whole.substr(0, 4096), "está truncado"},
        {"a text file", "Registro de produção\r\n", "não é um registro de produção"},
        {"another database", otherDatabase, "não é um registro de produção"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts by overwriting the path, so nothing of the previous case's file
        // remains in it.
        writeBytes(path(), c.bytes);
        try {
            ProductionRecord record(settings());
            // Reports the failure without leaving the test, so the comparison of the bytes below
            // still runs. The next free number shows what harm an accepted file would do: numbers
            // already used offered again.
            ADD_FAILURE() << "opened; next free: " << record.NextFreeNumber("05", 2026);
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(path() + ": o arquivo " + c.said), std::string::npos) << e.what();
        }
        // Refusing must not repair, truncate or rebuild the file, since its bytes may be all that
        // is left to recover from.
        EXPECT_EQ(FileContents(path()), c.bytes);
    }
    // With the sound bytes back, the record opens and goes on at 008, so the refusals left nothing
    // behind that spoils it.
    writeBytes(path(), whole);
    EXPECT_EQ(ProductionRecord(settings()).NextFreeNumber("05", 2026), "008");
}

// A record made by the first version: its rows stay as they were, and a
// reservation it left is never resumed on its own, since nothing in it says
// on which machine its process ran.
TEST_F(RecordFile, ARecordOfTheFirstVersionGoesOnWithEveryRow)
{
    {
        // The old tables are built by hand, because opening a ProductionRecord would create the
        // current ones.
        const auto old = OpenSqliteDatabase({path(), true});
        old->Query("CREATE TABLE schema_version (version INTEGER NOT NULL)");
        old->Query("INSERT INTO schema_version (version) VALUES (1)");
        // This table has no columns for the machine, the settling or the release, so the opening
        // has to add what is missing without losing rows.
        old->Query("CREATE TABLE production_record (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "utc_seconds BIGINT NOT NULL, utc_time TEXT NOT NULL, local_time TEXT NOT NULL, "
                   "station TEXT NOT NULL, pid BIGINT NOT NULL, week TEXT NOT NULL, year INTEGER NOT NULL, "
                   "number TEXT NOT NULL, running BIGINT NOT NULL, serial BIGINT NOT NULL, "
                   "written TEXT NOT NULL DEFAULT '', read_back TEXT NOT NULL DEFAULT '', "
                   "outcome TEXT NOT NULL DEFAULT '', state TEXT NOT NULL, is_repeat INTEGER NOT NULL DEFAULT 0, "
                   "claimed_serial BIGINT UNIQUE)");
        // One finished write and one reservation that was left open; both claim their serial in
        // the last column.
        for (const char* row :
             {"(1, '2026-01-05 10:00:00', '2026-01-05 07:00:00 -0300', 'Linha 1', 1, '05', 2026, '001', 1, "
              "526001, '00.08.06.B1', '00.08.06.B1', 'Tag gravado!! TAG lido!!', 'written', 526001)",
              "(2, '2026-01-05 10:01:00', '2026-01-05 07:01:00 -0300', 'Estação de teste', 999999999, '05', 2026, "
              "'002', 2, 526002, '', '', '', 'reserved', 526002)"})
            old->Query(std::string("INSERT INTO production_record (utc_seconds, utc_time, local_time, station, pid, "
                                   "week, year, number, running, serial, written, read_back, outcome, state, "
                                   "claimed_serial) VALUES ") + row);
    }
    ProductionRecord record(settings());
    const auto entries = record.Latest({});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].station, "Linha 1");
    EXPECT_EQ(entries[0].state, RecordState::Written);
    EXPECT_EQ(entries[0].readBack, "00.08.06.B1");
    // A column added later has no value for an old row and reads as empty, not as an error.
    EXPECT_EQ(entries[0].host, "");
    EXPECT_EQ(entries[0].settledBy, "");
    EXPECT_EQ(entries[0].settledTime, "");
    EXPECT_EQ(entries[1].state, RecordState::Reserved);
    EXPECT_EQ(record.Reserve(RequestFor(526001), false).kind, Kind::AlreadyWritten);
    // With no machine known, the process id cannot be checked, so the reservation stays Busy until
    // a person releases it.
    EXPECT_EQ(record.Reserve(RequestFor(526002, "05", "002"), false).kind, Kind::Busy);
    // The open reservation of 002 counts as taken, so the next number is 003.
    EXPECT_EQ(record.NextFreeNumber("05", 2026), "003");
    const auto db = OpenSqliteDatabase({path()});
    // The table may hold one row per version, so the highest is the one in force.
    EXPECT_EQ(db->Query("SELECT MAX(version) FROM schema_version"), (std::vector<Row>{{std::to_string(kRecordSchemaVersion)}}));
}

TEST_F(RecordFile, OnlyAMissingFileStartsANewRecord)
{
    ProductionRecord record(settings());
    EXPECT_EQ(record.NextFreeNumber("05", 2026), "001");
    const std::string created = FileContents(path());
    // The length is given because the header ends in a zero byte, which a plain literal would
    // drop.
    EXPECT_EQ(created.substr(0, 16), std::string("SQLite format 3\0", 16));
    // Nothing of the building is left beside it.
    int files = 0;
    // Counts names by their beginning, so companion files of an unfinished build would be found as
    // well.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path("")))
        files += entry.path().filename().string().starts_with("registro.sqlite.novo") ? 1 : 0;
    EXPECT_EQ(files, 0);
}

} // namespace
