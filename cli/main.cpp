// vr52lq-cli: the window's reader operations from a shell, one per run.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli_command.h"
#include "cli_help.h"
#include "cli_session_log.h"
#include "cli_trace.h"
#include "exchange/frame_exchange.h"
#include "link/port_bindings.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "host/tool_console.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "text/hex_text.h"
#include "text/input_conversions.h"

namespace vr52lq::cli {
namespace {

struct Options {
    std::optional<int32_t> port;
    std::string device;
    std::string log; // --log
    TraceForm trace = TraceForm::Off;
    bool verbose = false;
    bool help = false;
    bool version = false;
    std::string command;
    std::vector<std::string> args;
};

std::vector<Command> allCommands()
{
    std::vector<Command> all;
    for (auto group : {ReaderCommands, CaptureCommands, MonitorCommands, ListCommands, ActiveTagCommands,
                       ProductionCommands, ProductionLogCommands, PortCommands, ProfileCommands, RunPlanCommands})
        for (auto& command : group())
            all.push_back(std::move(command));
    return all;
}

bool takesValue(const std::string& arg)
{
    return arg == "--port" || arg == "--device" || arg == "--head" || arg == "--baud" || arg == "--log";
}

// The heads the window's "Cabeça" list offers: AA (any head) or 80 to 83.
// Returns what was wrong, or empty.
std::string setHead(const std::string& value)
{
    const uint64_t head = HexTextToInt(value);
    if (head != 0xAA && HeadAddressRefusal(head))
        return "--head deve ser AA ou de 80 a 83, não " + value;
    HeadAddress = static_cast<uint8_t>(head);
    return {};
}

// Sets an option that takes a value; returns what was wrong, or empty.
std::string setValueOption(const std::string& arg, const std::string& value, Options& options)
{
    try {
        if (arg == "--port")
            options.port = StrToInt(value);
        else if (arg == "--device")
            options.device = value;
        else if (arg == "--head")
            return setHead(value);
        else if (arg == "--log")
            options.log = value;
        else
            BaudRate = StrToInt(value);
    } catch (const ConversionError& e) {
        return arg + ": " + e.what();
    }
    return {};
}

// Sets an option without a value; false when `arg` is no such option.
bool setFlag(const std::string& arg, Options& options)
{
    if (arg == "--master-link")
        MasterLink = true;
    else if (arg == "--trace")
        options.trace = TraceForm::Decoded;
    else if (arg == "--trace=raw")
        options.trace = TraceForm::Raw;
    else if (arg == "--verbose")
        options.verbose = true;
    else if (arg == "--help" || arg == "-h")
        options.help = true;
    else if (arg == "--version")
        options.version = true;
    else
        return false;
    return true;
}

// Options come before the command; everything after it belongs to the command.
// Returns what was wrong, or empty.
std::string parseOptions(int argc, char** argv, Options& options)
{
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() < 2 || arg[0] != '-')
            break;
        if (takesValue(arg)) {
            if (i + 1 == argc)
                return "falta o valor de " + arg;
            // An empty value (a script's unset variable) never falls back to a default.
            if (argv[i + 1][0] == '\0')
                return "valor vazio para " + arg;
            if (std::string wrong = setValueOption(arg, argv[++i], options); !wrong.empty())
                return wrong;
        } else if (!setFlag(arg, options)) {
            return "opção desconhecida: " + arg;
        }
    }
    // Help asked for after the command still means help.
    for (int j = i; j < argc; ++j)
        options.help = options.help || std::string(argv[j]) == "--help" || std::string(argv[j]) == "-h";
    if (options.help || options.version)
        return {};
    if (options.port && !options.device.empty())
        return "use --port ou --device, não os dois";
    if (options.port && (*options.port < 1 || *options.port > kPortCount))
        return "--port deve ser de 1 a " + std::to_string(kPortCount) + ", não " + std::to_string(*options.port);
    if (i == argc)
        return "falta o comando";
    options.command = argv[i];
    options.args.assign(argv + i + 1, argv + argc);
    return {};
}

// "beep: concluído (COM 1, /dev/ttyUSB0)" for a command that printed nothing.
void reportDone(const std::string& name)
{
    if (PrintedAnything())
        return;
    std::string line = name + ": concluído";
    if (PortWasOpened())
        line += " (COM " + std::to_string(SelectedPort()) + ", " + DeviceForPort(SelectedPort()).path + ")";
    PrintLine(line);
}

// Arguments found wrong never open the port: a script learns of its own
// mistake (64) whether or not the reader is there.
int checkAndRun(const Command& command, const std::vector<std::string>& args)
{
    if (command.check) {
        if (const int refused = command.check(args); refused != kOk)
            return refused;
    }
    if (command.opensPort && !OpenSelectedPort())
        return kNoPort;
    return command.run(args);
}

int runCommand(const Command& command, const std::vector<std::string>& args, bool verbose)
{
    int code = kFailed;
    try {
        code = checkAndRun(command, args);
    } catch (const ConversionError& e) {
        PrintError(e.what());
        code = kUsage;
    }
    ClosePortIfOpen();
    // The operation failed with its own words; this names the device that went.
    if (PortHungUp()) {
        PrintError(LastPortError());
        code = code == kOk ? kFailed : code;
    }
    if (verbose && code == kOk)
        reportDone(command.name);
    return code;
}

int run(int argc, char** argv)
{
    const std::vector<Command> commands = allCommands();
    Options options;
    if (const std::string wrong = parseOptions(argc, argv, options); !wrong.empty())
        return UsageError(wrong);
    if (options.help) {
        std::fputs(HelpText(commands).c_str(), stdout);
        return kOk;
    }
    if (options.version) {
        PrintLine(VersionText());
        return kOk;
    }
    LoadSavedPortBindings();
    if (!options.device.empty())
        SetPortDevice(1, options.device);
    SelectPort(options.port.value_or(1));
    StartSessionLog(options.log);
    TraceToStderr(options.trace);
    for (const auto& command : commands)
        if (command.name == options.command)
            return runCommand(command, options.args, options.verbose);
    return UsageError("comando desconhecido: " + options.command);
}

} // namespace
} // namespace vr52lq::cli

VR52LQ_UTF8_MAIN(int argc, vr52lq::platform::ArgumentText* argv)
{
    int code = vr52lq::cli::kFailed;
    try {
        std::vector<std::string> arguments = vr52lq::platform::Utf8Arguments(argc, argv);
        std::vector<char*> pointers;
        for (auto& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        code = vr52lq::cli::run(static_cast<int>(arguments.size()), pointers.data());
    } catch (const std::exception& e) {
        vr52lq::cli::PrintError(e.what());
    }
    return vr52lq::cli::FinishOutput(code);
}
