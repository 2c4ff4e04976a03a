/*
 * Checks the page-write test in two layers. Page numbering, random bytes and counters are tested
 * as plain functions; the opening packet and the page writes run against the simulated reader,
 * through a port the fixture opens first. For those, the results are compared with the request
 * frames the simulator recorded and with the state of its tag.
 */
#include <set>
#include <string>
#include <vector>

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "active_tag/page_write_steps.h"
#include "sim_fixture.h"

using namespace vr52lq;
using vr52sim::Fault;
using Bytes = std::vector<uint8_t>;

namespace {
// Cuts the data out of a request frame: frame[4] holds its length and it begins at offset 6. With
// frame[4] = 5 the result is bytes 6 to 10. The frame must hold at least 6 + frame[4] bytes.
Bytes requestData(const Bytes& frame)
{
    return Bytes(frame.begin() + 6, frame.begin() + 6 + frame[4]);
}
} // namespace

TEST(PageWriteTest, PagesRunOneToFifteenAndWrap)
{
    int32_t page = kFirstTestPage;
    std::vector<int32_t> pages;
    for (int i = 0; i < 17; ++i, page = NextTestPage(page))
        pages.push_back(page);
    EXPECT_EQ(pages, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2}));
}

TEST(PageWriteTest, RandomBytesCoverZeroTo254AndNever255)
{
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i)
        for (uint8_t byte : RandomPageBytes())
            seen.insert(byte);
    // A byte has 256 possible values, so 255 different ones with 255 itself missing leave exactly
    // 0 to 254. The many rounds make it practically certain that each of them turns up.
    EXPECT_EQ(seen.size(), 255u);
    EXPECT_EQ(seen.count(255), 0u);
}

TEST(PageWriteTest, CountersAndTheirLines)
{
    PageWriteCounters counters;
    for (auto outcome : {PageWriteOutcome::Written, PageWriteOutcome::Written, PageWriteOutcome::TagRefused,
                         PageWriteOutcome::CommFailure, PageWriteOutcome::Written})
        Count(counters, outcome);
    EXPECT_EQ(CounterLines(counters),
              (std::vector<std::string>{"Gravação ok: 3", "Erro de gravação: 1", "Erro de comunicação: 1"}));
}

class PageWriteStepTest : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        ASSERT_TRUE(OpenCom1());
    }
    const std::array<uint8_t, 8> bytes_{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0xFE};
};

TEST_F(PageWriteStepTest, OpeningPacketIsTheWakeUpAndAnErroStillStarts)
{
    // Starts at a non-zero value, so the 0 expected below proves that the call sets it.
    uint8_t err = 0xFF;
    EXPECT_TRUE(StartPageWriteTest(err));
    EXPECT_EQ(err, 0);
    vr52sim::ActiveTagState tag;
    tag.answerErro = true;
    sim().setActiveTag(tag);
    // A refusal by the tag is reported in err but does not stop the test from starting, hence true
    // together with kErrTagRefused.
    EXPECT_TRUE(StartPageWriteTest(err));
    EXPECT_EQ(err, kErrTagRefused);
    for (const Bytes& frame : sim().Requests())
        EXPECT_EQ(requestData(frame), (Bytes{0x1C, 0x00, 0x0B, 0x70, 0x40}));
}

TEST_F(PageWriteStepTest, WrittenPageLogsItsAnswerBytes)
{
    const PageWriteStep step = WriteTestPage(3, bytes_);
    EXPECT_EQ(step.outcome, PageWriteOutcome::Written);
    EXPECT_EQ(step.entry, "10.20.30.40.50.60.70.FE");
    EXPECT_EQ(PageWriteLogLine(step), "3*10.20.30.40.50.60.70.FE");
    // Only the first 11 data bytes are compared: three leading bytes and the eight of bytes_.
    const Bytes data = requestData(sim().Requests().at(0));
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 11),
              (Bytes{0x54, 0x03, 0x03, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0xFE}));
    EXPECT_EQ(sim().activeTag().pages[3], bytes_);
}

TEST_F(PageWriteStepTest, FailuresGiveTheirEntryTexts)
{
    vr52sim::ActiveTagState tag;
    tag.answerErro = true;
    sim().setActiveTag(tag);
    PageWriteStep step = WriteTestPage(12, bytes_);
    EXPECT_EQ(step.outcome, PageWriteOutcome::TagRefused);
    EXPECT_EQ(PageWriteLogLine(step), "12*Página: 12: Erro na comunicação com o tag!!");

    // The tag is still set to answer with its error, yet the outcome below is CommFailure: a
    // damaged answer is judged by its checksum before its content counts.
    sim().InjectNext(Fault::BadChecksum);
    step = WriteTestPage(13, bytes_);
    EXPECT_EQ(step.outcome, PageWriteOutcome::CommFailure);
    EXPECT_EQ(step.err, kErrChecksum);
    EXPECT_EQ(PageWriteLogLine(step), "13*Erro de comunicação!!");
}
