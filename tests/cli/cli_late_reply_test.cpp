#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"

using vr52sim::Fault;

namespace {
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

// The tool runs once a command: a reply that comes 7 s after its request,
// when the call that asked has given up and ended, must not become the answer
// of the next call, a new process that knows nothing of the first.
class CliLateReply : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        sim().setParameter(14, {0x2D}); // read timeout 45 s
        sim().setParameter(8, {0x05});  // facility code
        sim().setParameter(0, {0x01, 0xE2, 0x40});
        sim().setTag("0012345678");
    }

    void expectTimedOut(const std::string& command)
    {
        const CliResult run = cli({"--trace", command});
        EXPECT_EQ(run.exitCode, 1) << command << ": " << run.out << run.err;
        EXPECT_TRUE(has(run.err, "falha: byERR = 07")) << command << ": " << run.out << run.err;
    }
};

TEST_F(CliLateReply, TheNextCallGetsItsOwnAnswer)
{
    const struct {
        std::string first, next;
        std::string answer;
    } cases[] = {
        {"read-timeout", "read-facility", "Leitura concluída: $05\n"},
        {"read-serial", "read-tag", "Hexa: 0012345678 - Decimal: 305419896\n"},
    };
    for (const auto& c : cases) {
        sim().InjectNext(Fault::LateReply);
        expectTimedOut(c.first);
        const CliResult run = cli({"--trace", c.next});
        EXPECT_EQ(run.exitCode, 0) << c.next << ": " << run.out << run.err;
        EXPECT_TRUE(has(run.out, c.answer)) << c.next << ": " << run.out << run.err;
        // The trace shows what was thrown away, before the request.
        const auto late = run.err.find(" | atrasada, descartada\n");
        EXPECT_NE(late, std::string::npos) << run.err;
        EXPECT_LT(late, run.err.find(" TX AA genérica")) << run.err;
    }
}

TEST_F(CliLateReply, AReaderThatAlwaysAnswersLateFailsEveryCall)
{
    // Each call gives up on its own reply; none takes the one before's.
    sim().SetFault(Fault::LateReply);
    expectTimedOut("read-timeout");
    expectTimedOut("read-facility");
}
