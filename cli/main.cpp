// vr52lq-cli: the window's reader operations from a shell, one per run.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli_command.h"
#include "cli_trace.h"
#include "conversion_error.h"
#include "decimal_text.h"
#include "frame_exchange.h"
#include "input_conversions.h"
#include "port_names.h"
#include "serial_link.h"
#include "utf8_arguments.h"

namespace vr52lq::cli {
namespace {

struct Options {
    std::optional<int32_t> port;
    std::string device;
    TraceForm trace = TraceForm::Off;
    std::string command;
    std::vector<std::string> args;
};

std::vector<Command> allCommands()
{
    std::vector<Command> all;
    for (auto group : {ReaderCommands, CaptureCommands, MonitorCommands, ListCommands, ActiveTagCommands,
                       ProductionCommands, ProductionLogCommands})
        for (auto& command : group())
            all.push_back(std::move(command));
    return all;
}

int printUsage(const std::vector<Command>& commands)
{
    PrintError("Uso: vr52lq-cli [--port N | --device CAMINHO] [--head HH] [--master-link] [--baud VELOCIDADE] "
               "[--trace | --trace=raw] COMANDO ARGUMENTOS...");
    PrintError("Comandos:");
    for (const auto& command : commands)
        PrintError("  " + command.name + (command.usage.empty() ? "" : " " + command.usage));
    return kUsage;
}

// Options come before the command; everything after it belongs to the command.
// Throws ConversionError for a value that does not convert.
bool parseOptions(int argc, char** argv, Options& options)
{
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0)
            break;
        const bool takesValue = arg == "--port" || arg == "--device" || arg == "--head" || arg == "--baud";
        if (takesValue && i + 1 == argc)
            return false;
        if (arg == "--port")
            options.port = StrToInt(argv[++i]);
        else if (arg == "--device")
            options.device = argv[++i];
        else if (arg == "--head")
            HeadAddress = HexByte(argv[++i]);
        else if (arg == "--baud")
            BaudRate = StrToInt(argv[++i]);
        else if (arg == "--master-link")
            MasterLink = true;
        else if (arg == "--trace")
            options.trace = TraceForm::Decoded;
        else if (arg == "--trace=raw")
            options.trace = TraceForm::Raw;
        else
            return false;
    }
    if (i == argc || (options.port && !options.device.empty()) || (options.port && *options.port < 1))
        return false;
    options.command = argv[i];
    options.args.assign(argv + i + 1, argv + argc);
    return true;
}

int runCommand(const Command& command, const std::vector<std::string>& args)
{
    if (command.opensPort && !OpenSelectedPort())
        return kNoPort;
    int code = kFailed;
    try {
        code = command.run(args);
    } catch (const ConversionError& e) {
        PrintError(e.what());
        code = kUsage;
    }
    ClosePortIfOpen();
    return code;
}

int run(int argc, char** argv)
{
    const std::vector<Command> commands = allCommands();
    Options options;
    try {
        if (!parseOptions(argc, argv, options))
            return printUsage(commands);
    } catch (const ConversionError& e) {
        PrintError(e.what());
        return kUsage;
    }
    if (!options.device.empty())
        SetPortDevice(1, options.device);
    SelectPort(options.port.value_or(1));
    TraceToStderr(options.trace);
    for (const auto& command : commands)
        if (command.name == options.command)
            return runCommand(command, options.args);
    return printUsage(commands);
}

} // namespace
} // namespace vr52lq::cli

int main(int argc, char** argv)
{
    try {
        std::vector<std::string> arguments = vr52lq::cli::Utf8Arguments(argc, argv);
        std::vector<char*> pointers;
        for (auto& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        return vr52lq::cli::run(static_cast<int>(arguments.size()), pointers.data());
    } catch (const std::exception& e) {
        vr52lq::cli::PrintError(e.what());
        return vr52lq::cli::kFailed;
    }
}
