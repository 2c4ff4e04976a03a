/*
 * Provides the single steps of the page-write test, leaving the loop to the caller. A step writes
 * given bytes to one page and returns the outcome with its text, which then feeds the log line and
 * the counters. The only state kept here between calls is the random generator.
 */
#include "active_tag/page_write_steps.h"

#include <algorithm>
#include <random>

#include "exchange/frame_exchange.h"
#include "reports/report_lines.h"
#include "reader/active_tag.h"
#include "text/messages.h"

namespace vr52lq {
namespace {
constexpr uint8_t kReadAll = 0;
constexpr uint8_t kWritePage = 3;
constexpr uint8_t kWakeBits = 28;
// The nine data bytes of a write supply 72 of these bits; the other 12 are the control and check.
constexpr uint8_t kPageBits = 84;    // control, page number, eight bytes, check
constexpr std::size_t kAnswerBytes = 301;

std::string pageEntry(const PageWriteStep& step, const std::array<uint8_t, kAnswerBytes>& answer)
{
    switch (step.outcome) {
    case PageWriteOutcome::Written:
        return ActiveTagAnswerLine(kWritePage, answer, 0);
    case PageWriteOutcome::TagRefused:
        return msg::kPagePrefix + std::to_string(step.page) + ": " + msg::kTagError;
    case PageWriteOutcome::CommFailure:
        break;
    }
    return msg::kCommErrorLine;
}
} // namespace

int32_t NextTestPage(int32_t page)
{
    // A page beyond the last also goes back to the first, so the result never passes
    // kLastTestPage.
    return page >= kLastTestPage ? kFirstTestPage : page + 1;
}

std::array<uint8_t, 8> RandomPageBytes()
{
    // Seeded once from the system's entropy: steps that follow each other
    // quickly still get different contents.
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are included, so 255 is never drawn. The draw is in int because the standard
    // distribution does not support uint8_t.
    std::uniform_int_distribution<int> draw(0, 254);
    std::array<uint8_t, 8> bytes{};
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(draw(generator));
    return bytes;
}

bool StartPageWriteTest(uint8_t& err)
{
    const uint8_t wake[] = {0x0B, 0x70};
    std::array<uint8_t, kAnswerBytes> answer{};
    // True means the reader answered; a refusal by the tag shows only in `err`.
    return CmdActiveTag(0, 0, kReadAll, kWakeBits, wake, answer, err);
}

PageWriteStep WriteTestPage(int32_t page, const std::array<uint8_t, 8>& bytes)
{
    // The page goes first as a single byte, so only numbers from 0 to 255 arrive unchanged.
    std::array<uint8_t, 9> data{static_cast<uint8_t>(page)};
    std::copy(bytes.begin(), bytes.end(), data.begin() + 1);
    std::array<uint8_t, kAnswerBytes> answer{};
    PageWriteStep step;
    step.page = page;
    const bool done = CmdActiveTag(0, 0, kWritePage, kPageBits, data, answer, step.err);
    if (!done)
        step.outcome = PageWriteOutcome::CommFailure;
    else if (step.err == kErrTagRefused)
        step.outcome = PageWriteOutcome::TagRefused;
    else
        step.outcome = PageWriteOutcome::Written;
    // Needs the outcome already set, since that selects the text; the answer bytes are used only
    // for a successful write.
    step.entry = pageEntry(step, answer);
    return step;
}

std::string PageWriteLogLine(const PageWriteStep& step)
{
    return std::to_string(step.page) + "*" + step.entry;
}

// Adds to exactly one counter per step, so the three together give the number of steps counted.
void Count(PageWriteCounters& counters, PageWriteOutcome outcome)
{
    switch (outcome) {
    case PageWriteOutcome::Written:
        ++counters.writesOk;
        break;
    case PageWriteOutcome::TagRefused:
        ++counters.writeErrors;
        break;
    case PageWriteOutcome::CommFailure:
        ++counters.commErrors;
        break;
    }
}

std::vector<std::string> CounterLines(const PageWriteCounters& counters)
{
    return {msg::kWritesOk + std::to_string(counters.writesOk),
            msg::kWriteErrors + std::to_string(counters.writeErrors),
            msg::kCommErrors + std::to_string(counters.commErrors)};
}

} // namespace vr52lq
