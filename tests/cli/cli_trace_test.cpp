/*
 * Runs the command line program against a simulated reader and checks the text it decodes from the
 * frames, with --trace on stderr and with monitor on stdout. Commands that end by themselves go
 * through cli(), and the tests read their finished output. Captures and monitors run as a
 * CliProcess instead: the test waits for the line that says it is listening, makes the simulator
 * send, and then takes the exit code from Finish(). Sending before that line could lose the frame.
 * The expected checksums are the low byte of the sum of the frame's bytes up to and including the
 * 03.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "temp_folder.h"

using vr52sim::Fault;
using Clock = std::chrono::steady_clock;

namespace {
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

class CliTrace : public CliFixture {};

TEST_F(CliTrace, TraceDecodesEveryFrameOnStderr)
{
    // The decimal in the expected lines is this tag read as hexadecimal: 0x12345678 is 305419896.
    sim().setTag("0012345678");
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"--trace", "beep"},
         {" TX AA genérica | H Bipe | L=0 | soma 31 certa\n",
          " RX AA genérica | resposta a H Bipe | L=2 | 4F 4B \"OK\" | soma 85 certa | OK\n"}},
        {{"--trace", "read-tag"},
         {" TX AA genérica | B Leitura de tag | L=1 | 4E \"N\" | soma 7A certa | sem verificar E1\n",
          " | soma F7 certa | tag 0012345678, decimal 305419896\n"}},
    };
    for (const auto& c : cases) {
        const CliResult run = cli(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        for (const auto& line : c.lines)
            EXPECT_TRUE(has(run.err, line)) << c.args[1] << ": " << run.err;
    }
}

TEST_F(CliTrace, AFailedReadShowsTheWrongChecksumAndTheByErr)
{
    sim().setTag("0012345678");
    // The simulator answers with a checksum one above the right one, F8 for F7. The tag is still
    // decoded in the trace, but the command must fail, with the same byERR in the trace and in the
    // closing message.
    sim().SetFault(Fault::BadChecksum);
    const CliResult run = cli({"--trace", "read-tag"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(has(run.err, " | soma F8 errada, deveria ser F7 | tag 0012345678")) << run.err;
    EXPECT_TRUE(has(run.err, "falha: byERR = 08 (soma da resposta não confere)\n")) << run.err;
    EXPECT_TRUE(run.err.ends_with("Erro de comunicação!! byERR = 08\n")) << run.err;
}

TEST_F(CliTrace, ABeepAnsweredWithoutDataIsDoneAndNotCalledARefusal)
{
    // The reply comes with L=0 in place of the "OK" bytes. Its checksum still holds:
    // 02+AA+1E+00+1C+03 = E9.
    sim().SetFault(Fault::EmptyReply);
    const CliResult run = cli({"--trace", "beep"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(has(run.err, " RX AA genérica | resposta a H Bipe | L=0 | soma E9 certa | feito (resposta sem dados)\n"))
        << run.err;
    // No exclamation mark may appear anywhere on stderr, as the error messages carry one.
    EXPECT_FALSE(has(run.err, "!")) << run.err;
    EXPECT_FALSE(has(run.err, "recusado")) << run.err;
}

TEST_F(CliTrace, ListUploadShowsTheBlocksAndTheirAnswers)
{
    const TempFolder folder;
    const std::string file = folder.path("lista.txt");
    // A header line and two records, so the count written to the reader must be 2.
    std::ofstream(file, std::ios::binary) << "VR52LQ\r\n9BEA01*PORTA\r\n9BEA02*GARAGEM\r\n";
    const CliResult run = cli({"--trace", "upload-list", file});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(has(run.err, "grava endereço da lista = $B000\n")) << run.err;
    EXPECT_TRUE(has(run.err, "grava quantidade de registros da lista = 2\n")) << run.err;
    // Each record fills 21 characters: six of code, the asterisk and a name padded with spaces to
    // 14, so PORTA is followed by nine spaces and GARAGEM by seven. A 000000* entry follows the
    // last one and is not part of the count of 2.
    EXPECT_TRUE(has(run.err, "grava o bloco em $B000: 9BEA01*PORTA         9BEA02*GARAGEM       000000*")) << run.err;
    EXPECT_FALSE(has(run.err, "!")) << run.err;
}

TEST_F(CliTrace, CaptureTraceShowsTheFramesAndTheAnswers)
{
    CliProcess process(command({"--trace", "capture", "--protocol", "2", "--frames", "1", "--answer", "beep"}));
    ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", std::chrono::seconds(10))) << process.err;
    sim().StartMaster(2, "0012345678", 50, 1);
    EXPECT_EQ(process.Finish(), 0) << process.err;
    EXPECT_TRUE(has(process.err, " RX tag capturado, protocolo 1 ou 2 (VR52LQ) | 02 56 52 ")) << process.err;
    EXPECT_TRUE(has(process.err, " | tag 0012345678, decimal 305419896\n")) << process.err;
    // This frame comes from --answer: the capture itself sends the beep once it has the tag.
    EXPECT_TRUE(has(process.err, " TX AA genérica | H Bipe | L=0 | soma 31 certa\n")) << process.err;
}

TEST_F(CliTrace, MonitorPrintsWhatTheReaderSendsAndSendsNothing)
{
    sim().SetPaced(true, 19200);
    CliProcess process(command({"monitor", "--seconds", "2"}));
    ASSERT_TRUE(process.WaitForOutput("(nada é enviado)...\n", std::chrono::seconds(10))) << process.err;
    // Armed before the master starts, so the three noise bytes come ahead of its first frame. They
    // must be reported on their own and cost none of the three frames.
    sim().InjectNext(Fault::NoiseBeforeFrame);
    sim().StartMaster(1, "0012345678", 100, 3);
    const auto start = Clock::now();
    EXPECT_EQ(process.Finish(), 0) << process.err;
    // The monitor ends by itself after its 2 seconds; the rest is slack for a slow machine.
    EXPECT_LT(ElapsedMs(start), 5000);
    // rfind() with position 0 can match only at the start of the text, so this checks a prefix.
    EXPECT_EQ(process.out.rfind("Velocidade da comunicação: 19200bps\n", 0), 0u) << process.out;
    EXPECT_TRUE(has(process.out, " RX ruído | 41 7E FF \"A~ÿ\" | bytes fora de quadro\n")) << process.out;
    std::size_t frames = 0;
    for (auto at = process.out.find("tag capturado"); at != std::string::npos; at = process.out.find("tag capturado", at + 1))
        ++frames;
    EXPECT_EQ(frames, 3u) << process.out;
    EXPECT_TRUE(has(process.out, " | tag 0012345678, decimal 305419896\n")) << process.out;
    EXPECT_TRUE(process.out.ends_with("\nMonitor finalizado!\n")) << process.out;
    EXPECT_TRUE(sim().ReceivedBytes().empty());
}

TEST_F(CliTrace, MonitorSeesBothSidesOfATappedLine)
{
    CliProcess process(command({"monitor", "--seconds", "1"}));
    ASSERT_TRUE(process.WaitForOutput("(nada é enviado)...\n", std::chrono::seconds(10))) << process.err;
    // Three pieces in one burst: a beep request of nine bytes, its reply of ten, and the first two
    // bytes of a frame that never goes on. The request's checksum is 02+AA+1E+48+00+1C+03 = 131,
    // of which 31 is sent. The reply carries no command letter, so the monitor can name it as the
    // answer to H only by remembering the request before it. Both show as RX because the monitor
    // receives both.
    sim().SendRaw({0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04, 0x02, 0xAA, 0x1E, 0x02, 0x1C, 0x4F, 0x4B,
                   0x03, 0x85, 0x04, 0x02, 0xAA});
    EXPECT_EQ(process.Finish(), 0) << process.err;
    EXPECT_TRUE(has(process.out, " RX AA genérica | H Bipe | L=0 | soma 31 certa\n")) << process.out;
    EXPECT_TRUE(has(process.out, " RX AA genérica | resposta a H Bipe | L=2 | 4F 4B \"OK\" | soma 85 certa | OK\n"))
        << process.out;
    EXPECT_TRUE(has(process.out, " RX AA genérica | cortado | 02 AA \".ª\" | quadro incompleto: 2 bytes e nada mais\n"))
        << process.out;
}

TEST_F(CliTrace, MonitorStopsOnCtrlCAndOnHangUp)
{
    {
        // Without --seconds the monitor has no end of its own. The block makes sure this process
        // is gone before the next one opens the same device.
        CliProcess process(command({"monitor"}));
        ASSERT_TRUE(process.WaitForOutput("(nada é enviado)...\n", std::chrono::seconds(10))) << process.err;
        const auto start = Clock::now();
        process.Interrupt();
        EXPECT_EQ(process.Finish(std::chrono::seconds(5)), 0);
        EXPECT_LT(ElapsedMs(start), 2000);
        EXPECT_TRUE(process.out.ends_with("Monitor finalizado!\n")) << process.out;
    }
    CliProcess process(command({"monitor"}));
    ASSERT_TRUE(process.WaitForOutput("(nada é enviado)...\n", std::chrono::seconds(10))) << process.err;
    // Destroying the simulator takes the device away under the open port. Without --reconnect this
    // ends the monitor with 1, where Ctrl+C gives 0. sim() must not be used after this.
    sim_.reset();
    EXPECT_EQ(process.Finish(std::chrono::seconds(5)), 1);
    EXPECT_TRUE(has(process.err, "deixou de responder")) << process.err;
}

// The adapter pulled out and plugged back under the same by-id link: the
// monitor says so on stderr and goes on listening, within its --seconds.
TEST_F(CliTrace, MonitorWithReconnectWaitsForTheDeviceAndGoesOn)
{
    TempFolder folder;
    const std::string link = folder.path("com1");
    // This test keeps its own reader instead of the fixture's: the link has to vanish with the
    // reader and come back under the same path, which is the one given to --device.
    auto reader = std::make_unique<vr52sim::SimulatedReader>(vr52sim::Options{.linkPath = link});
    CliProcess process({VR52LQ_CLI_PATH, "--device", link, "monitor", "--reconnect", "--seconds", "20"});
    ASSERT_TRUE(process.WaitForOutput("(nada é enviado)...\n", std::chrono::seconds(10))) << process.err;
    reader.reset();
    // Waits up to 5 seconds for a line on stderr. WaitForOutput() is given a text that never
    // comes, so each call just collects output for 100 ms, and the last look decides, even when
    // the line arrives right at the deadline.
    const auto said = [&](const char* line) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!has(process.err, line) && Clock::now() < deadline)
            process.WaitForOutput("\x7F\x7F", std::chrono::milliseconds(100)); // reads what came meanwhile
        return has(process.err, line);
    };
    ASSERT_TRUE(said("dispositivo desconectado: aguardando que volte")) << process.err;
    reader = std::make_unique<vr52sim::SimulatedReader>(vr52sim::Options{.linkPath = link});
    ASSERT_TRUE(said("dispositivo de volta")) << process.err;
    reader->StartMaster(1, "0012345678", 50, 1);
    ASSERT_TRUE(process.WaitForOutput(" | tag 0012345678, decimal 305419896\n", std::chrono::seconds(5)))
        << process.out;
    // Ends the monitor well before its 20 seconds; the exit code 0 shows that the lost device was
    // not kept as an error.
    process.Interrupt();
    EXPECT_EQ(process.Finish(std::chrono::seconds(5)), 0) << process.err;
    EXPECT_TRUE(process.out.ends_with("Monitor finalizado!\n")) << process.out;
    EXPECT_FALSE(has(process.err, "deixou de responder")) << process.err;
}

TEST_F(CliTrace, MonitorRefusesBadArguments)
{
    // A missing value, a zero, a word for a number, a protocol out of range and an option monitor
    // does not take. The first list names its type because the loop deduces the element type from
    // it, and bare braces give nothing to deduce from.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"monitor", "--seconds"},
                                                 {"monitor", "--seconds", "0"}, {"monitor", "--baud", "x"},
                                                 {"monitor", "--protocol", "3"}, {"monitor", "--frames", "2"}}) {
        const CliResult run = cli(args);
        EXPECT_EQ(run.exitCode, 64) << args.back() << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}
