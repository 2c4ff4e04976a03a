/*
 * Runs the command line tool against a simulated VR52LQ reader and checks both ends: exit code,
 * stdout and stderr on one side, what the simulator received or now holds on the other. Short
 * commands go through cli(), which returns when the tool has ended; captures use CliProcess, so a
 * test can wait for output, start the simulated master or interrupt the tool while it runs. Table
 * rows share one simulator, so its state and counters carry over between them. Exit codes are 0
 * for success, 1 for a failed operation, 2 for a port that does not open and 64 for refused input.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli_fixture.h"

using vr52sim::Fault;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

class Cli : public CliFixture {
protected:
    // Output up to the timing line, whose figure varies.
    static std::string untimed(const std::string& out)
    {
        // Cuts at the first "Tempo: ", colon and space included, so results such as "Tempo = 1000
        // ms." or "Tempo de delay: 2000 ms" stay whole. Output without that text comes back
        // unchanged.
        const auto at = out.find("Tempo: ");
        return at == std::string::npos ? out : out.substr(0, at);
    }
};

TEST_F(Cli, BeepSendsTheFrameAndTracesItRaw)
{
    const CliResult run = cli({"--trace=raw", "beep"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(sim().beeps(), 1);
    // The reader saw exactly the one frame, nothing before or after it.
    EXPECT_EQ(sim().ReceivedBytes(), (std::vector<uint8_t>{0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04}));
    // The trace must show the same nine bytes the simulator received; the reply is matched by its
    // first three bytes alone.
    EXPECT_NE(run.err.find(" TX 02 AA 1E 48 00 1C 03 31 04\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" RX 02 AA 1E"), std::string::npos) << run.err;
}

TEST_F(Cli, ReadsPrintTheWindowsLines)
{
    // The decimal is the last eight hex digits read as a signed 32-bit number: 80000001 gives
    // -2147483647, and the leading FF plays no part.
    sim().setTag("FF80000001");
    sim().setInputs(true, false, true);
    // Three bytes, high byte first: 0x01E240 is 123456, the serial number expected below.
    sim().setParameter(0, {0x01, 0xE2, 0x40});
    sim().setParameter(6, {0x12});
    sim().setParameter(8, {0x05});
    sim().setParameter(14, {45});
    // Held in steps of 100 ms, so 20 is printed as 2000 ms.
    sim().setSupplyDelay(20);
    const struct {
        std::vector<std::string> args;
        std::string out;
        // False where there is no timing line to cut. The result of read-timeout itself begins
        // with "Tempo: ", so untimed() would leave an empty string and the comparison would fail.
        bool timed;
    } cases[] = {
        {{"read-tag"}, "Hexa: FF80000001 - Decimal: -2147483647\n", true},
        {{"read-inputs"}, "E1: 1\nE2: 0\nE3: 1\nRELÉ: 0\n", true},
        {{"read-serial"}, "Leitura concluída!: 123456\n", true},
        {{"read-head"}, "Leitura concluída!: $80\n", true},
        {{"read-facility"}, "Leitura concluída: $05\n", true},
        {{"read-protocol"}, "Leitura concluída!: $12\nVR52LQ com confirmação + Enviar o tempo todo\n", true},
        {{"read-timeout"}, "Tempo: 45\n", false},
        {{"read-supply-delay"}, "Tempo de delay: 2000 ms\n", false},
    };
    for (const auto& c : cases) {
        const CliResult run = cli(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args[0] << ": " << run.err;
        EXPECT_EQ(c.timed ? untimed(run.out) : run.out, c.out) << c.args[0];
        // untimed() has dropped the timing line, so its unit is looked for in the full output;
        // otherwise a missing line would pass unnoticed.
        if (c.timed) {
            EXPECT_NE(run.out.find(" mS\n"), std::string::npos) << c.args[0];
        }
    }
}

TEST_F(Cli, WritesReachTheReader)
{
    // write-head stands last, so the other writes run before the reader's address changes.
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"write-serial", "123456"}, "Gravação concluída!\n"},
        {{"write-facility", "FF"}, "Gravação concluída!\n"},
        {{"write-protocol", "2", "--send-always"}, "Gravação concluída!\n"},
        {{"write-relay-time", "1000"}, "Tempo de relé gravado com sucesso!!\nTempo = 1000 ms.\n"},
        {{"write-timeout", "255"}, "Tempo gravado com sucesso!!\n"},
        {{"write-supply-delay", "2000"}, "Delay gravado!!\n"},
        {{"pulse-relay", "200"}, ""},
        {{"relay", "on"}, ""},
        {{"write-head", "82"}, "Gravação concluída!\n"},
    };
    for (const auto& c : cases) {
        const CliResult run = cli(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args[0] << ": " << run.err;
        EXPECT_EQ(untimed(run.out), c.out) << c.args[0];
    }
    // A success text does not prove that the right value arrived, so the stored bytes are compared
    // too.
    EXPECT_EQ(sim().parameter(0), (Bytes{0x01, 0xE2, 0x40}));
    EXPECT_EQ(sim().parameter(8), (Bytes{0xFF}));
    EXPECT_EQ(sim().parameter(6), (Bytes{0x12}));
    // The relay time is stored in steps of 250 ms: 1000 / 250 = 4. One byte holds at most 255
    // steps, which gives the limit of 63750 tested further down.
    EXPECT_EQ(sim().parameter(13), (Bytes{4}));
    EXPECT_EQ(sim().parameter(14), (Bytes{255}));
    EXPECT_EQ(sim().supplyDelay(), 20);
    // The pulse length reaches the simulator as five decimal digits, padded with zeros.
    EXPECT_EQ(sim().pulses(), (std::vector<std::string>{"00200"}));
    EXPECT_TRUE(sim().relay());
    EXPECT_EQ(sim().headAddress(), 0x82);
}

TEST_F(Cli, RefusedInputSendsNothingAndExits64)
{
    // The rows also fix the order of the checks. 2050 is over the limit and no multiple of 100,
    // and must get the multiple message; 2100 passes that check and then meets the limit of 2000.
    // Keeping just the low byte of head 180 would turn it into 80, a valid address. cli() already
    // names a device, which is why --port 1 clashes with it, while --port x is refused for its
    // value first.
    const struct {
        std::vector<std::string> args;
        std::string err; // part of what stderr must say
    } cases[] = {
        {{"write-supply-delay", "150"}, "Valor deve ser múltiplo de 100mS!!"},
        {{"write-supply-delay", "2050"}, "Valor deve ser múltiplo de 100mS!!"},
        {{"write-supply-delay", "2100"}, "Valor deve ser menor ou igual a 2000!!"},
        {{"write-supply-delay", "abc"}, "Dado inválido!!"},
        {{"write-supply-delay", "-100"}, "Valor deve ser maior ou igual a 0!!"},
        {{"write-relay-time", "64000"}, "Valor deve ser menor ou igual a 63750!!"},
        {{"write-timeout", "256"}, "Valor deve estar entre 0 e 255!!"},
        // A head answers to 80..83; the whole typed number counts, as in the window.
        {{"write-head", "84"}, "Endereço deve estar entre 80 e 83!!"},
        {{"write-head", "00"}, "Endereço deve estar entre 80 e 83!!"},
        {{"write-head", "FF"}, "Endereço deve estar entre 80 e 83!!"},
        {{"write-head", "180"}, "Endereço deve estar entre 80 e 83!!"},
        {{"--head", "ZZ", "beep"}, "--head deve ser AA ou de 80 a 83, não ZZ"},
        {{"--head", "7F", "beep"}, "--head deve ser AA ou de 80 a 83, não 7F"},
        {{"--head", "100", "beep"}, "--head deve ser AA ou de 80 a 83, não 100"},
        {{"download-list", ""}, "Uso:"},
        {{"write-serial", "12x"}, "'12x'"},
        {{"pulse-relay", "abc"}, "'abc'"},
        {{"write-relay-time", ""}, "''"},
        {{"write-protocol", "3"}, "Uso:"},
        {{"relay", "maybe"}, "Uso:"},
        {{"beep", "now"}, "Uso:"},
        {{"active-tag", "--antenna", "0", "--time", "0", "--instruction", "3", "--bits", "92"}, "92"},
        {{"active-tag", "--antenna", "4", "--time", "0", "--instruction", "3", "--bits", "12"}, "Uso:"},
        {{"capture", "--protocol", "3"}, "Uso:"},
        {{"no-such-command"}, "comando desconhecido: no-such-command"},
        {{"--port", "x", "beep"}, "'x'"},
        {{"--port", "1", "beep"}, "--port ou --device"}, // both given
        {{}, "falta o comando"},
    };
    for (const auto& c : cases) {
        const CliResult run = cli(c.args);
        // The last row has no arguments, so c.args[0] would read past the end of an empty vector.
        const std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(run.exitCode, 64) << name;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << name << ": " << run.err;
    }
    // Checked once after the loop: the rows share the simulator, so a byte sent by any of them
    // fails here.
    EXPECT_TRUE(sim().ReceivedBytes().empty());
}

TEST_F(Cli, FailedOperationsExit1WithTheWindowsText)
{
    // In these rows the general message carries a code that differs with the fault: 00, 05 or 08.
    // The time and delay commands have fixed texts of their own, without a code.
    const struct {
        Fault fault;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {Fault::NotOk, {"write-facility", "01"}, "Erro de comunicação!! byERR = 00\n"},
        {Fault::WrongHead, {"read-tag"}, "Erro de comunicação!! byERR = 05\n"},
        {Fault::BadChecksum, {"beep"}, "Erro de comunicação!! byERR = 08\n"},
        {Fault::NotOk, {"write-relay-time", "250"}, "Erro na gravação do tempo de relé!!\n"},
        {Fault::NotOk, {"write-timeout", "45"}, "Erro na gravação do tempo!!\n"},
        {Fault::WrongHead, {"read-timeout"}, "Erro na leitura do tempo!!\n"},
        {Fault::NotOk, {"write-supply-delay", "100"}, "Erro na gravação do delay!!\n"},
        {Fault::WrongHead, {"read-supply-delay"}, "Erro ao ler delay!!\n"},
    };
    // A tag must be present, or read-tag could be left waiting for one instead of failing on the
    // injected fault.
    sim().setTag("0000000001");
    for (const auto& c : cases) {
        sim().InjectNext(c.fault);
        const CliResult run = cli(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args[0];
        // Compared whole, unlike the refusals above, so an extra line on stderr fails the test.
        EXPECT_EQ(run.err, c.err) << c.args[0];
        EXPECT_EQ(run.out, "") << c.args[0];
    }
}

TEST_F(Cli, PortThatCannotBeOpenedExits2NamingTheDevice)
{
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"beep"}, std::vector<std::string>{"capture", "--protocol", "0"}}) {
        // Built by hand because cli() would name the simulator's device.
        std::vector<std::string> argv = {VR52LQ_CLI_PATH, "--device", "/nonexistent/ttyVR"};
        argv.insert(argv.end(), command.begin(), command.end());
        CliProcess process(argv);
        EXPECT_EQ(process.Finish(), 2) << command[0];
        EXPECT_NE(process.err.find("/nonexistent/ttyVR"), std::string::npos) << process.err;
    }
}

TEST_F(Cli, ActiveTagPrintsTheAnswerLineOrTheTagError)
{
    // The first data byte, 01, selects the page and the eight after it are the contents: the
    // answer line starts at 02, and the last byte, 09, ends up at index 7 of page 1.
    CliResult run = cli({"active-tag", "--antenna", "0", "--time", "0", "--instruction", "3", "--bits", "84", "--data",
                   "01,02,03,04,05,06,07,08,09"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find("TEMPO: ")), "02.03.04.05.06.07.08.09\nComunicação OK!! ");
    EXPECT_EQ(sim().activeTag().pages[1][7], 0x09);

    vr52sim::ActiveTagState refusing;
    refusing.answerErro = true;
    sim().setActiveTag(refusing);
    run = cli({"active-tag", "--antenna", "0", "--time", "0", "--instruction", "2", "--bits", "12"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // rfind with position 0 matches at the start of the text and nowhere else; the time that
    // follows varies.
    EXPECT_EQ(run.err.rfind("Erro na comunicação com o tag!! TEMPO: ", 0), 0u) << run.err;
}

TEST_F(Cli, CaptureEachProtocolAnsweringInTheConfirmingOne)
{
    const struct {
        int protocol;
        const char* answer;
        const char* speed;
    } cases[] = {{0, "relay", "9600bps"}, {1, "beep", "19200bps"}, {2, "beep", "19200bps"}, {2, "relay", "19200bps"}};
    for (const auto& c : cases) {
        // The simulator's counters run on through the rows, so each row is measured against its
        // own starting values.
        const int beeps = sim().beeps();
        const auto pulses = sim().pulses().size();
        CliProcess process(command({"capture", "--protocol", std::to_string(c.protocol), "--frames", "3", "--answer",
                                    c.answer}));
        // The master must not start before the tool says it is capturing, or frames could be gone
        // before anyone listens and --frames 3 would not be met.
        ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", std::chrono::seconds(10))) << process.err;
        sim().StartMaster(c.protocol, "0012345678", 50, 3);
        EXPECT_EQ(process.Finish(), 0) << process.err;
        EXPECT_EQ(process.out.rfind(std::string("Velocidade da comunicação: ") + c.speed + "\n", 0), 0u) << process.out;
        std::size_t lines = 0;
        // Counts the tag lines by searching on from one character past the last hit. The first
        // search also checks the decimal: 0x12345678 is 305419896.
        for (auto at = process.out.find(" - TAG: 0012345678 - Decimal: 305419896\n"); at != std::string::npos;
             at = process.out.find(" - TAG: 0012345678", at + 1))
            ++lines;
        EXPECT_EQ(lines, 3u) << process.out;
        EXPECT_TRUE(process.out.ends_with("\nCaptura finalizada!\n")) << process.out;
        // Protocols 0 and 1 accept --answer but must leave the counters alone. Protocol 2 gives
        // one beep or one pulse a frame, three in all.
        const bool confirming = c.protocol == 2;
        const bool beep = std::string(c.answer) == "beep";
        EXPECT_EQ(sim().beeps() - beeps, confirming && beep ? 3 : 0) << c.protocol;
        EXPECT_EQ(sim().pulses().size() - pulses, confirming && !beep ? 3u : 0u) << c.protocol;
    }
}

TEST_F(Cli, CaptureStopsCleanlyOnCtrlC)
{
    // Without --frames the capture runs until it is interrupted.
    CliProcess process(command({"capture", "--protocol", "1"}));
    ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", std::chrono::seconds(10))) << process.err;
    sim().StartMaster(1, "0000000042", 100, 1);
    // Waiting for a printed tag (0x42 is 66) puts the interrupt in the middle of a working
    // capture, not in its start-up.
    ASSERT_TRUE(process.WaitForOutput("Decimal: 66\n", std::chrono::seconds(5))) << process.out;
    const auto start = Clock::now();
    process.Interrupt();
    // Ctrl+C is a normal way to end an open capture, so the exit code is 0, not 1.
    EXPECT_EQ(process.Finish(std::chrono::seconds(5)), 0);
    EXPECT_LT(ElapsedMs(start), 2000);
    EXPECT_TRUE(process.out.ends_with("Captura finalizada!\n")) << process.out;
    // The port was closed: this process can take it straight away.
    EXPECT_TRUE(OpenCom1());
}
