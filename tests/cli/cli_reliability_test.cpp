/*
 * Checks how the tool ends when something around it gives way: the reader disappears, Ctrl+C
 * arrives, stdout cannot be written, or an option or list file is unusable. The tests of long
 * operations start the tool with CliProcess, wait for a sign of progress, then cut it off with
 * ReaderKiller or Interrupt() and measure how soon it exits. They also check what is left behind,
 * such as counters, a partial file or a message telling how far an upload got.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "files/text_file.h"
#include "reader_killer.h"
#include "temp_folder.h"

using Clock = std::chrono::steady_clock;

namespace {

class CliReliability : public CliFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the next line already needs the simulator.
        CliFixture::SetUp();
        // Kept as a member because goneLine() is called after a test has taken the reader away.
        path_ = sim().DevicePath();
        ::setenv("VR52LQ_TAG_LOG", folder_.path("TAG_ATIVO.TXT").c_str(), 1);
    }
    // The variable belongs to the whole test process; left set, it would point later tests at this
    // test's temporary folder.
    void TearDown() override
    {
        ::unsetenv("VR52LQ_TAG_LOG");
        CliFixture::TearDown();
    }

    // 600 records paced at the line's speed: a download of some 45 s.
    void fullListOnAPacedReader()
    {
        // Without pacing the transfer could be over before the test cuts it off.
        sim().SetPaced(true);
        sim().setMemory(0xB000, std::vector<uint8_t>(600 * 16, 'A'));
        // Parameter 9 holds the list's address and parameter 11 its record count, high byte first:
        // 0xB000 and 0x0258 = 600. Both must agree with the memory filled above, at 16 bytes a
        // record.
        sim().setParameter(9, {0xB0, 0x00});
        sim().setParameter(11, {0x02, 0x58});
    }

    std::string goneLine() const { return "O dispositivo " + path_ + " deixou de responder (desconectado ou fechado).\n"; }

    std::string path_;
    TempFolder folder_;
};

TEST_F(CliReliability, CaptureEndsWhenTheReaderGoesAway)
{
    CliProcess process(command({"capture", "--protocol", "1"}));
    ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", std::chrono::seconds(10))) << process.err;
    sim().StartMaster(1, "0000000042", 50, 2);
    ASSERT_TRUE(process.WaitForOutput("Decimal: 66\n", std::chrono::seconds(5))) << process.out;
    // The empty function gives the killer nothing to wait for, since the printed tag already shows
    // the capture at work.
    ReaderKiller killer(sim_, [](vr52sim::SimulatedReader&) {});
    // Losing the reader counts as a failure even though the capture still prints its closing line;
    // Ctrl+C on a capture gives 0.
    EXPECT_EQ(process.Finish(std::chrono::seconds(10)), 1);
    EXPECT_LT(killer.MsSinceKill(), 500);
    EXPECT_TRUE(process.out.ends_with("Captura finalizada!\n")) << process.out;
    EXPECT_EQ(process.err, goneLine());
}

TEST_F(CliReliability, PageTestEndsWithItsCountersWhenTheReaderGoesAway)
{
    CliProcess process(command({"page-test", "--steps", "100", "--interval", "100"}));
    ReaderKiller killer(sim_, ReaderKiller::AfterRequests(3));
    EXPECT_EQ(process.Finish(std::chrono::seconds(20)), 1);
    EXPECT_LT(killer.MsSinceKill(), 500);
    EXPECT_NE(process.out.find("\nGravação ok: "), std::string::npos) << process.out;
    EXPECT_TRUE(process.out.find("Erro de comunicação: ") != std::string::npos) << process.out;
    // Step lines begin with the step number and an asterisk. With the reader gone after three
    // requests, reaching step 10 would mean the lost device was taken for one more communication
    // error at each step.
    EXPECT_EQ(process.out.find("\n10*"), std::string::npos) << "kept going: " << process.out;
    EXPECT_TRUE(process.err.ends_with(goneLine())) << process.err;
}

TEST_F(CliReliability, PageTestPrintsItsCountersOnCtrlC)
{
    // The 2000 ms interval is longer than the 1000 ms allowed below, so Ctrl+C has to cut the
    // pause between steps short.
    CliProcess process(command({"page-test", "--steps", "100", "--interval", "2000"}));
    ASSERT_TRUE(process.WaitForOutput("1*", std::chrono::seconds(10))) << process.err;
    const auto start = Clock::now();
    process.Interrupt();
    // A test stopped before its last step exits 1 even with no errors counted.
    EXPECT_EQ(process.Finish(std::chrono::seconds(10)), 1);
    EXPECT_LT(ElapsedMs(start), 1000);
    EXPECT_NE(process.out.find("\nGravação ok: 1\nErro de gravação: 0\nErro de comunicação: 0\n"), std::string::npos)
        << process.out;
}

TEST_F(CliReliability, ADownloadEndsWhenTheReaderGoesAwayAndKeepsWhatCame)
{
    fullListOnAPacedReader();
    const std::string file = folder_.path("down.txt");
    CliProcess process(command({"download-list", file}));
    ReaderKiller killer(sim_, ReaderKiller::AfterRequests(5));
    EXPECT_EQ(process.Finish(std::chrono::seconds(60)), 1);
    EXPECT_LT(killer.MsSinceKill(), 500);
    // The requested name must not appear, so a cut-off list cannot be taken for a whole one. What
    // was received goes to a file with "-parcial" added before the extension.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(folder_.path("down-parcial.txt")));
    EXPECT_TRUE(process.err.ends_with(goneLine())) << process.err;
}

// The reader goes after the address, the count and some blocks: the lines
// name the block reached and say the reader's list is now incomplete.
TEST_F(CliReliability, AnUploadCutOffSaysTheReadersListIsIncomplete)
{
    sim().SetPaced(true);
    std::vector<std::string> lines{"VR52LQ"};
    // The message expects 75 blocks for these 600 records, which makes eight records a block.
    for (int k = 0; k < 600; ++k)
        lines.push_back("9BEA00*TAG");
    const std::string file = folder_.path("list.txt");
    vr52lq::WriteTextLines(file, lines);
    CliProcess process(command({"upload-list", file}));
    ReaderKiller killer(sim_, ReaderKiller::AfterRequests(27)); // address, count, 25 blocks
    EXPECT_EQ(process.Finish(std::chrono::seconds(60)), 1);
    // The 25th block's reply may or may not have left before the reader went.
    const std::regex expected("ERRO!!\nFalha ao gravar o bloco (25|26) de 75 \\(\\$B[0-9A-F]{3}\\): Erro de "
                              "comunicação!! byERR = 0[2-8]\\.( A resposta não chegou: o leitor pode tê-lo "
                              "gravado\\.)?\nA lista do leitor ficou incompleta: endereço \\$B000, contagem de 600 "
                              "registros e (24|25) dos 75 blocos gravados\\.\n");
    // Either end of the race is accepted: if the reply to block 25 got out, block 26 fails with 25
    // written; if not, block 25 fails with 24 written.
    EXPECT_TRUE(std::regex_search(process.err, expected)) << process.err;
    EXPECT_TRUE(process.err.ends_with(goneLine())) << process.err;
}

TEST_F(CliReliability, ADownloadStopsCleanlyOnCtrlCAndKeepsWhatCame)
{
    fullListOnAPacedReader();
    const std::string file = folder_.path("down.txt");
    CliProcess process(command({"download-list", file}));
    // Four requests in, some records have arrived and the paced reader still has much of the list
    // to send.
    ASSERT_TRUE(sim().WaitForRequests(4, std::chrono::seconds(30)));
    const auto start = Clock::now();
    process.Interrupt();
    EXPECT_EQ(process.Finish(std::chrono::seconds(10)), 1);
    EXPECT_LT(ElapsedMs(start), 2000); // the block under way and its rest at most
    EXPECT_FALSE(std::filesystem::exists(file));
    const std::string partial = folder_.path("down-parcial.txt");
    // The first line is the header, so more than one line means that at least one record was kept.
    EXPECT_GT(vr52lq::ReadTextLines(partial).size(), 1u);
    EXPECT_EQ(process.err, "Transferência cancelada.\nRegistros lidos antes do cancelamento gravados em: " + partial +
                               "\n");
}

TEST_F(CliReliability, ACaptureWhoseOutputCannotBeWrittenEndsAtOnceConfirmingNothing)
{
    // No frame count is passed, so the master has to be stopped by hand at the end.
    sim().StartMaster(2, "0000000042", 50);
    // The redirection needs a shell. Writes to /dev/full fail as if the disk were full.
    const std::string line =
        std::string(VR52LQ_CLI_PATH) + " --device " + path_ + " capture --protocol 2 --answer relay > /dev/full";
    const CliResult run = RunCli({"/bin/sh", "-c", line}, -1, std::chrono::seconds(10));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Erro ao escrever a saída"), std::string::npos) << run.err;
    // Protocol 2 with --answer relay pulses the relay to confirm a tag. No pulse means that a tag
    // whose line could not be written was not confirmed.
    EXPECT_TRUE(sim().pulses().empty());
    sim().StopMaster();
}

TEST_F(CliReliability, EmptyValuesAreUsageErrorsAndNothingIsSent)
{
    for (const char* option : {"--device", "--port", "--head", "--baud"}) {
        // RunCli is called directly because cli() would add a device of its own to the option
        // under test.
        const CliResult run = RunCli({VR52LQ_CLI_PATH, option, "", "beep"});
        EXPECT_EQ(run.exitCode, 64) << option << ": " << run.err;
    }
    EXPECT_TRUE(sim().ReceivedBytes().empty());
}

TEST_F(CliReliability, AnUnsupportedSpeedIsRefusedAtOpen)
{
    // A normal run first shows that the device works, so the refusal below comes from the speed.
    // Its beep is the one request counted at the end.
    const CliResult run = cli({"beep"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const CliResult refused = RunCli({VR52LQ_CLI_PATH, "--baud", "12345", "--device", path_, "beep"});
    // The speed is refused while opening, so this counts as a port that did not open (2), not as a
    // usage error (64).
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("12345 bps não suportada em " + path_), std::string::npos) << refused.err;
    EXPECT_EQ(sim().Requests().size(), 1u);
}

TEST_F(CliReliability, AnOutputThatCannotBeWrittenFails)
{
    const std::string line = std::string(VR52LQ_CLI_PATH) + " --device " + path_ + " read-serial > /dev/full";
    const CliResult run = RunCli({"/bin/sh", "-c", line});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Erro ao escrever a saída"), std::string::npos) << run.err;
}

TEST_F(CliReliability, RefusedListFilesExit64WithTheReasonAndSendNothing)
{
    vr52lq::WriteTextLines(folder_.path("lower.txt"), {"vr52lq", "9BEA85*AAA"});
    std::vector<std::string> many{"VR52LQ"};
    // 5001 because the header is the first line, which leaves 5000 records.
    many.resize(5001, "9BEA85*AAA");
    vr52lq::WriteTextLines(folder_.path("many.txt"), many);
    std::vector<std::string> large{"VR52LQ"};
    // About 1.2 million bytes. This list also has too many records, so the message expected for it
    // shows that size is checked first.
    large.resize(60000, "9BEA85*AAAAAAAAAAAAA");
    vr52lq::WriteTextLines(folder_.path("large.txt"), large);
    // 1280 records of 16 bytes are 0x5000 bytes, the room from $B000 to the end of a 16-bit
    // address space. /dev/zero has no end, so it must be refused by its kind, not by reading it to
    // find its size.
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {folder_.path("lower.txt"), "não começa com a linha de cabeçalho VR52LQ"},
        {folder_.path("many.txt"), "A lista de 5000 registros não cabe na memória do leitor a partir do endereço $B000 "
                                   "(cabem 1280)"},
        {folder_.path("large.txt"), "mais que o limite de 1048576 bytes (1 MiB)"},
        {"/dev/zero", "/dev/zero não é um arquivo comum"},
        {folder_.dir().string(), "não é um arquivo comum"},
    };
    for (const auto& c : cases) {
        const CliResult run = cli({"upload-list", c.file});
        EXPECT_EQ(run.exitCode, 64) << c.file;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(sim().Requests().empty());
}

} // namespace
