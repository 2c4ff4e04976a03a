/*
 * Runs WriteWithRecord against a ProductionRecord built from the fixture's settings, with lambdas
 * in place of the tag write, and checks what the record holds afterwards. The steps object carries
 * the caller's part: whether a number may be repeated, how to write, and optionally how the record
 * calls are run. A verified report leaves the number Written, an exception leaves it Unknown and
 * an empty result leaves it Failed. That state then decides whether the same number can be taken
 * again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "record_fixture.h"
#include "recorded_serial_write.h"

using namespace vr52lq;
using namespace vr52lq::record;

namespace {

class WriteWithRecordFlow : public RecordFixture {
protected:
    // Needs at least one entry in the record: back() on an empty result is undefined, so call it
    // after a WriteWithRecord.
    RecordState lastState(ProductionRecord& productionRecord) { return productionRecord.Latest({}).back().state; }
};

// The exception may have come after the request reached the tag: the number
// stays taken, as unknown, until a person releases it.
TEST_F(WriteWithRecordFlow, AWriteThatEndsInAnExceptionKeepsItsNumberAsUnknown)
{
    ProductionRecord productionRecord(settings());
    const RecordedWriteSteps throwing{.allowRepeat = [](const RecordEntry&) { return false; },
                                      .write = [](const Reservation&) -> std::optional<SerialWriteReport> {
                                          throw std::runtime_error("a linha caiu");
                                      }};
    // The exception still reaches the caller after the record has taken its text, so both can be
    // checked.
    EXPECT_THROW(WriteWithRecord(productionRecord, RequestFor(526001), throwing), std::runtime_error);
    const auto kept = productionRecord.Latest({});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].state, RecordState::Unknown);
    EXPECT_EQ(kept[0].outcome, "Gravação interrompida: a linha caiu");
    // Reserving without the repeat flag shows that Unknown blocks the number just as a finished
    // write does.
    EXPECT_EQ(productionRecord.Reserve(RequestFor(526001), false).kind, Reservation::Kind::AlreadyWritten);
}

// Every call to the record goes through the caller's runner (the window runs
// them aside), and the write itself does not.
TEST_F(WriteWithRecordFlow, EveryRecordCallGoesThroughTheRunner)
{
    ProductionRecord productionRecord(settings());
    int calls = 0;
    bool writeInsideACall = false;
    bool inCall = false;
    const RecordedWriteSteps steps{
        .allowRepeat = [](const RecordEntry&) { return true; },
        .write = [&](const Reservation&) -> std::optional<SerialWriteReport> {
            // Samples the flag that the runner raises around call(); a write nested inside a
            // record call would leave this true.
            writeInsideACall = inCall;
            return MadeUpReport(SerialWriteOutcome::Verified, "W", "W");
        },
        .recordCall =
            [&](const std::function<void()>& call) {
                ++calls;
                inCall = true;
                call();
                inCall = false;
            }};
    const RecordedWrite first = WriteWithRecord(productionRecord, RequestFor(526001), steps);
    EXPECT_EQ(first.finished->state, RecordState::Written);
    EXPECT_EQ(calls, 3); // reserve, start, finish
    const RecordedWrite repeat = WriteWithRecord(productionRecord, RequestFor(526001), steps);
    EXPECT_TRUE(repeat.reservation.repeat);
    EXPECT_EQ(calls, 3 + 4); // reserve, reserve as a repeat, start, finish
    EXPECT_FALSE(writeInsideACall);
}

TEST_F(WriteWithRecordFlow, NothingSentFreesTheNumberWithItsReasonAndARefusedRepeatSendsNothing)
{
    ProductionRecord productionRecord(settings());
    int writes = 0;
    RecordedWriteSteps steps{.allowRepeat = [](const RecordEntry&) { return false; },
                             .write = [&](const Reservation&) -> std::optional<SerialWriteReport> {
                                 ++writes;
                                 return std::nullopt;
                             },
                             .nothingSentReason = "Erro ao abrir a porta serial!!"};
    EXPECT_FALSE(WriteWithRecord(productionRecord, RequestFor(526001), steps).report);
    EXPECT_EQ(productionRecord.Latest({}).back().outcome, "Erro ao abrir a porta serial!!");
    EXPECT_EQ(lastState(productionRecord), RecordState::Failed);

    steps.write = [&](const Reservation&) -> std::optional<SerialWriteReport> {
        ++writes;
        return MadeUpReport(SerialWriteOutcome::Verified, "00.08.06.B1", "00.08.06.B1");
    };
    // allowRepeat still says no, so getting a report here shows that the Failed entry had freed
    // 526001.
    EXPECT_TRUE(WriteWithRecord(productionRecord, RequestFor(526001), steps).report);
    const RecordedWrite refused = WriteWithRecord(productionRecord, RequestFor(526001), steps);
    EXPECT_EQ(refused.reservation.kind, Reservation::Kind::AlreadyWritten);
    EXPECT_FALSE(refused.report);
    // One write sent nothing and one was verified; the refused third attempt did not reach the
    // lambda.
    EXPECT_EQ(writes, 2);
}

} // namespace
