#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cli_command.h"
#include "cli_session_log.h"
#include "files/file_error.h"
#include "link/serial_link.h"
#include "reports/report_lines.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "text/terminal_text.h"

namespace vr52lq::cli {
namespace {
int32_t selectedPort = 1;
int outputError = 0; // errno of the first failed write to stdout
bool printed = false;
bool opened = false;
OutputSink sink;          // set while a plan's step runs
bool stepPort = false;    // the port is the step run's
}

void SetOutputSink(OutputSink to)
{
    sink = std::move(to);
}

bool OutputCaptured()
{
    return sink != nullptr;
}

void UseStepPort(bool use)
{
    stepPort = use;
}

void CloseOwnPort()
{
    if (!stepPort)
        ClosePortIfOpen();
}

// What the tool prints goes through TerminalText whether or not a terminal
// takes it: a line piped to a file reaches one later (cat, tail -f), and a
// script reading it needs each result on one line. The bytes as they came are
// in the files the tool writes (--csv, the lists, the logs).
//
// Flushed at once: a capture runs until it is stopped, and whoever reads its
// output needs each line as it happens.
void PrintLine(const std::string& utf8)
{
    if (sink) {
        sink(TerminalText(utf8), false);
        return;
    }
    if (std::fputs(TerminalText(utf8).c_str(), stdout) < 0 || std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0)
        outputError = outputError ? outputError : errno;
    printed = true;
    LogPrinted(utf8);
}

bool OutputFailed()
{
    return outputError != 0;
}

int FinishOutput(int code)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        outputError = outputError ? outputError : errno;
    if (std::fclose(stdout) != 0 && outputError == 0)
        outputError = errno;
    if (outputError == 0)
        return code;
    PrintError(std::string("Erro ao escrever a saída: ") + std::strerror(outputError) + ".");
    // Only success is overridden: kOk becomes kFailed, while kDiffers or kUsage keeps its more
    // precise meaning.
    return code == kOk ? kFailed : code;
}

// A message may have lines of its own (a server's reason).
void PrintError(const std::string& utf8)
{
    if (sink) {
        sink(TerminalText(utf8, true), true);
        return;
    }
    std::fputs(TerminalText(utf8, true).c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    LogPrinted(utf8);
}

int CommFailure(uint8_t err)
{
    PrintError(CommErrorText(err));
    return kFailed;
}

int ReportingFileErrors(int (*command)(const std::vector<std::string>&), const std::vector<std::string>& args)
{
    try {
        return command(args);
    } catch (const FileError& e) {
        PrintError(e.what());
        return kFailed;
    }
}

int UsageFailure(const std::string& name, const std::string& usage)
{
    PrintError("vr52lq-cli: argumentos inválidos para " + name + ". Uso: vr52lq-cli [opções] " + name
               + (usage.empty() ? "" : " " + usage) + " (veja --help)");
    return kUsage;
}

int32_t NumberArgument(const std::string& name, const std::string& text)
{
    try {
        return StrToInt(text);
    } catch (const ConversionError& e) {
        throw ConversionError(name + ": " + e.what());
    }
}

std::optional<uint8_t> HexByteArgument(const std::string& text)
{
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool upper = c >= 'A' && c <= 'F';
        const bool lower = c >= 'a' && c <= 'f';
        if (!digit && !upper && !lower)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit ? c - '0' : (upper ? c - 'A' : c - 'a') + 10);
    }
    return static_cast<uint8_t>(value);
}

void SelectPort(int32_t number)
{
    selectedPort = number;
}

int32_t SelectedPort()
{
    return selectedPort;
}

bool OpenSelectedPort()
{
    // A step of a plan runs on the port the run opened once.
    if (stepPort) {
        if (PortOpen && !PortHungUp())
            return true;
        PrintError(LastPortError().empty() ? "A porta da execução não está aberta." : LastPortError());
        return false;
    }
    if (OpenPortByNumber(selectedPort))
        return opened = true;
    PrintError(LastPortError());
    return false;
}

bool PrintedAnything()
{
    return printed;
}

bool PortWasOpened()
{
    return opened;
}

} // namespace vr52lq::cli
