// What the tool says about itself: help, version, usage errors, --verbose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {
// Runs the tool with exactly these arguments. Nothing here points it at a simulated reader, so the
// arguments must be ones that end before a port is opened.
CliResult run(std::vector<std::string> args)
{
    args.insert(args.begin(), VR52LQ_CLI_PATH);
    return RunCli(args);
}

// Counts newline characters, so text after the last newline is not counted: "a\nb" is one line.
std::size_t lineCount(const std::string& text)
{
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}
} // namespace

TEST(CliManners, HelpGoesToStdoutAndNamesEveryOptionCommandAndExitCode)
{
    // Help is asked for alone, after another option and after a command. In each form it must win
    // over the rest and exit 0, although no reader is there.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--port", "2", "--help"},
                                                                 {"read-tag", "--help"}}) {
        const CliResult help = run(args);
        EXPECT_EQ(help.exitCode, 0) << args[0];
        EXPECT_EQ(help.err, "") << args[0];
        // rfind with position 0 can only match at the very start, so this checks how the text
        // begins without searching the rest.
        EXPECT_EQ(help.out.rfind("Uso: vr52lq-cli ", 0), 0u) << help.out;
    }
    const std::string text = run({"--help"}).out;
    // The exit codes are looked for with their newline and two-column indent, so a 0, 1, 2 or 64
    // elsewhere in the text does not satisfy the check.
    for (const char* word : {"--port N", "--device CAMINHO", "--head HH", "--master-link", "--baud VELOCIDADE",
                             "--trace", "--trace=raw", "--verbose", "--version", "beep", "read-tag", "capture", "monitor", "upload-list",
                             "download-list", "active-tag", "serial-number", "page-test", "list-ports", "bind-port",
                             "unbind-port", "VR52LQ_COMn", "silêncio", "\n  0 ", "\n  1 ", "\n  2 ", "\n  64 "})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST(CliManners, VersionIsOneLineOnStdout)
{
    const CliResult version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("vr52lq-cli ", 0), 0u) << version.out;
    EXPECT_EQ(lineCount(version.out), 1u);
    EXPECT_EQ(version.err, "");
}

TEST(CliManners, AUsageErrorIsOneLineNamingTheFault)
{
    const struct {
        std::vector<std::string> args;
        std::string fault;
    } cases[] = { // none of them may reach a port: the machine's own /dev/ttyS0 is COM 1
        {{}, "falta o comando"},
        {{"--frobnicate", "beep"}, "opção desconhecida: --frobnicate"},
        {{"--port"}, "falta o valor de --port"},
        {{"-x", "beep"}, "opção desconhecida: -x"},
        {{"--port", "x", "beep"}, "--port: 'x'"},
        {{"--port", "0", "beep"}, "--port deve ser de 1 a 8, não 0"},
        {{"--port", "9", "beep"}, "--port deve ser de 1 a 8, não 9"},
        {{"--port", "99", "beep"}, "--port deve ser de 1 a 8, não 99"},
        {{"--port", "1", "--device", "/dev/null", "beep"}, "--port ou --device"},
        {{"no-such-command"}, "comando desconhecido: no-such-command"},
        {{"bind-port", "9", "/dev/ttyUSB0"}, "a porta deve ser de 1 a 8"},
        {{"bind-port", "1", "ttyUSB0"}, "caminho absoluto"},
        {{"bind-port", "1"}, "bind-port precisa de N e DISPOSITIVO"},
        {{"unbind-port"}, "unbind-port precisa de N"},
        {{"list-ports", "extra"}, "list-ports não tem argumentos"},
    };
    for (const auto& c : cases) {
        const CliResult r = run(c.args);
        // The first case has no arguments, and args[0] of an empty list must not be read.
        const std::string name = c.args.empty() ? "(nothing)" : c.args[0];
        EXPECT_EQ(r.exitCode, 64) << name;
        EXPECT_EQ(r.out, "") << name;
        // Exactly one newline here, together with the "(veja --help)" ending checked below, means
        // that the hint closes the one line and no usage text follows it.
        EXPECT_EQ(lineCount(r.err), 1u) << name << ": " << r.err;
        EXPECT_NE(r.err.find(c.fault), std::string::npos) << name << ": " << r.err;
        EXPECT_NE(r.err.find("(veja --help)\n"), std::string::npos) << name << ": " << r.err;
    }
}

class CliVerbose : public CliFixture {};

TEST_F(CliVerbose, SilentCommandsSayOneLineOnlyWhenAsked)
{
    // Success without --verbose leaves stdout empty; with it, one line names the command, the COM
    // number and the device path.
    const CliResult quiet = cli({"beep"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");

    const CliResult verbose = cli({"--verbose", "beep"});
    EXPECT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_EQ(verbose.out, "beep: concluído (COM 1, " + sim().DevicePath() + ")\n");
    // One beep for each of the two calls: --verbose changes what is printed, not what is sent to
    // the reader.
    EXPECT_EQ(sim().beeps(), 2);

    // A command with a report of its own adds nothing to it.
    sim().setTag("0123456789");
    // read-tag prints its result anyway, so the "concluído" line of the silent commands must not
    // be added to it.
    const CliResult read = cli({"--verbose", "read-tag"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out.find("concluído"), std::string::npos) << read.out;

    // A failure says only what failed.
    EXPECT_EQ(RunCli({VR52LQ_CLI_PATH, "--verbose", "--device", "/dev/vr52lq-none", "beep"}).out, "");
}
