/*
 * Checks the life of a production record entry: a serial number is reserved, marked as being
 * written, finished with a report, and then keeps its number or gives it back. One group runs the
 * real write sequence against a simulated tag, the rest pass made-up reports to the record.
 * Several records, processes or threads open the same file to stand for different stations, so the
 * file is the state they share. Latest lists rows oldest first, which is why front() is the
 * earliest attempt and back() the newest.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "link/serial_link.h"
#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "record_schema.h"
#include "record_fixture.h"
#include "record_race.h"
#include "sim_fixture.h"
#include "stopped_writer.h"

using namespace vr52lq;
using namespace vr52lq::record;

namespace {

using Kind = Reservation::Kind;

// "Gravar" against the simulated tag, with the record around it.
class RecordedWrite : public SimFixture {
protected:
    // The settings are read from the environment inside the test body, so setting the variables
    // here is early enough. The URL is removed so that a value in the caller's shell cannot reach
    // the settings.
    void SetUp() override
    {
        SimFixture::SetUp();
        ::unsetenv("VR52LQ_RECORD_URL");
        ::setenv("VR52LQ_RECORD_PATH", folder_.path("registro.sqlite").c_str(), 1);
        ::setenv("VR52LQ_STATION_FILE", folder_.path("estacao.ini").c_str(), 1);
    }
    // Built before SetUp runs, which needs its paths, and destroyed after the test body, so it
    // outlives the records opened there.
    TempFolder folder_;
};

// One tag behaviour and the row it must leave. prepare is a plain function pointer, so the lambdas
// in the table cannot capture anything.
struct TagCase {
    const char* name;
    void (*prepare)(vr52sim::SimulatedReader&);
    RecordState state;
    const char* outcome;
    const char* written;
    const char* readBack;
};

// Runs the full order a real write follows: reserve, mark as writing, open the port, write and
// verify, finish. All the cases use one serial and one file, so each case also meets what the
// earlier ones left.
TEST_F(RecordedWrite, EveryOutcomeOfGravarIsKeptAndOnlySuccessHoldsTheNumber)
{
    const TagCase cases[] = {
        {"lido", [](vr52sim::SimulatedReader&) {}, RecordState::Written, "Tag gravado!! TAG lido!!",
         "00.08.06.B1", "00.08.06.B1"},
        {"difere",
         [](vr52sim::SimulatedReader& sim) {
             vr52sim::ActiveTagState tag;
             tag.storeOtherId = std::array<uint8_t, 4>{1, 2, 3, 4};
             sim.setActiveTag(tag);
         },
         RecordState::Failed, "Tag gravado!! Gravação inválida!!", "00.08.06.B1", "01.02.03.04"},
        // Its answer says it wrote another ID, and it reads that one back:
        // not the number asked for, which stays free.
        {"grava outro",
         [](vr52sim::SimulatedReader& sim) {
             // storeOtherId alone makes the tag keep another ID while its answer still names the
             // one asked for. With answerStoredId the answer names the stored ID too, so written
             // changes from 00.08.06.B1 to 01.02.03.04.
             vr52sim::ActiveTagState tag;
             tag.storeOtherId = std::array<uint8_t, 4>{1, 2, 3, 4};
             tag.answerStoredId = true;
             sim.setActiveTag(tag);
         },
         RecordState::Failed, "Tag gravado!! Gravação inválida!!", "01.02.03.04", "01.02.03.04"},
        {"ERRO",
         [](vr52sim::SimulatedReader& sim) {
             vr52sim::ActiveTagState tag;
             tag.answerErro = true;
             sim.setActiveTag(tag);
         },
         RecordState::Failed, "Erro na comunicação com o tag!!", "", ""},
        // The request may have reached the tag and only its answer been lost.
        {"sem resposta", [](vr52sim::SimulatedReader& sim) { sim.SetFault(vr52sim::Fault::Silence); },
         RecordState::Unknown, "Erro de comunicação!!", "", ""},
    };
    // 526001 is 0x000806B1, which gives the 00.08.06.B1 expected in the table.
    const int32_t serial = 526001;
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The simulator lives through the whole loop, so the tag and the fault of the previous
        // case are cleared before this one prepares its own.
        sim().setActiveTag({});
        sim().SetFault(vr52sim::Fault::None);
        c.prepare(sim());
        ProductionRecord record(RecordSettingsFromEnvironment());
        // Repeats are allowed because the first case succeeds and holds the number; without that,
        // the second case would be answered AlreadyWritten and stop the test here.
        const Reservation reservation = record.Reserve(RequestFor(serial), true);
        ASSERT_EQ(reservation.kind, Kind::Reserved);
        // Marked before the port is opened, so the row already says a write is under way when the
        // tag may first be changed.
        record.StartWrite(reservation.id);
        ASSERT_TRUE(OpenCom1());
        EXPECT_EQ(record.Finish(reservation.id, WriteAndVerifySerialNumber(serial)).state, c.state);
        // The next case opens the port again, so this one must not leave it open.
        ClosePortIfOpen();
        // The newest row is last, so back() is this case's row although the earlier cases' rows
        // are in the same file.
        const RecordEntry entry = record.Latest({}).back();
        EXPECT_EQ(entry.state, c.state);
        EXPECT_EQ(entry.outcome, c.outcome);
        EXPECT_EQ(entry.written, c.written);
        EXPECT_EQ(entry.readBack, c.readBack);
        EXPECT_EQ(entry.serial, serial);
        EXPECT_EQ(entry.week, "05");
        EXPECT_EQ(entry.number, "001");
        EXPECT_FALSE(entry.utcTime.empty());
        EXPECT_FALSE(entry.localTime.empty());
    }
    // Only the first case holds the number; the failures freed theirs, so
    // the failures were not repeats but the first one was.
    ProductionRecord record(RecordSettingsFromEnvironment());
    // Each case opened the file anew, yet its row stays: five cases, five rows.
    const auto entries = record.Latest({});
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_FALSE(entries[0].repeat);
    // The first row held the number when each of these was reserved, so they are marked as repeats
    // even though their own writes did not succeed.
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_TRUE(entries[i].repeat) << i;
    // The later failures and the unknown outcome do not displace the first success.
    EXPECT_EQ(record.EarlierSuccess(serial)->id, entries[0].id);
}

class Record : public RecordFixture {};

// Finishes one number with each outcome and then asks for it again without allowing a repeat:
// AlreadyWritten means the number was kept, Reserved means it came free. An outcome that leaves
// open whether the tag was changed keeps the number.
TEST_F(Record, AFailedOrReleasedWriteFreesTheNumberAndAnUnverifiedOneKeepsIt)
{
    ProductionRecord record(settings());
    const struct {
        SerialWriteOutcome outcome;
        RecordState state;
        bool keepsNumber;
    } cases[] = {
        {SerialWriteOutcome::WriteFailed, RecordState::Unknown, true},
        {SerialWriteOutcome::WriteRefused, RecordState::Failed, false},
        {SerialWriteOutcome::Mismatch, RecordState::Failed, false},
        {SerialWriteOutcome::ReadBackFailed, RecordState::Unverified, true},
        {SerialWriteOutcome::ReadBackRefused, RecordState::Unverified, true},
        {SerialWriteOutcome::Verified, RecordState::Written, true},
    };
    // Incremented before use, so the cases get 101 to 106 in table order and cannot disturb one
    // another.
    int32_t serial = 100;
    for (const auto& c : cases) {
        ++serial;
        const Reservation first = record.Reserve(RequestFor(serial), false);
        ASSERT_EQ(first.kind, Kind::Reserved);
        record.Finish(first.id, MadeUpReport(c.outcome, "W", "R"));
        EXPECT_EQ(record.Latest({}).back().state, c.state) << serial;
        const Reservation again = record.Reserve(RequestFor(serial), false);
        EXPECT_EQ(again.kind, c.keepsNumber ? Kind::AlreadyWritten : Kind::Reserved) << serial;
        // The second reservation of a freed number is given back without a write. A refused one
        // created no row, so there is nothing to release.
        if (again.kind == Kind::Reserved)
            record.Release(again.id, "Erro ao abrir a porta serial!!");
    }
    const auto entries = record.Latest({});
    EXPECT_EQ(entries.back().outcome, "linha"); // the made-up report's lines, summary left out
    // Rows so far: index 0 is 101, whose second request was refused and left no row, index 1 is
    // 102 finished, and index 2 is 102 reserved again and released. The text given to Release
    // becomes the outcome.
    EXPECT_EQ(entries[2].outcome, "Erro ao abrir a porta serial!!");
    EXPECT_EQ(entries[2].state, RecordState::Failed);
    EXPECT_EQ(record.Reserve(RequestFor(102), false).kind, Kind::Reserved); // released: free again
}

// Two records open on one file at the same time stand for two stations, so the refusal must come
// from the file and not from memory.
TEST_F(Record, ARepeatIsRefusedThenAllowedAndMarked)
{
    ProductionRecord first(settings("Linha 1"));
    const Reservation written = first.Reserve(RequestFor(526001), false);
    first.Finish(written.id, MadeUpReport(SerialWriteOutcome::Verified, "00.08.06.B1", "00.08.06.B1"));

    ProductionRecord second(settings("Linha 2"));
    const Reservation refused = second.Reserve(RequestFor(526001), false);
    ASSERT_EQ(refused.kind, Kind::AlreadyWritten);
    // The refusal carries the row that holds the number, which lets the message name the station
    // and time of the first write.
    EXPECT_EQ(refused.holder->station, "Linha 1");
    EXPECT_EQ(AlreadyWrittenText(*refused.holder),
              "Número de série 526001 já gravado em " + refused.holder->localTime + " (Linha 1).");

    const Reservation repeat = second.Reserve(RequestFor(526001), true);
    ASSERT_EQ(repeat.kind, Kind::Reserved);
    EXPECT_TRUE(repeat.repeat);
    second.Finish(repeat.id, MadeUpReport(SerialWriteOutcome::Verified, "00.08.06.B1", "00.08.06.B1"));
    const auto entries = second.Latest({});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0].repeat);
    EXPECT_TRUE(entries[1].repeat);
    EXPECT_EQ(entries[1].state, RecordState::Written);
    // The repeat also ended as Written, but the earlier success is still the row of Linha 1 and
    // not the newest one.
    EXPECT_EQ(second.EarlierSuccess(526001)->station, "Linha 1");
}

// However old it is, only a person gives a reservation back, and the
// record keeps who did it and why.
TEST_F(Record, AReservationInUseIsHandedOutOnlyWhenAPersonReleasesIt)
{
    ProductionRecord writing(settings("Linha 1"));
    const Reservation held = writing.Reserve(RequestFor(7), false);
    ASSERT_EQ(held.kind, Kind::Reserved);
    writing.StartWrite(held.id);

    ProductionRecord other(settings("Linha 2"));
    const Reservation busy = other.Reserve(RequestFor(7), true); // not even as a repeat
    ASSERT_EQ(busy.kind, Kind::Busy);
    EXPECT_EQ(busy.holder->id, held.id);
    EXPECT_EQ(busy.holder->state, RecordState::Writing);

    // A reason of spaces counts as blank. Both attempts throw before changing anything, since the
    // release that follows still finds the number held.
    for (const char* blank : {"", "  "})
        EXPECT_THROW(other.ReleaseReservation({7, std::nullopt, blank}), RecordError) << "a reason is required";
    // The fields are the serial, an optional row id and the reason; without an id, whatever row
    // holds the serial is meant.
    const ReleaseResult released = other.ReleaseReservation({7, std::nullopt, "tag conferido: sem número"});
    ASSERT_EQ(released.kind, ReleaseResult::Kind::Released);
    EXPECT_EQ(released.entry->id, held.id);
    const Reservation taken = other.Reserve(RequestFor(7), false);
    ASSERT_EQ(taken.kind, Kind::Reserved);
    // A released row no longer stands in the way, so no holder is reported, unlike a reservation
    // taken over from a dead process.
    EXPECT_FALSE(taken.holder);

    // The released row stays as the oldest entry, and the new reservation is a row of its own
    // after it.
    const RecordEntry kept = other.Latest({}).front();
    EXPECT_EQ(kept.state, RecordState::Released);
    EXPECT_NE(kept.releasedBy.find("(Linha 2)"), std::string::npos) << kept.releasedBy;
    EXPECT_EQ(kept.releaseReason, "tag conferido: sem número");
    // 19 characters is the length of a date and time written as YYYY-MM-DD HH:MM:SS.
    EXPECT_EQ(kept.releasedTime.size(), 19u) << kept.releasedTime;
    EXPECT_NE(RecordFields(kept).back().find("tag conferido: sem número"), std::string::npos);
}

// Sets up one number known to be written (11), one whose outcome was lost (12) and one that was
// not reserved at all (13), then tries to release each.
TEST_F(Record, OnlyANumberNobodyKnowsToBeInATagCanBeReleased)
{
    ProductionRecord record(settings());
    const Reservation written = record.Reserve(RequestFor(11), false);
    record.StartWrite(written.id);
    record.Finish(written.id, MadeUpReport(SerialWriteOutcome::Verified, "W", "W"));
    const Reservation unknown = record.Reserve(RequestFor(12), false);
    record.StartWrite(unknown.id);
    record.Finish(unknown.id, MadeUpReport(SerialWriteOutcome::WriteFailed, "", ""));

    const ReleaseRequest ofWritten{11, std::nullopt, "engano"};
    const ReleaseResult refused = record.ReleaseReservation(ofWritten);
    EXPECT_EQ(refused.kind, ReleaseResult::Kind::NotReleasable);
    EXPECT_NE(ReleaseRefusalText(ofWritten, refused).find("está gravado"), std::string::npos);
    EXPECT_EQ(record.ReleaseReservation({13, std::nullopt, "nada"}).kind, ReleaseResult::Kind::NothingHeld);
    // The id belongs to the row of 11 while the serial is 12. Both must match one row, so a
    // mistyped id releases neither number.
    EXPECT_EQ(record.ReleaseReservation({12, written.id, "a linha errada"}).kind, ReleaseResult::Kind::NothingHeld);

    // An unknown outcome blocks the number like a success does, and the refused release just above
    // has not loosened it.
    EXPECT_EQ(record.Reserve(RequestFor(12), false).kind, Kind::AlreadyWritten);
    EXPECT_EQ(record.ReleaseReservation({12, unknown.id, "tag conferido"}).kind, ReleaseResult::Kind::Released);
    EXPECT_EQ(record.Reserve(RequestFor(12), false).kind, Kind::Reserved);
}

namespace {
// What a tag's factory ID read back says of `serial`.
SerialReadReport ReadOf(SerialReadOutcome outcome, int32_t held)
{
    return {outcome, {"TAG lido!!"}, 0, "00.00.00." + std::to_string(held), held};
}
} // namespace

// Two stations settle the same lost outcome at once, each from its own read:
// the first change stands, the second changes nothing and says so, as when
// a person released the number meanwhile.
TEST_F(Record, ALostOutcomeSettledElsewhereMeanwhileIsLeftAsTheOtherKeptIt)
{
    ProductionRecord line1(settings("Linha 1"));
    ProductionRecord line2(settings("Linha 2"));
    for (int32_t serial : {21, 22}) {
        // Each serial gets a running number of its own, here 21 and 22, in the same week.
        const Reservation lost = line1.Reserve(RequestFor(serial, "05", std::to_string(serial)), false);
        line1.StartWrite(lost.id);
        line1.Finish(lost.id, MadeUpReport(SerialWriteOutcome::WriteFailed, "", ""));
    }
    // Both stations fetch the row while its outcome is still unknown. Taking the targets before
    // either settles is what creates the conflict.
    const SettleResult mine = line1.SettleTarget(21);
    const SettleResult theirs = line2.SettleTarget(21);
    ASSERT_TRUE(mine.entry && theirs.entry);
    // The tag was read as holding 5 and not 21, so the write is settled as failed and 21 comes
    // free.
    EXPECT_EQ(line2.Settle(*theirs.entry, ReadOf(SerialReadOutcome::HoldsOther, 5)).kind, SettleResult::Kind::Failed);
    // This read says the opposite, but the row is no longer as it was when fetched. Settle changes
    // nothing and returns the row as the other station left it.
    const SettleResult late = line1.Settle(*mine.entry, ReadOf(SerialReadOutcome::Holds, 21));
    EXPECT_EQ(late.kind, SettleResult::Kind::Changed);
    ASSERT_TRUE(late.entry);
    EXPECT_EQ(late.entry->state, RecordState::Failed);
    EXPECT_NE(late.entry->settledBy.find("(Linha 2)"), std::string::npos) << late.entry->settledBy;
    EXPECT_EQ(line1.SettleTarget(21).kind, SettleResult::Kind::NotUnknown);

    // The same conflict again, this time with a person's release coming between the fetch and the
    // settling.
    const SettleResult target = line1.SettleTarget(22);
    ASSERT_EQ(line2.ReleaseReservation({22, std::nullopt, "tag perdido"}).kind, ReleaseResult::Kind::Released);
    EXPECT_EQ(line1.Settle(*target.entry, ReadOf(SerialReadOutcome::Holds, 22)).kind, SettleResult::Kind::Changed);
    EXPECT_EQ(line1.Latest({"", 22, std::nullopt}).back().state, RecordState::Released);
    EXPECT_EQ(line1.Reserve(RequestFor(21, "05", "21"), false).kind, Kind::Reserved) << "21 free: its tag held 5";
}

// Uses a separate process, since a reservation counts as left behind only once the process that
// made it is gone.
TEST_F(Record, AProcessKilledAfterReservingLeavesAReservationThisStationTakesOver)
{
    CliProcess worker({VR52LQ_RECORD_WORKER, "hold", "Linha 1", "7"});
    // The worker prints this word when it holds the number; going on earlier could let this
    // process reserve 7 first.
    ASSERT_TRUE(worker.WaitForOutput("reservado", std::chrono::seconds(30))) << worker.err;

    ProductionRecord sameStation(settings("Linha 1"));
    EXPECT_EQ(sameStation.Reserve(RequestFor(7), false).kind, Kind::Busy); // still alive: still writing

    worker.Interrupt();
    EXPECT_EQ(worker.Finish(), -1); // died of the signal, nothing cleaned up
    ProductionRecord otherStation(settings("Linha 2"));
    // The process is dead by now, yet another station still gets Busy, and the row stays Reserved.
    const Reservation busy = otherStation.Reserve(RequestFor(7), false);
    ASSERT_EQ(busy.kind, Kind::Busy); // cannot know that process: a person must release it
    EXPECT_EQ(busy.holder->state, RecordState::Reserved);
    EXPECT_EQ(busy.holder->station, "Linha 1");

    // This record was opened while the worker was alive, so the takeover has to happen in Reserve
    // itself and not just at opening.
    const Reservation taken = sameStation.Reserve(RequestFor(7), false);
    ASSERT_EQ(taken.kind, Kind::Reserved);
    // Here the holder names the reservation that was taken over, although the answer is Reserved.
    EXPECT_EQ(taken.holder->id, busy.holder->id);
    const auto entries = sameStation.Latest({});
    ASSERT_EQ(entries.size(), 2u);
    // The dead process's row is closed as Abandoned and kept, and the new reservation is added
    // after it.
    EXPECT_EQ(entries[0].state, RecordState::Abandoned);
    EXPECT_EQ(entries[1].state, RecordState::Reserved);
}

// Another program holds the file's write lock while a write of this machine
// was left unfinished: the opening tidies it only if the lock comes at
// once, so the command waits one limit, not two.
TEST_F(Record, ALockHeldOverAnUnfinishedWriteCostsOneLimit)
{
    // Leaves a row in the writing state whose process is dead, so the next opening has something
    // to tidy.
    StoppedWriter killed("Linha 1", 8);
    ASSERT_TRUE(killed.Writing()) << killed.Err();
    killed.Kill();
    // A plain connection, outside the record's own code, plays the other program.
    const auto holder = OpenSqliteDatabase({path()});
    holder->Begin(); // the write lock, held

    RecordSettings quick = settings("Linha 2");
    quick.lockTimeout = std::chrono::seconds(3);
    const auto start = std::chrono::steady_clock::now();
    // Opening and reserving are timed together, because each of them could wait for the lock.
    try {
        ProductionRecord record(quick);
        record.Reserve(RequestFor(9), false);
        ADD_FAILURE() << "reserved under another program's lock";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("outro programa mantém o registro bloqueado há mais de 3 s"),
                  std::string::npos)
            << e.what();
    }
    // With a limit of 3 s, waiting at both steps would take 6 s. The upper bound of 5 s tells the
    // two apart and leaves 2 s for a slow machine.
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(3));
    EXPECT_LT(waited, std::chrono::seconds(5)) << "one limit, not two";

    // The lock must be given up first, otherwise the next opening could not tidy the row either.
    holder->Rollback();
    const auto entries = ProductionRecord(settings("Linha 2")).Latest({});
    // One row means that the reservation of 9 that timed out left nothing behind.
    ASSERT_EQ(entries.size(), 1u);
    // The process died after its write had begun, so the tag may or may not have the number:
    // Unknown, where a mere reservation becomes Abandoned.
    EXPECT_EQ(entries[0].state, RecordState::Unknown) << "tidied at the next opening";
}

TEST_F(Record, TwoStationsRacingForTheSameNumbersEachGetOneWinner)
{
    std::string failure;
    // Both stations try the same 200 numbers, and the result maps each serial to how many
    // reservations of it succeeded.
    const auto winners = RaceTwoStations(1000, 200, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_EQ(winners.size(), 200u);
    for (const auto& [serial, count] : winners)
        EXPECT_EQ(count, 1) << serial;
    ProductionRecord record(settings());
    // A lost race adds no row, so 200 numbers leave 200 rows and not 400.
    EXPECT_EQ(record.Latest({}).size(), 200u);
}

// The window and the tool, or two windows, opening a record file that does not
// exist yet at the same moment: each opens it (the first switches it to
// write-ahead logging while the others wait). Several rounds, since the
// moment is narrow.
TEST_F(Record, StationsOpeningANewFileAtOnceAllOpenIt)
{
    constexpr int kRounds = 20;
    constexpr int kStations = 6;
    for (int round = 0; round < kRounds; ++round) {
        RecordSettings fresh = settings();
        // A different path in each round, because only the first opening of a file meets the case
        // under test.
        fresh.path = folder_.path("rodada" + std::to_string(round) + "/registro.sqlite");
        // Holds the threads back until all six have arrived, so that they open the file as close
        // together as possible.
        std::latch go(kStations);
        std::atomic<int> opened = 0;
        // Sized beforehand, with one slot per thread, so the threads write without a lock; the
        // slots are read after the joins.
        std::vector<std::string> errors(kStations);
        std::vector<std::thread> stations;
        for (int s = 0; s < kStations; ++s)
            stations.emplace_back([&, s] {
                go.arrive_and_wait();
                try {
                    ProductionRecord record(fresh);
                    record.Latest({});
                    // Reached only when both the opening and the first query worked.
                    ++opened;
                } catch (const RecordError& e) {
                    errors[s] = e.what();
                }
            });
        for (auto& station : stations)
            station.join();
        for (const std::string& error : errors)
            EXPECT_EQ(error, "") << "round " << round;
        ASSERT_EQ(opened, kStations) << "round " << round;
    }
}

// Each record keeps the moment in universal time and in the station's own,
// the latter with its offset, whole hours or not, ahead of or behind UTC.
TEST_F(Record, LocalTimeCarriesTheStationsOffset)
{
    const char* const before = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the text that getenv returned; the pointer
    // itself serves later just to tell unset from empty.
    const std::string kept = before ? before : "";
    const struct {
        const char* zone; // POSIX: the offset is the time to add to reach UTC
        const char* offset;
        int minutesAhead;
    } zones[] = {{"<-03>3", "-0300", -180}, {"<+0530>-5:30", "+0530", 330}, {"UTC0", "+0000", 0}};
    // Opened once, before the zone changes, so each entry must take the zone in force when it is
    // reserved.
    ProductionRecord record(settings());
    int32_t serial = 700;
    for (const auto& z : zones) {
        ::setenv("TZ", z.zone, 1);
        ::tzset();
        const Reservation reservation = record.Reserve(RequestFor(++serial), false);
        record.Finish(reservation.id, MadeUpReport(SerialWriteOutcome::Verified, "W", "W"));
        const RecordEntry entry = record.Latest({}).back();
        EXPECT_EQ(entry.serverTime.size(), 19u) << entry.serverTime; // the record's own clock, in UTC
        // 19 characters of date and time, a space and 5 of offset make 25, so the offset starts at
        // position 20.
        ASSERT_EQ(entry.localTime.size(), 25u) << entry.localTime;
        EXPECT_EQ(entry.localTime.substr(20), z.offset) << z.zone;
        // The two clocks of one moment differ by the offset.
        std::tm utc{}, local{};
        ASSERT_TRUE(strptime(entry.utcTime.c_str(), "%Y-%m-%d %H:%M:%S", &utc)) << entry.utcTime;
        // The format ends at the seconds, so strptime leaves the offset unread and both texts are
        // parsed as bare clock times.
        ASSERT_TRUE(strptime(entry.localTime.c_str(), "%Y-%m-%d %H:%M:%S", &local)) << entry.localTime;
        // timegm reads both as UTC, so the difference is the offset alone: for -0300 it is -180 *
        // 60 = -10800 seconds.
        EXPECT_EQ(static_cast<long>(timegm(&local) - timegm(&utc)), z.minutesAhead * 60L) << z.zone;
    }
    if (before)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(Record, NextFreeNumberFollowsTheHighestTakenInTheWeek)
{
    ProductionRecord record(settings());
    EXPECT_EQ(record.NextFreeNumber("05", 2026), "001");
    auto write = [&](const std::string& week, const std::string& number, SerialWriteOutcome outcome) {
        // Week, two-digit year and number are joined and read as decimal, so 05, 26 and 001 give
        // 526001 with the leading zero gone.
        const int32_t serial = std::stoi(week + "26" + number);
        const Reservation reservation = record.Reserve(RequestFor(serial, week, number), false);
        record.Finish(reservation.id, MadeUpReport(outcome, "W", "R"));
    };
    write("05", "001", SerialWriteOutcome::Verified);
    write("05", "004", SerialWriteOutcome::Verified);
    write("05", "005", SerialWriteOutcome::WriteRefused); // free again
    write("06", "010", SerialWriteOutcome::Verified);    // another week
    // The highest number still taken is 004, so 005 is next; the gap at 002 and 003 is not filled.
    EXPECT_EQ(record.NextFreeNumber("05", 2026), "005");
    EXPECT_EQ(record.NextFreeNumber("06", 2026), "011");
    // The year counts as well as the week, so 2025 starts at 001.
    EXPECT_EQ(record.NextFreeNumber("05", 2025), "001");
    // A serial taken under another running number typed the same way is skipped.
    write("05", "0005", SerialWriteOutcome::Verified); // 05260005 is not 0526005
    // As serials, 0005 gives 5260005 and 005 gives 526005, so the two are different numbers to the
    // record.
    write("05", "005", SerialWriteOutcome::Verified);
    EXPECT_EQ(record.NextFreeNumber("05", 2026), "006");
}

TEST_F(Record, LatestFiltersBySerialDateAndCount)
{
    ProductionRecord record(settings());
    for (int32_t serial : {11, 12, 11, 13}) {
        // Repeats are allowed because 11 comes twice and its second reservation would otherwise be
        // refused.
        const Reservation reservation = record.Reserve(RequestFor(serial), true);
        record.Finish(reservation.id, MadeUpReport(SerialWriteOutcome::Verified, "W", "W"));
    }
    EXPECT_EQ(record.Latest({}).size(), 4u);
    EXPECT_EQ(record.Latest({"", 11, std::nullopt}).size(), 2u);
    // The count keeps the newest rows and not the first ones: of 11, 12, 11, 13 it leaves 11 and
    // 13.
    const auto lastTwo = record.Latest({"", std::nullopt, 2});
    ASSERT_EQ(lastTwo.size(), 2u);
    EXPECT_EQ(lastTwo[0].serial, 11); // oldest first
    EXPECT_EQ(lastTwo[1].serial, 13);
    // The date is a lower limit: one long past keeps every row, and one far ahead keeps none.
    EXPECT_EQ(record.Latest({"2000-01-01", std::nullopt, std::nullopt}).size(), 4u);
    EXPECT_TRUE(record.Latest({"9999-01-01", std::nullopt, std::nullopt}).empty());
}

TEST_F(Record, TheFileIsInWalModeKeepsItsRecordsAndRefusesANewerSchema)
{
    {
        ProductionRecord record(settings());
        const Reservation reservation = record.Reserve(RequestFor(1), false);
        record.Finish(reservation.id, MadeUpReport(SerialWriteOutcome::Verified, "W", "W"));
    }
    const auto db = OpenSqliteDatabase({path()});
    // SQLite stores write-ahead logging in the file itself, so a connection opened separately sees
    // it too.
    EXPECT_EQ(db->Query("PRAGMA journal_mode").at(0).at(0), "wal");
    EXPECT_EQ(ProductionRecord(settings()).Latest({}).size(), 1u);

    // Added beside the version already there, so finding its own version in the table must not be
    // enough for the program to accept the file.
    db->Query("INSERT INTO schema_version (version) VALUES ($1)", {std::to_string(kRecordSchemaVersion + 1)});
    try {
        ProductionRecord newer(settings());
        FAIL() << "a record of a newer program was opened";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("versão mais nova"), std::string::npos) << e.what();
    }
}

TEST_F(Record, APlaceThatCannotHoldTheFileIsSaidPlainly)
{
    RecordSettings blocked = settings();
    // The folder part of this path is about to be created as a plain file, so no folder can be
    // made there.
    blocked.path = folder_.path("arquivo") + "/registro.sqlite";
    std::FILE* plain = std::fopen(folder_.path("arquivo").c_str(), "w"); // a file where the folder would go
    ASSERT_NE(plain, nullptr);
    std::fclose(plain);
    try {
        ProductionRecord record(blocked);
        FAIL() << "opened a record under a plain file";
    } catch (const RecordError& e) {
        // The message must name the full path, so that the user can tell which setting to correct.
        EXPECT_NE(std::string(e.what()).find(blocked.path), std::string::npos) << e.what();
    }
}

TEST_F(Record, TheDefaultFileLivesInTheUsersDataFolder)
{
    ::unsetenv("VR52LQ_RECORD_PATH");
    ::setenv("XDG_DATA_HOME", folder_.path("dados").c_str(), 1);
    // With no path of its own set, the record goes under XDG_DATA_HOME.
    EXPECT_EQ(RecordSettingsFromEnvironment().path, folder_.path("dados") + "/vr52lq/registro-producao.sqlite");
    ProductionRecord record(RecordSettingsFromEnvironment());
    // Opening alone is enough to create the file in a data folder that had none.
    EXPECT_FALSE(FileContents(folder_.path("dados") + "/vr52lq/registro-producao.sqlite").empty());
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", folder_.path("casa").c_str(), 1);
    // Without XDG_DATA_HOME the path falls back to .local/share under HOME. Only the path is
    // computed here; no record is opened there.
    EXPECT_EQ(DefaultRecordPath(), folder_.path("casa") + "/.local/share/vr52lq/registro-producao.sqlite");
}

} // namespace
