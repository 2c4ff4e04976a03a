// Arguments the tool refuses before it opens the port, and values it would
// otherwise have sent changed without a word.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {
using Args = std::vector<std::string>;

// Passed as --device with the bad cases. The path does not exist, so a command whose argument
// check lets a bad value through still reaches no reader, and the failure to open the port would
// put this exact text on stderr, where the test looks for it.
const char* const kMissingDevice = "/nonexistent/ttyVR";

struct BadArguments {
    // The command's name must come first: EveryCommandHasACase takes args[0] as the command this
    // row covers, so a global option put in front would be counted instead, and an empty list
    // would be read out of bounds.
    Args args;
    std::string fault; // part of what stderr must say
};

// One bad use of every command that reaches the reader; a command missing
// here fails CliArguments.EveryCommandHasACase.
const BadArguments kBadArguments[] = {
    {{"beep", "now"}, "Uso:"},
    {{"relay", "maybe"}, "Uso:"},
    {{"relay"}, "Uso:"},
    {{"pulse-relay", "abc"}, "pulse-relay: 'abc'"},
    {{"pulse-relay", "100000"}, "pulse-relay: MS deve ser de 0 a 99999, não 100000"},
    {{"pulse-relay", "-1"}, "de 0 a 99999"},
    {{"read-tag", "--verify"}, "Uso:"},
    {{"read-inputs", "x"}, "Uso:"},
    {{"acknowledge", "x"}, "Uso:"},
    {{"read-serial", "x"}, "Uso:"},
    {{"write-serial", "abc"}, "write-serial: 'abc'"},
    {{"write-serial", "16777216"}, "de 0 a 16777215, não 16777216"},
    {{"write-serial", "-1"}, "de 0 a 16777215"},
    {{"write-serial"}, "Uso:"},
    {{"read-head", "x"}, "Uso:"},
    {{"write-head", "84"}, "Endereço deve estar entre 80 e 83!!"},
    {{"read-facility", "x"}, "Uso:"},
    {{"write-facility", "1FF"}, "não 1FF"},
    {{"write-facility", "ZZ"}, "não ZZ"},
    {{"write-facility", "0x1"}, "dígitos hexadecimais"},
    {{"read-protocol", "x"}, "Uso:"},
    {{"write-protocol", "abc"}, "write-protocol: 'abc'"},
    {{"write-protocol", "1", "--always"}, "Uso:"},
    {{"write-relay-time", "64000"}, "63750"},
    {{"read-timeout", "x"}, "Uso:"},
    {{"write-timeout", "256"}, "entre 0 e 255"},
    {{"read-supply-delay", "x"}, "Uso:"},
    {{"write-supply-delay", "150"}, "múltiplo de 100"},
    {{"capture", "--protocol", "0", "--frames", "abc"}, "--frames: 'abc'"},
    {{"capture", "--protocol", "x"}, "--protocol: 'x'"},
    {{"capture", "--protocol", "3"}, "Uso:"},
    {{"monitor", "--baud", "abc"}, "--baud: 'abc'"},
    {{"monitor", "--seconds", "0"}, "Uso:"},
    {{"upload-list"}, "Uso:"},
    {{"upload-list", "lista.txt", "--address", "B000X"}, "Uso:"},
    {{"download-list"}, "Uso:"},
    {{"download-list", ""}, "Uso:"},
    {{"profile-save", "perfil.ini", "--relay-time", "abc"}, "--relay-time: 'abc'"},
    {{"profile-apply", "perfil.ini", "--relay-time", "250"}, "Uso:"},
    {{"profile-compare"}, "Uso:"},
    {{"run-plan"}, "Uso:"},
    {{"run-plan", "plano.txt", "--unit"}, "Uso:"},
    {{"run-plan", "plano.txt", "--color", "azul"}, "Uso:"},
    {{"run-plan", "nenhum-plano.txt"}, "o arquivo não existe"},
    {{"active-tag", "--antenna", "0", "--time", "0", "--instruction", "3", "--bits", "abc"}, "--bits: 'abc'"},
    {{"active-tag", "--antenna", "0", "--time", "0", "--instruction", "3", "--bits", "300"},
     "--bits deve ser de 0 a 255, não 300"},
    {{"active-tag", "--antenna", "0", "--time", "0", "--instruction", "3", "--bits", "12", "--data", "ZZ"},
     "--data: cada byte tem um ou dois dígitos hexadecimais, não \"ZZ\""},
    {{"active-tag", "--antenna", "0", "--time", "0", "--instruction", "3", "--bits", "12", "--data", "01,1FF"},
     "não \"1FF\""},
    {{"active-tag", "--antenna", "0", "--time", "0", "--instruction", "3", "--bits", "92"}, "92"},
    {{"active-tag", "--antenna", "4", "--time", "0", "--instruction", "3", "--bits", "12"}, "Uso:"},
    {{"serial-number", "xx", "001"}, "Erro da execução da função!!"},
    {{"serial-number", "05", "-01"}, "Erro da execução da função!!"},
    {{"serial-number", "123", "001"}, "SEMANA tem 1 ou 2 dígitos e NÚMERO de 1 a 3, não 123 001"},
    {{"serial-number", "05", "1234"}, "não 05 1234"},
    {{"serial-number", "05"}, "Uso:"},
    {{"page-test", "--steps", "abc"}, "--steps: 'abc'"},
    {{"page-test", "--steps", "0"}, "Uso:"},
    {{"record-init", "agora"}, "Uso:"},
    {{"settle-serial"}, "Uso:"},
    {{"settle-serial", "52600x"}, "Uso:"},
    {{"settle-serial", "526001", "526002"}, "Uso:"},
};

// Commands that never open the port: the production record's and the port bindings'.
const std::set<std::string> kWithoutPort = {"production-log", "next-free", "release-serial", "record-init",
                                            "production-report", "list-ports", "bind-port", "unbind-port"};

// Takes the names from the tool's own help, so a command added there is demanded of the table
// without a change here.
std::set<std::string> commandsOfHelp()
{
    const CliResult help = RunCli({VR52LQ_CLI_PATH, "--help"});
    // The text starts at the newline before the heading, so the first two lines read are an empty
    // one and the heading itself; neither starts with two blanks and both are skipped. If the
    // heading is absent, find gives npos and substr throws std::out_of_range, which fails the
    // test.
    std::istringstream lines(help.out.substr(help.out.find("\nComandos:\n")));
    std::set<std::string> names;
    // Reading ends at the "Portas:" line so that what is indented below it is not taken for a
    // command. A line indented deeper than two columns is skipped as the continuation of a
    // summary. For "  beep   ..." the next blank is at 6, and 6 - 2 = 4 characters from column 2
    // give "beep".
    for (std::string line; std::getline(lines, line) && !line.starts_with("Portas:");) {
        // "  name   summary": the name starts in the third column.
        if (line.size() > 2 && line.starts_with("  ") && line[2] != ' ')
            names.insert(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
}
} // namespace

TEST(CliArguments, BadArgumentsExit64BeforeThePortIsOpened)
{
    for (const auto& c : kBadArguments) {
        // The global option goes before the command and the row's own arguments after it, so each
        // row is parsed as a command with a port already chosen.
        Args argv = {VR52LQ_CLI_PATH, "--device", kMissingDevice};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CliResult run = RunCli(argv);
        // Joins the row's arguments for the failure messages, since the loop itself does not say
        // which row failed.
        std::string shown;
        for (const auto& arg : c.args)
            shown += arg + " ";
        EXPECT_EQ(run.exitCode, 64) << shown << run.err;
        EXPECT_NE(run.err.find(c.fault), std::string::npos) << shown << run.err;
        // A port tried would have been named in its failure.
        EXPECT_EQ(run.err.find(kMissingDevice), std::string::npos) << shown << run.err;
        EXPECT_EQ(run.out, "") << shown;
    }
}

TEST(CliArguments, EveryCommandHasACase)
{
    // Starts from the commands that never open a port, which the table need not hold. The
    // comparison goes one way: a row or a name whose command has left the help is not reported.
    std::set<std::string> covered = kWithoutPort;
    for (const auto& c : kBadArguments)
        covered.insert(c.args[0]);
    const std::set<std::string> commands = commandsOfHelp();
    // With no names the loop below would check nothing and the test would pass.
    ASSERT_FALSE(commands.empty());
    for (const auto& name : commands)
        EXPECT_TRUE(covered.contains(name)) << name << " has no bad-arguments case";
}

class CliArgumentValues : public CliFixture {};

// What the checks accept is sent as typed.
TEST_F(CliArgumentValues, ValuesAtTheirLimitsAreSentAsTyped)
{
    // The digits' case does not matter, and a single digit is a whole byte: "7" is stored as 0x07.
    EXPECT_EQ(cli({"write-facility", "ff"}).exitCode, 0);
    EXPECT_EQ(sim().parameter(8), (std::vector<uint8_t>{0xFF}));
    EXPECT_EQ(cli({"write-facility", "7"}).exitCode, 0);
    EXPECT_EQ(sim().parameter(8), (std::vector<uint8_t>{0x07}));
    EXPECT_EQ(cli({"pulse-relay", "99999"}).exitCode, 0);
    EXPECT_EQ(sim().pulses(), (std::vector<std::string>{"99999"}));
    // 16777215 is 0xFFFFFF, the largest value three bytes hold; the table above has 16777216
    // refused.
    EXPECT_EQ(cli({"write-serial", "16777215"}).exitCode, 0);
    EXPECT_EQ(sim().parameter(0), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
    // Nine data bytes, in mixed forms. The second, "0a", must arrive as the first byte of page 1,
    // and the ninth, the single digit "9", as that page's last checked byte, 0x09; a byte lost or
    // doubled on the way would shift both.
    const CliResult sent = cli({"active-tag", "--antenna", "0", "--time", "0", "--instruction", "3", "--bits", "84",
                                "--data", "01,0a,03,04,05,06,07,08,9"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(sim().activeTag().pages[1][0], 0x0A);
    EXPECT_EQ(sim().activeTag().pages[1][7], 0x09);
}
