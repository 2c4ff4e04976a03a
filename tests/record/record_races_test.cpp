// The races of a numbering line against the local file: clocks that disagree,
// a station stopped or killed in the middle of a write, an outcome the record
// could not keep. Each ends with at most one tag per number.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "record_database.h"
#include "record_error.h"
#include "record_fixture.h"
#include "record_scenarios.h"

using namespace vr52lq;
using namespace vr52lq::record;
using namespace record_scenarios;

namespace {

using Kind = Reservation::Kind;

class Races : public RecordFixture {};

TEST_F(Races, StationsWithClocksThreeHoursApartNeverShareANumber)
{
    clockSkew(526002);
}

TEST_F(Races, AStationStoppedWhileWritingKeepsItsNumberUntilAPersonReleasesIt)
{
    stoppedThenReleased(526003, true);
    stoppedThenReleased(526004, false);
}

TEST_F(Races, AStationKilledWhileWritingLeavesItsNumberUnknown)
{
    killedWhileWriting(526005);
}

// Another program holds the file's write lock past the time limit while the
// outcome of a verified write is kept: the record tries again, gives up with
// the reason, and the number stays taken, as unknown from the next opening.
TEST_F(Races, AnOutcomeTheRecordCannotKeepLeavesTheNumberTaken)
{
    RecordSettings patient = settings("Linha 1");
    patient.lockTimeout = std::chrono::seconds(1);
    ProductionRecord record(patient);
    const Reservation reservation = record.Reserve(RequestFor(526006), false);
    record.StartWrite(reservation.id);
    const auto blocker = OpenSqliteDatabase({path()});
    blocker->Begin();
    try {
        record.Finish(reservation.id, MadeUpReport(SerialWriteOutcome::Verified, "W", "W"));
        ADD_FAILURE() << "kept under another program's lock";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("bloqueado"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("o número continua tomado"), std::string::npos) << e.what();
    }
    blocker->Rollback();
    ProductionRecord other(settings("Linha 2"));
    const Reservation asked = other.Reserve(RequestFor(526006), false);
    ASSERT_EQ(asked.kind, Kind::AlreadyWritten);
    EXPECT_EQ(asked.holder->state, RecordState::Unknown);
    EXPECT_EQ(other.NextFreeNumber("05", 2026), "002");
}

// The lock goes away while the record waits between its tries, as a server
// that restarts comes back: the outcome is kept once, as it was.
TEST_F(Races, AnOutcomeIsKeptWhenTheRecordComesBackBetweenTries)
{
    RecordSettings patient = settings("Linha 1");
    patient.lockTimeout = std::chrono::seconds(1);
    ProductionRecord record(patient);
    const Reservation reservation = record.Reserve(RequestFor(526007), false);
    record.StartWrite(reservation.id);
    const auto blocker = OpenSqliteDatabase({path()});
    blocker->Begin();
    std::thread comesBack([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // the outage itself
        blocker->Rollback();
    });
    const FinishedWrite finished = record.Finish(reservation.id, MadeUpReport(SerialWriteOutcome::Verified, "W", "W"));
    comesBack.join();
    EXPECT_EQ(finished.state, RecordState::Written);
    EXPECT_FALSE(finished.conflict);
    const auto entries = record.Latest({});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].state, RecordState::Written);
    // A second Finish of the same outcome (its first answer lost) changes nothing.
    EXPECT_FALSE(record.Finish(reservation.id, MadeUpReport(SerialWriteOutcome::Verified, "W", "W")).conflict);
}

} // namespace
