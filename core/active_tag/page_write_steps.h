#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The repeated page-write test of an active tag: every step writes one page,
// 1 to 15 in turn, with eight random bytes, and counts how it went. The
// window's "Iniciar Teste" and the command-line tool's page-test both run
// their steps through here.
namespace vr52lq {

constexpr int32_t kFirstTestPage = 1;
constexpr int32_t kLastTestPage = 15;

// The page after `page`: 1, 2, .. 15, then 1 again.
int32_t NextTestPage(int32_t page);

// Eight draws, each uniform over 0..254 (the tag's erased value 255 is never
// written, so a page that reads back 255 was not written).
std::array<uint8_t, 8> RandomPageBytes();

// With the port open: the packet that wakes the tag before a test (instruction
// 0, 28 bits, data 0B 70). True when the reader answered, an "ERRO" from the
// tag included.
bool StartPageWriteTest(uint8_t& err);

enum class PageWriteOutcome { Written, TagRefused, CommFailure };

struct PageWriteStep {
    int32_t page = kFirstTestPage;
    PageWriteOutcome outcome = PageWriteOutcome::CommFailure;
    uint8_t err = 0;
    std::string entry; // UTF-8: the answer bytes "01.02..", or the failure text
};

// With the port open: writes `page` (instruction 3, 84 bits) with `bytes`.
PageWriteStep WriteTestPage(int32_t page, const std::array<uint8_t, 8>& bytes);

// "p*T", the line the test log keeps for a step (UTF-8).
std::string PageWriteLogLine(const PageWriteStep& step);

struct PageWriteCounters {
    int32_t writesOk = 0;
    int32_t writeErrors = 0;
    int32_t commErrors = 0;
};
void Count(PageWriteCounters& counters, PageWriteOutcome outcome);

// "Gravação ok: n", "Erro de gravação: n", "Erro de comunicação: n" (UTF-8):
// the three counter labels, and the totals that close the log.
std::vector<std::string> CounterLines(const PageWriteCounters& counters);

} // namespace vr52lq
