/*
 * Uploads tag lists from files to the simulated reader and downloads them again, checking the
 * tool's messages and exit codes as well as the bytes that end up in the reader and on disk. A
 * list lives in three places there: setting 9 holds its address, setting 11 its number of records,
 * and memory from that address the records, 16 bytes each and eight to a block. An upload writes
 * the address, then the count, then the blocks; a download reads them in the same order. The
 * failure tests depend on that order, since a fault is set to strike a particular step.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "formats/tag_list_file.h"
#include "files/text_file.h"
#include "temp_folder.h"

using vr52sim::Fault;
using Bytes = std::vector<uint8_t>;

namespace {

class CliList : public CliFixture {
protected:
    std::string path(const std::string& name) const { return folder_.path(name); }

    // The reader's list: `records` records at 0xB000 and its address and count.
    std::vector<std::string> readerList(int records)
    {
        // The returned lines, heading included, are what a download of this list should write, so
        // a test can compare them directly with its file.
        std::vector<std::string> lines{"VR52LQ"};
        Bytes memory;
        for (int k = 0; k < records; ++k) {
            vr52lq::TagRecord r{};
            r[0] = 0x9B;
            r[1] = 0xEA;
            // The number of the record is the last byte of its tag, which keeps the tags distinct
            // for up to 256 records. The text is one letter repeated 13 times and starts again at
            // A after 26 records.
            r[2] = static_cast<uint8_t>(k);
            for (std::size_t i = 3; i < r.size(); ++i)
                r[i] = static_cast<uint8_t>('A' + k % 26);
            memory.insert(memory.end(), r.begin(), r.end());
            lines.push_back(vr52lq::LineFromRecord(r));
        }
        sim().setMemory(0xB000, memory);
        // Both settings are stored high byte first. The count's high byte is fixed at zero, so
        // `records` must not exceed 255.
        sim().setParameter(9, {0xB0, 0x00});
        sim().setParameter(11, {0x00, static_cast<uint8_t>(records)});
        return lines;
    }

    TempFolder folder_;
};

TEST_F(CliList, UploadWritesTheListAtB000OrTheGivenAddress)
{
    vr52lq::WriteTextLines(path("list.txt"), {"VR52LQ", "9BEA85*AAA", "000001*Portão"});
    CliResult run = cli({"upload-list", path("list.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Lista gravada com sucesso!!\n");
    EXPECT_EQ(run.err, "") << "no progress bar off a terminal";
    EXPECT_EQ(sim().parameter(9), (Bytes{0xB0, 0x00}));
    EXPECT_EQ(sim().parameter(11), (Bytes{0x00, 0x02}));
    const auto memory = sim().memory(0xB000, 32);
    // The tag's six hexadecimal digits become three bytes, and the text after the asterisk follows
    // at once: "9BEA85*AAA" begins 9B EA 85 41 41 41.
    EXPECT_EQ(Bytes(memory.begin(), memory.begin() + 6), (Bytes{0x9B, 0xEA, 0x85, 'A', 'A', 'A'}));

    // The option may come before the file name and its digits in lower case. The same 32 bytes
    // must then appear at the new address, with setting 9 following it.
    run = cli({"upload-list", "--address", "2a00", path("list.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(sim().parameter(9), (Bytes{0x2A, 0x00}));
    EXPECT_EQ(sim().memory(0x2A00, 32), memory);
}

TEST_F(CliList, UploadRefusals)
{
    vr52lq::WriteTextLines(path("lower.txt"), {"vr52lq", "9BEA85*AAA"});
    vr52lq::WriteTextLines(path("list.txt"), {"VR52LQ", "9BEA85*AAA"});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // Left empty where only the exit code matters; the loop then does not compare the message.
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"upload-list", path("lower.txt")}, 64,
         "Arquivo inválido!!\nO arquivo " + path("lower.txt") + " não começa com a linha de cabeçalho VR52LQ.\n"},
        {{"upload-list", path("missing.txt")}, 64, "Arquivo inválido!!\nO arquivo " + path("missing.txt") + " não existe.\n"},
        {{"upload-list", path("list.txt"), "--address", "B0000"}, 64, ""},
        {{"upload-list", path("list.txt"), "--address", "XYZ"}, 64, ""},
        {{"upload-list", path("list.txt"), "--address"}, 64, ""},
        {{"upload-list"}, 64, ""},
    };
    for (const auto& c : cases) {
        const CliResult run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << ": " << run.err;
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_TRUE(run.out.empty());
    }
    // These files and arguments must be refused before a single request goes out, or the reader
    // could be left with a new address or count and no list to match.
    EXPECT_TRUE(sim().Requests().empty());

    // The fault hits the first block, when the address and the count are already in the reader.
    // That is why the message speaks of an incomplete list and reports 0 of 1 blocks written.
    sim().InjectNext(Fault::BlockNotAcknowledged);
    const CliResult refused = cli({"upload-list", path("list.txt")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "ERRO!!\nFalha ao gravar o bloco 1 de 1 ($B000): o leitor recusou o valor, byERR = 00.\n"
                           "A lista do leitor ficou incompleta: endereço $B000, contagem de 1 registros e 0 dos 1 "
                           "blocos gravados.\n");
}

TEST_F(CliList, AFailedAddressOrCountIsNamedWithItsByERR)
{
    vr52lq::WriteTextLines(path("list.txt"), {"VR52LQ", "9BEA85*AAA"});
    sim().InjectNext(Fault::BadChecksum); // the address's reply
    CliResult run = cli({"upload-list", path("list.txt")});
    EXPECT_EQ(run.exitCode, 1);
    // The write itself may have succeeded, as only its reply was damaged, so the message must not
    // claim that the address is unchanged. The refused count below is certain and is worded so.
    EXPECT_EQ(run.err, "ERRO!!\nFalha ao gravar o endereço da lista ($B000): Erro de comunicação!! byERR = 08. A "
                       "resposta não chegou: o leitor pode tê-lo gravado.\n");

    sim().RefuseSettingWrite(11); // the count
    run = cli({"upload-list", path("list.txt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ERRO!!\nFalha ao gravar a contagem da lista: o leitor recusou o valor, byERR = 00.\nO "
                       "endereço da lista já foi gravado ($B000); a contagem e os blocos não.\n");

    // Lifts the refusal of setting 11, so that the download meets only the fault injected next.
    sim().RefuseSettingWrite(std::nullopt);
    sim().InjectNext(Fault::WrongStx); // the address's reply, read back
    run = cli({"download-list", path("down.txt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ERRO!!\nFalha ao ler o endereço da lista: Erro de comunicação!! byERR = 06.\n");
}

// A list saved as UTF-8 by a modern editor reaches the reader in its own
// Windows-1252; a character the reader has not refuses the file by its line.
TEST_F(CliList, UploadTakesAUtf8FileAsTheReadersText)
{
    const std::string bom = "\xEF\xBB\xBF";
    // The same file without and with the UTF-8 byte order mark: the mark must neither spoil the
    // heading line nor reach the reader.
    for (const std::string& mark : {std::string(), bom}) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the tool reads it.
        std::ofstream(path("utf8.txt"), std::ios::binary) << mark << "VR52LQ\r\n9BEA85*Port\xC3\xA3o n\xC2\xBA 1\r\n";
        const CliResult run = cli({"upload-list", path("utf8.txt")});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto memory = sim().memory(0xB000, 16);
        // In UTF-8 the bytes C3 A3 and C2 BA are one character each, and in Windows-1252 they
        // become the single bytes E3 and BA. The text is then 11 bytes long and is filled with two
        // blanks to the 13 that a record has after its tag.
        EXPECT_EQ(std::string(memory.begin() + 3, memory.end()), "Port\xE3o n\xBA 1  ") << mark.size();
    }
    std::ofstream(path("check.txt"), std::ios::binary)
        << "VR52LQ\r\n9BEA85*Port\xC3\xA3o\r\n9BEA86*Ok \xE2\x9C\x93\r\n";
    // Forgets the requests of the two good uploads, so that the empty log checked below speaks of
    // the refused file alone. Its second line is valid, yet not even that record may be sent.
    sim().ClearLog();
    const CliResult refused = cli({"upload-list", path("check.txt")});
    EXPECT_EQ(refused.exitCode, 64);
    EXPECT_EQ(refused.err, "Arquivo inválido!!\n" + path("check.txt") +
                               ": Linha 3: o caractere \"\xE2\x9C\x93\" não existe em Windows-1252, a codificação do "
                               "leitor (o arquivo foi lido como UTF-8).\n");
    EXPECT_TRUE(sim().Requests().empty());
}

TEST_F(CliList, DownloadWritesTheNamedFile)
{
    const auto lines = readerList(5);
    const CliResult run = cli({"download-list", path("down.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(vr52lq::ReadTextLines(path("down.txt")), lines);
    // Compares the raw bytes, because the line endings, a carriage return and a newline, do not
    // show in a comparison of lines.
    EXPECT_EQ(FileContents(path("down.txt")).substr(0, 8), "VR52LQ\r\n");
}

TEST_F(CliList, ProgressBarOnATerminal)
{
    std::vector<std::string> lines{"VR52LQ"};
    // Nine records fill one block of eight and start another, while the bar must still end at 9/9:
    // it counts records, not blocks.
    for (int k = 0; k < 9; ++k)
        lines.push_back("9BEA0" + std::to_string(k) + "*X");
    vr52lq::WriteTextLines(path("list.txt"), lines);
    // A pseudo-terminal: the tool is given one end and the test reads what was drawn from the
    // other. O_NOCTTY keeps it from becoming the test's own controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);

    const CliResult run = cli({"upload-list", path("list.txt")}, terminal);
    ::close(terminal);
    std::string shown;
    char chunk[4096];
    // Reads until the terminal's far end is closed. The test closed its own copy above; were it
    // still open, read would block here once the output was used up and never return.
    for (ssize_t n; (n = ::read(master, chunk, sizeof chunk)) > 0;)
        shown.append(chunk, static_cast<std::size_t>(n));
    ::close(master);

    EXPECT_EQ(run.exitCode, 0);
    // Each drawing starts with a carriage return, which puts it over the one before. The bar is 40
    // characters wide, all dashes at the start and all hashes at the end.
    EXPECT_NE(shown.find("\r[" + std::string(40, '-') + "] 0/9"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r[" + std::string(40, '#') + "] 9/9"), std::string::npos) << shown;
}

TEST_F(CliList, FailedDownloadNamesThePartialFile)
{
    // Twelve records make two blocks, of eight and four, so the failure of the second leaves
    // exactly one whole block to save.
    const auto lines = readerList(12);
    // An older file under the requested name, which a failed download must leave as it was.
    vr52lq::WriteTextLines(path("down.txt"), {"old"});
    CliResult run;
    // cli returns only when the tool has ended, so it runs in a thread of its own while the test
    // injects the fault in the middle of the download.
    std::thread client([&] { run = cli({"download-list", path("down.txt")}); });
    // The first block's request has been answered once the simulator logs it;
    // the tool then rests 500 ms before asking for the second.
    const bool firstBlockAsked = sim().WaitForRequests(3, std::chrono::seconds(10));
    // The three requests waited for are the address, the count and the first block, so the fault
    // falls on the second block. Its address is $B000 plus 8 records of 16 bytes, 128 or $80,
    // which gives $B080.
    sim().InjectNext(Fault::ReplyFrameMissing);
    // Joined before the ASSERT: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole program.
    client.join();
    ASSERT_TRUE(firstBlockAsked);
    EXPECT_EQ(run.exitCode, 1);
    const std::string partial = path("down-parcial.txt");
    EXPECT_EQ(run.err, "ERRO!!\nFalha ao ler o bloco 2 de 2 ($B080): Erro de comunicação!! byERR = 07.\nRegistros "
                       "lidos antes da falha gravados em: " + partial + "\n");
    EXPECT_EQ(FileContents(path("down.txt")), "old\r\n");
    // The heading and the eight records of the first block, nine lines in all.
    EXPECT_EQ(vr52lq::ReadTextLines(partial), std::vector<std::string>(lines.begin(), lines.begin() + 9));
}

// A full-size list through the reader and back: 600 records, 75 blocks each way.
// The download rests 500 ms after every block, so this takes about 40 s.
TEST_F(CliList, FullListRoundTripsByteForByte)
{
    constexpr int kRecords = 600;
    std::string file = "VR52LQ\r\n";
    Bytes expected;
    for (int k = 0; k < kRecords; ++k) {
        // An odd step through the 24-bit tags: no repeats, letters and digits mixed.
        const uint32_t tag = (static_cast<uint32_t>(k) * 0x2B1F7u + 0xA0000u) & 0xFFFFFFu;
        char line[32];
        // Six digits, the asterisk, 13 characters of text and the line ending make 22 characters,
        // which fit the buffer with the closing zero. As the text already has its full 13, no
        // blanks are added on the way and the file can come back identical.
        std::snprintf(line, sizeof line, "%06X*Leitor %06d\r\n", tag, k);
        file += line;
        expected.insert(expected.end(), {static_cast<uint8_t>(tag >> 16), static_cast<uint8_t>(tag >> 8),
                                         static_cast<uint8_t>(tag)});
        // Characters 7 to 19 are the text after the asterisk, without the line ending; with the
        // three tag bytes above they make the 16 bytes of a record.
        expected.insert(expected.end(), line + 7, line + 20);
    }
    // 600 records of 16 bytes. Checked first, so that a slip in building the expected bytes is not
    // taken for a fault of the tool.
    ASSERT_EQ(expected.size(), 9600u);
    std::ofstream(path("list.txt"), std::ios::binary) << file;

    // The -1 stands where the progress bar test passes its terminal, so none is given here; the
    // longer limits allow for 75 blocks in each direction.
    const CliResult up = cli({"upload-list", path("list.txt")}, -1, std::chrono::seconds(120));
    ASSERT_EQ(up.exitCode, 0) << up.err;
    EXPECT_EQ(sim().parameter(9), (Bytes{0xB0, 0x00}));
    // 0x0258 is 600, a count that needs both bytes of the setting.
    EXPECT_EQ(sim().parameter(11), (Bytes{0x02, 0x58}));
    EXPECT_EQ(sim().memory(0xB000, 9600), expected);

    const CliResult down = cli({"download-list", path("out.txt")}, -1, std::chrono::seconds(240));
    ASSERT_EQ(down.exitCode, 0) << down.err;
    // Compared as raw bytes, so the order of the records, the upper-case digits and the line
    // endings all have to survive the trip.
    EXPECT_EQ(FileContents(path("out.txt")), file);
}

} // namespace
