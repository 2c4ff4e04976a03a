// Opening a record file writes nothing before the file is known to be a
// record: another program's database is refused as it was, and a file cut
// short is refused whatever log lies beside it; a station whose memory of
// its record cannot be read numbers through none until a person chooses one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "record_fixture.h"

using namespace vr52lq;
using namespace vr52lq::record;

namespace {

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class RecordOpening : public RecordFixture {
protected:
    // The reason opening the record at path() was refused.
    std::string refusal()
    {
        try {
            ProductionRecord record(settings());
        } catch (const RecordError& e) {
            return e.what();
        }
        return "opened";
    }

    bool besideIt(const char* suffix) const { return std::filesystem::exists(path() + suffix); }

    void reserve(ProductionRecord& record, int from, int to)
    {
        for (int n = from; n <= to; ++n)
            record.Reserve(RequestFor(5260000 + n, "05", std::to_string(n)), false);
    }
};

TEST_F(RecordOpening, AnotherProgramsDatabaseIsRefusedUnchangedWhateverItsTablesAreCalled)
{
    const struct {
        const char* name;
        const char* journal;
        std::vector<const char*> statements;
    } cases[] = {
        {"its own versions", "DELETE",
         {"CREATE TABLE schema_version (version INTEGER)", "INSERT INTO schema_version VALUES (7)",
          "CREATE TABLE notas (texto TEXT)"}},
        {"its own versions, in write-ahead logging", "WAL",
         {"CREATE TABLE schema_version (version INTEGER)", "INSERT INTO schema_version VALUES (7)"}},
        {"versions without a number", "DELETE", {"CREATE TABLE schema_version (nome TEXT)"}},
        {"a table of records of its own", "DELETE",
         {"CREATE TABLE production_record (x)", "CREATE TABLE schema_version (version TEXT)",
          "INSERT INTO schema_version VALUES ('beta')"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string made = folder_.path(std::string(c.name) + ".sqlite");
        {
            const auto other = OpenSqliteDatabase({made, true});
            other->Query(std::string("PRAGMA journal_mode=") + c.journal);
            for (const char* statement : c.statements)
                other->Query(statement);
        }
        const std::string bytes = FileContents(made);
        writeBytes(path(), bytes);
        const std::string said = refusal();
        EXPECT_NE(said.find(path() + ": o arquivo não é um registro de produção"), std::string::npos) << said;
        EXPECT_EQ(said.find("versão mais nova"), std::string::npos) << said;
        EXPECT_EQ(FileContents(path()), bytes);
        EXPECT_FALSE(besideIt("-wal"));
        EXPECT_FALSE(besideIt("-shm"));
    }
}

// What a crash leaves (the file as it was and the log of the commits since)
// is a whole record; the same log beside a file cut at a page is not: the
// pages cut off are in neither.
TEST_F(RecordOpening, AFileCutAtAPageIsRefusedEvenWithALogBesideIt)
{
    std::string file, log;
    {
        ProductionRecord record(settings());
        reserve(record, 1, 300);
    } // the log folded into the file
    const std::string whole = FileContents(path());
    ASSERT_GE(whole.size(), 8u * 4096);
    {
        ProductionRecord record(settings());
        reserve(record, 301, 302);
        file = FileContents(path());
        log = FileContents(path() + "-wal");
    }
    ASSERT_EQ(file, whole);
    ASSERT_GT(log.size(), 32u);

    writeBytes(path(), whole.substr(0, whole.size() / 2 / 4096 * 4096));
    writeBytes(path() + "-wal", log);
    const std::string cut = FileContents(path());
    const std::string said = refusal();
    EXPECT_NE(said.find("o arquivo está truncado"), std::string::npos) << said;
    EXPECT_EQ(said.find("VR52LQ_RECORD_PATH"), std::string::npos) << said; // another file hands numbers out again
    EXPECT_EQ(FileContents(path()), cut);
    EXPECT_EQ(FileContents(path() + "-wal"), log);

    writeBytes(path(), whole);
    EXPECT_EQ(ProductionRecord(settings()).NextFreeNumber("05", 2026), "303");
}

// A station file that does not say which record it used ties the station to
// none: nothing is sent until a person chooses the record.
TEST_F(RecordOpening, AStationFileThatSaysNoRecordRefusesEveryRecordUntilOneIsChosen)
{
    const std::string stationFile = folder_.path("estacao.ini");
    { ProductionRecord first(settings()); } // the first use starts the record: nothing remembered yet
    ASSERT_FALSE(std::filesystem::exists(stationFile));
    writeBytes(stationFile, std::string("\x00\x01garbage", 9));
    {
        ProductionRecord record(settings());
        try {
            record.Reserve(RequestFor(526001), false);
            ADD_FAILURE() << "reserved";
        } catch (const UnknownRecord& e) {
            EXPECT_NE(std::string(e.what()).find("por um registro que o arquivo desta estação não diz qual é"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(record.Latest({}).empty());
    }
    ProductionRecord chosen(settings(), RecordStart::New);
    EXPECT_EQ(chosen.Identity().size(), 32u);
    EXPECT_EQ(chosen.Reserve(RequestFor(526001), false).kind, Reservation::Kind::Reserved);
    EXPECT_NE(FileContents(stationFile).find("identidade=" + chosen.Identity() + "\r\n"), std::string::npos);
}

} // namespace
