#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>
#include <memory>
#include <string>

#include "cli_process.h"
#include "postgres_server.h"
#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "record_schema.h"
#include "temp_folder.h"
#include "record_fixture.h"
#include "record_race.h"
#include "record_scenarios.h"
#include "silent_server.h"
#include "simulated_reader.h"

using namespace vr52lq;
using namespace vr52lq::record;

namespace {

using Kind = Reservation::Kind;

// Every test of this file against a server of its own, started once.
class PostgresRecord : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<PostgresServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        if (!server_->installed())
            GTEST_SKIP() << server_->unavailable();
        ASSERT_TRUE(server_->unavailable().empty()) << server_->unavailable();
        ::setenv("VR52LQ_RECORD_URL", server_->Url().c_str(), 1);
        ::unsetenv("VR52LQ_RECORD_PATH");
        ::setenv("VR52LQ_STATION_FILE", station_.path("estacao.ini").c_str(), 1);
    }

    static RecordSettings settings(const std::string& station)
    {
        RecordSettings chosen = RecordSettingsFromEnvironment();
        chosen.station = station;
        return chosen;
    }

    static std::unique_ptr<PostgresServer> server_;
    TempFolder station_;
};

std::unique_ptr<PostgresServer> PostgresRecord::server_;

// Both stations start on an empty database, so they also create the schema
// at the same moment.
TEST_F(PostgresRecord, TwoStationsNeverWriteTheSameSerialNumber)
{
    std::string failure;
    const auto winners = RaceTwoStations(2000, 200, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_EQ(winners.size(), 200u);
    for (const auto& [serial, count] : winners)
        EXPECT_EQ(count, 1) << serial;

    ProductionRecord record(settings("Linha 3"));
    const auto entries = record.Latest({});
    EXPECT_EQ(entries.size(), 200u);
    const auto db = OpenPostgresDatabase({server_->Url()});
    EXPECT_EQ(db->Query("SELECT COUNT(DISTINCT serial), COUNT(*) FROM production_record WHERE state = $1",
                        {"written"}),
              (std::vector<Row>{{"200", "200"}}));
    EXPECT_EQ(db->Query("SELECT version FROM schema_version"), (std::vector<Row>{{std::to_string(vr52lq::record::kRecordSchemaVersion)}}));
}

TEST_F(PostgresRecord, KeepsOutcomesRepeatsAndTakeoversLikeTheLocalFile)
{
    ProductionRecord line1(settings("Linha 1"));
    ProductionRecord line2(settings("Linha 2"));
    const Reservation first = line1.Reserve(RequestFor(526001), false);
    ASSERT_EQ(first.kind, Kind::Reserved);
    EXPECT_EQ(line2.Reserve(RequestFor(526001), true).kind, Kind::Busy);
    line1.Finish(first.id, MadeUpReport(SerialWriteOutcome::Verified, "00.08.06.B1", "00.08.06.B1"));

    const Reservation refused = line2.Reserve(RequestFor(526001), false);
    ASSERT_EQ(refused.kind, Kind::AlreadyWritten);
    EXPECT_EQ(refused.holder->station, "Linha 1");
    const Reservation repeat = line2.Reserve(RequestFor(526001), true);
    ASSERT_TRUE(repeat.repeat);
    line2.Finish(repeat.id, MadeUpReport(SerialWriteOutcome::Mismatch, "00.08.06.B1", "Gravação inválida"));

    const Reservation failed = line1.Reserve(RequestFor(526002, "05", "002"), false);
    line1.Finish(failed.id, MadeUpReport(SerialWriteOutcome::WriteRefused, "", ""));
    EXPECT_EQ(line2.NextFreeNumber("05", 2026), "002");

    const Reservation held = line1.Reserve(RequestFor(526003, "05", "003"), false);
    line1.StartWrite(held.id);
    EXPECT_EQ(line2.Reserve(RequestFor(526003, "05", "003"), false).kind, Kind::Busy);
    EXPECT_EQ(line2.ReleaseReservation({526003, std::nullopt, "estação 1 desligada; tag sem número"}).kind,
              ReleaseResult::Kind::Released);
    const Reservation taken = line2.Reserve(RequestFor(526003, "05", "003"), false);
    ASSERT_EQ(taken.kind, Kind::Reserved);

    const auto entries = line1.Latest({});
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[1].readBack, "Gravação inválida"); // accents kept through the server
    EXPECT_TRUE(entries[1].repeat);
    EXPECT_EQ(entries[1].state, RecordState::Failed);
    EXPECT_EQ(entries[3].state, RecordState::Released);
    EXPECT_EQ(entries[3].releaseReason, "estação 1 desligada; tag sem número");
    EXPECT_EQ(entries[3].releasedTime.size(), 19u); // by the server's clock
    EXPECT_EQ(line1.Latest({"", 526001, std::nullopt}).size(), 2u);
}

// Rows come one at a time; a listing stopped halfway, or whose reader threw,
// leaves the connection ready for the next statement.
TEST_F(PostgresRecord, AListingComesRowByRowAndMayStopHalfway)
{
    ProductionRecord line1(settings("Linha 1"));
    for (int n = 1; n <= 5; ++n)
        ASSERT_EQ(line1.Reserve(RequestFor(526100 + n, "05", "10" + std::to_string(n)), false).kind, Kind::Reserved);
    std::vector<int32_t> seen;
    line1.EachEntry({}, [&seen](const RecordEntry& entry) {
        seen.push_back(entry.serial);
        return seen.size() < 2;
    });
    EXPECT_EQ(seen, (std::vector<int32_t>{526101, 526102}));
    EXPECT_THROW(line1.EachEntry({}, [](const RecordEntry&) -> bool { throw std::runtime_error("leitor"); }),
                 std::runtime_error);
    EXPECT_EQ(line1.NextFreeNumber("05", 2026), "106");
    seen.clear();
    line1.EachEntry({"", std::nullopt, 2}, [&seen](const RecordEntry& entry) {
        seen.push_back(entry.serial);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<int32_t>{526104, 526105})) << "the latest two, oldest first";
}

// Every station's clock may be off; the server's decides for all, and the
// record keeps both.
TEST_F(PostgresRecord, StationsWithClocksThreeHoursApartNeverShareANumber)
{
    const RecordEntry behind = record_scenarios::clockSkew(526002);
    EXPECT_NEAR(record_scenarios::clockGap(behind), 3 * 3600, 120) << behind.utcTime << " / " << behind.serverTime;
}

TEST_F(PostgresRecord, AStationStoppedWhileWritingKeepsItsNumberUntilAPersonReleasesIt)
{
    record_scenarios::stoppedThenReleased(526003, true);
    record_scenarios::stoppedThenReleased(526004, false);
}

TEST_F(PostgresRecord, AStationKilledWhileWritingLeavesItsNumberUnknown)
{
    record_scenarios::killedWhileWriting(526005);
}

// The server restarts, or the connection is cut, between a verified write
// and its outcome: the record connects again and keeps it.
TEST_F(PostgresRecord, AConnectionCutBeforeTheOutcomeIsKeptIsMadeAgain)
{
    ProductionRecord line1(settings("Linha 1"));
    const Reservation reservation = line1.Reserve(RequestFor(526006), false);
    line1.StartWrite(reservation.id);
    const auto admin = OpenPostgresDatabase({server_->Url()});
    EXPECT_EQ(admin->Query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = $1",
                           {"vr52lq Linha 1"}),
              (std::vector<Row>{{"t"}}));
    const FinishedWrite finished = line1.Finish(reservation.id, MadeUpReport(SerialWriteOutcome::Verified, "W", "W"));
    EXPECT_EQ(finished.state, RecordState::Written);
    EXPECT_EQ(line1.Latest({}).back().state, RecordState::Written);
}

// A session that holds the table in an open transaction (a station stopped
// in the middle of one, a person at a console) is waited for only up to the
// limit, and said plainly; unless the connection string says otherwise the
// limit is 15 s for locks, and the server's own statement limit (none) is
// left as it is.
TEST_F(PostgresRecord, ALockHeldElsewhereIsGivenUpWithinTheLimit)
{
    ProductionRecord(settings("Linha 1")); // the tables
    const auto holder = OpenPostgresDatabase({server_->Url()});
    EXPECT_EQ(holder->Query("SELECT current_setting('lock_timeout'), current_setting('statement_timeout')"),
              (std::vector<Row>{{"15s", "0"}}));
    holder->Begin();
    holder->Query("LOCK TABLE production_record IN EXCLUSIVE MODE");

    RecordSettings impatient = settings("Linha 2");
    impatient.url += " options='-c lock_timeout=1s'";
    const auto start = std::chrono::steady_clock::now();
    try {
        ProductionRecord record(impatient);
        record.Reserve(RequestFor(526007), false);
        ADD_FAILURE() << "reserved under another session's lock";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("outra estação mantém o registro bloqueado há mais de 1s"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    holder->Rollback();
    EXPECT_TRUE(ProductionRecord(settings("Linha 1")).Latest({}).empty());
}

// A table locked whole (LOCK TABLE, as a person at a console would) blocks
// even the opening's look at the writes left unfinished: it waits only
// briefly, and the command then waits one limit, the lock named.
TEST_F(PostgresRecord, ATableLockCostsOneLimitAndIsNamed)
{
    ProductionRecord(settings("Linha 1")); // the tables
    const auto holder = OpenPostgresDatabase({server_->Url()});
    holder->Begin();
    holder->Query("LOCK TABLE production_record IN ACCESS EXCLUSIVE MODE");
    RecordSettings quick = settings("Linha 2");
    quick.lockTimeout = std::chrono::seconds(3);
    const auto start = std::chrono::steady_clock::now();
    try {
        ProductionRecord record(quick);
        record.Reserve(RequestFor(526008), false);
        ADD_FAILURE() << "reserved under another session's lock";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("outra estação mantém o registro bloqueado há mais de 3s"),
                  std::string::npos)
            << e.what();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(3));
    EXPECT_LT(waited, std::chrono::seconds(5)) << "one limit, not two";
    holder->Rollback();
}

// The station's own server process stopped (SIGSTOP): its kernel still
// answers the keepalives, and the server's limits run in the stopped
// process. The station gives up on its own after the longest of the
// server's limits and 5 s more, cancels and closes the connection.
class StoppedBackend {
public:
    explicit StoppedBackend(pid_t pid) : pid_(pid) { stopped_ = pid_ > 0 && ::kill(pid_, SIGSTOP) == 0; }
    ~StoppedBackend()
    {
        if (stopped_)
            ::kill(pid_, SIGCONT);
    }
    bool stopped() const { return stopped_; }

private:
    pid_t pid_;
    bool stopped_ = false;
};

TEST_F(PostgresRecord, AServerThatStopsAnsweringIsGivenUpWithinTheStationsOwnLimit)
{
    const auto bounded = [](const std::function<void()>& call) {
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        try {
            call();
        } catch (const ServerSilent& e) {
            error = e.what();
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_NE(error.find("o servidor não respondeu em 6 s; o comando foi cancelado e a conexão fechada"),
                  std::string::npos)
            << error;
        EXPECT_GE(waited, std::chrono::milliseconds(5500));
        EXPECT_LT(waited, std::chrono::seconds(12));
    };

    const auto db = OpenPostgresDatabase({server_->Url(), std::chrono::seconds(10), std::chrono::seconds(1)});
    const auto pid = db->Query("SELECT pg_backend_pid()");
    {
        const StoppedBackend stopped(static_cast<pid_t>(std::stol(*pid.at(0).at(0))));
        ASSERT_TRUE(stopped.stopped());
        bounded([&] { db->Query("SELECT 1"); });
    }
    db->Reconnect(); // a connection of its own again
    EXPECT_EQ(db->Query("SELECT 1"), (std::vector<Row>{{"1"}}));

    RecordSettings quick = settings("Linha 9");
    quick.lockTimeout = std::chrono::seconds(1);
    ProductionRecord record(quick);
    const auto backend = db->Query("SELECT pid FROM pg_stat_activity WHERE application_name = $1", {"vr52lq Linha 9"});
    ASSERT_EQ(backend.size(), 1u);
    const StoppedBackend stopped(static_cast<pid_t>(std::stol(*backend[0].at(0))));
    ASSERT_TRUE(stopped.stopped());
    bounded([&] { record.Reserve(RequestFor(526009), false); });
    EXPECT_EQ(ProductionRecord(settings("Linha 1")).Reserve(RequestFor(526009), false).kind, Kind::Reserved)
        << "nothing was reserved";
}

// The name goes into the server's connection and into every record: a name
// of 100,000 characters once made the server close the connection.
TEST_F(PostgresRecord, AStationNameTooLongIsRefusedBeforeConnecting)
{
    try {
        ProductionRecord record(settings(std::string(100000, 'L')));
        FAIL() << "opened with a name of 100000 characters";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("o nome da estação tem 100000 caracteres, e o máximo é 64"),
                  std::string::npos)
            << e.what();
    }
}

// The server's notices ("relation already exists") are no news to whoever
// reads the tool's stderr.
TEST_F(PostgresRecord, TheToolSaysNothingOnStderrWhenAllIsWell)
{
    for (int run = 0; run < 2; ++run) {
        const CliResult result = RunCli({VR52LQ_CLI_PATH, "next-free", "05"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "") << "run " << run;
    }
}

// The server's record has one name for every station. A station that
// numbered through it and then finds the local file (its address left out)
// sends nothing.
TEST_F(PostgresRecord, AStationThatNumberedThroughTheServerRefusesItsLocalFile)
{
    std::string identity;
    {
        ProductionRecord line1(settings("Linha 1"));
        const Reservation reserved = line1.Reserve(RequestFor(5269001, "05", "901"), false);
        ASSERT_EQ(reserved.kind, Kind::Reserved);
        line1.StartWrite(reserved.id);
        line1.Finish(reserved.id, MadeUpReport(SerialWriteOutcome::Verified, "W", "W"));
        identity = line1.Identity();
        ASSERT_EQ(identity.size(), 32u);
    }
    EXPECT_EQ(ProductionRecord(settings("Linha 2")).Identity(), identity);

    RecordSettings local = settings("Linha 1");
    local.url.clear();
    local.path = station_.path("registro-producao.sqlite");
    try {
        ProductionRecord record(local);
        FAIL() << "a new record was started";
    } catch (const UnknownRecord& e) {
        EXPECT_NE(std::string(e.what()).find("pelo registro " + identity + " em servidor PostgreSQL"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(local.path));
}

TEST_F(PostgresRecord, AServerThatCannotBeReachedIsSaidPlainly)
{
    RecordSettings nowhere = settings("Linha 1");
    nowhere.url = "host=/nonexistent user=postgres dbname=postgres connect_timeout=2";
    try {
        ProductionRecord record(nowhere);
        FAIL() << "connected to nowhere";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("não foi possível conectar"), std::string::npos) << e.what();
    }
}

// A server that takes the connection and never answers is given up after
// the timeout the connection string, $PGCONNECT_TIMEOUT or the settings name,
// in that order, instead of holding the station for minutes.
TEST(PostgresConnectTimeout, AServerThatNeverAnswersIsGivenUpInTime)
{
    struct Case {
        const char* name;
        const char* inUrl;       // appended to the connection string
        const char* environment; // PGCONNECT_TIMEOUT, or none
        std::chrono::seconds inSettings;
    };
    const Case cases[] = {
        {"settings", "", nullptr, std::chrono::seconds(2)},
        {"connection string", "connect_timeout=2", nullptr, std::chrono::seconds(600)},
        {"environment", "", "2", std::chrono::seconds(600)},
    };
    const SilentServer silent;
    const char* const before = std::getenv("PGCONNECT_TIMEOUT");
    const std::string kept = before ? before : "";
    for (const Case& c : cases) {
        if (c.environment)
            ::setenv("PGCONNECT_TIMEOUT", c.environment, 1);
        else
            ::unsetenv("PGCONNECT_TIMEOUT");
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        try {
            OpenPostgresDatabase({silent.PostgresUrl(c.inUrl), c.inSettings});
        } catch (const RecordError& e) {
            error = e.what();
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        if (error.find("sem PostgreSQL") != std::string::npos)
            GTEST_SKIP() << error;
        EXPECT_NE(error.find("não foi possível conectar"), std::string::npos) << c.name << ": " << error;
        EXPECT_GE(waited, std::chrono::milliseconds(1500)) << c.name;
        EXPECT_LT(waited, std::chrono::seconds(10)) << c.name;
    }
    if (before)
        ::setenv("PGCONNECT_TIMEOUT", kept.c_str(), 1);
    else
        ::unsetenv("PGCONNECT_TIMEOUT");
}

} // namespace

namespace {
// A lost outcome on the server is settled by the tag read back, as on the
// local file: the tag holds the number, and it is written.
TEST_F(PostgresRecord, ALostOutcomeIsSettledByReadingTheTagBack)
{
    vr52sim::SimulatedReader reader;
    auto tool = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {VR52LQ_CLI_PATH, "--device", reader.DevicePath()});
        return RunCli(args);
    };
    reader.SetFault(vr52sim::Fault::Silence);
    ASSERT_EQ(tool({"serial-number", "44", "901"}).exitCode, 1);
    reader.SetFault(vr52sim::Fault::None);
    const auto lost = ProductionRecord(RecordSettingsFromEnvironment()).Latest({"", std::nullopt, 1});
    ASSERT_EQ(lost.size(), 1u);
    ASSERT_EQ(lost[0].state, RecordState::Unknown);
    const std::string serial = std::to_string(lost[0].serial);

    vr52sim::ActiveTagState tag;
    const auto bits = static_cast<uint32_t>(lost[0].serial);
    tag.factoryId = {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                     static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
    reader.setActiveTag(tag);
    const CliResult settled = tool({"settle-serial", serial});
    EXPECT_EQ(settled.exitCode, 0) << settled.err;
    EXPECT_NE(settled.out.find("fica gravado no registro"), std::string::npos) << settled.out;
    const auto kept = ProductionRecord(RecordSettingsFromEnvironment()).Latest({"", lost[0].serial, std::nullopt});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].state, RecordState::Written);
    EXPECT_FALSE(kept[0].settledBy.empty());
    EXPECT_EQ(kept[0].settledTime.size(), 19u) << kept[0].settledTime; // "2026-12-31 22:40:00", the server's clock
    EXPECT_EQ(tool({"settle-serial", serial}).exitCode, 64) << "settled once";
}
} // namespace
