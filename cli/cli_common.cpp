#include <cstdio>

#include "cli_command.h"
#include "report_lines.h"
#include "serial_link.h"

namespace vr52lq::cli {
namespace {
int32_t selectedPort = 1;
bool printed = false;
bool opened = false;
}

// Flushed at once: a capture runs until it is stopped, and whoever reads its
// output needs each line as it happens.
void PrintLine(const std::string& utf8)
{
    std::fputs(utf8.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    printed = true;
}

void PrintError(const std::string& utf8)
{
    std::fputs(utf8.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

int CommFailure(uint8_t err)
{
    PrintError(CommErrorText(err));
    return kFailed;
}

int UsageFailure(const std::string& name, const std::string& usage)
{
    PrintError("vr52lq-cli: argumentos inválidos para " + name + ". Uso: vr52lq-cli [opções] " + name
               + (usage.empty() ? "" : " " + usage) + " (veja --help)");
    return kUsage;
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
