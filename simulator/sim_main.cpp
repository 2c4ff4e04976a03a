// vr52lq-sim: a simulated VR52LQ reader on a pseudo-terminal, for trying the
// terminal without the device. Prints the device path on its first line and
// serves until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "fault_names.h"
#include "simulated_reader.h"

namespace {

struct Settings {
    vr52sim::Options options;
    vr52sim::Fault fault = vr52sim::Fault::None;
    int masterProtocol = -1;
    std::vector<vr52sim::MasterTag> tags;
    int intervalMs = 1000; // for the tags given no interval of their own
    std::vector<bool> ownInterval;
    std::optional<int> refusedSetting;
};

void Usage(std::ostream& out)
{
    out << "usage: vr52lq-sim [--link PATH] [--head HH] [--paced] [--baud N] [--fault NAME]\n"
           "                  [--master PROTOCOL] [--tag TEXT [--interval MS] [--count N]]...\n"
           "                  [--refuse-setting N]\n"
           "  --link PATH      place a symbolic link to the device at PATH\n"
           "  --head HH        head address in hexadecimal (default 80)\n"
           "  --paced          send bytes at the line speed\n"
           "  --baud N         line speed for --paced (default 19200)\n"
           "  --fault NAME     misbehave on every reply: "
        << vr52sim::FaultNames()
        << "\n"
           "  --master P       send tag frames by itself in protocol P (0, 1 or 2)\n"
           "  --tag TEXT       the ten tag characters (read with \"B\" and sent in master mode);\n"
           "                   given more than once, master mode sends every tag in turn and\n"
           "                   \"B\" reads the first\n"
           "  --interval MS    time between master frames of the --tag before it, or of every\n"
           "                   tag when given before any --tag (default 1000)\n"
           "  --count N        master frames of the --tag before it, then that tag is gone\n"
           "                   (default: until stopped)\n"
           "  --refuse-setting N  answer \"NO\" to every write of reader parameter N (0 to 255),\n"
           "                   or of the 24 V supply delay with 24v\n";
}

[[noreturn]] void Refuse(const std::string& why)
{
    std::cerr << "vr52lq-sim: " << why << "\n";
    Usage(std::cerr);
    std::exit(2);
}

int Number(const std::string& text, int base, const std::string& option)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used, base);
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    Refuse("bad value for " + option + ": " + text);
}

int InRange(int value, int low, int high, const std::string& option)
{
    if (value < low || value > high)
        Refuse(option + " takes " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

Settings Parse(int argc, char** argv)
{
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Refuse(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            std::exit(0);
        } else if (arg == "--paced") {
            s.options.paced = true;
        } else if (arg == "--link") {
            s.options.linkPath = value();
        } else if (arg == "--head") {
            s.options.headAddress = static_cast<uint8_t>(InRange(Number(value(), 16, arg), 0, 0xFF, arg));
        } else if (arg == "--baud") {
            s.options.baud = Number(value(), 10, arg);
        } else if (arg == "--fault") {
            const std::string name = value();
            const auto fault = vr52sim::FaultFromName(name);
            if (!fault)
                Refuse("unknown fault: " + name);
            s.fault = *fault;
        } else if (arg == "--master") {
            s.masterProtocol = InRange(Number(value(), 10, arg), 0, 2, arg);
        } else if (arg == "--tag") {
            s.tags.push_back({value(), {}, 0});
            s.ownInterval.push_back(false);
        } else if (arg == "--interval") {
            const int interval = Number(value(), 10, arg);
            if (s.tags.empty()) {
                s.intervalMs = interval;
            } else {
                s.tags.back().interval = std::chrono::milliseconds(interval);
                s.ownInterval.back() = true;
            }
        } else if (arg == "--count") {
            if (s.tags.empty())
                Refuse("--count belongs to the --tag before it");
            s.tags.back().count = InRange(Number(value(), 10, arg), 1, 1'000'000'000, arg);
        } else if (arg == "--refuse-setting") {
            const std::string setting = value();
            s.refusedSetting =
                setting == "24v" ? vr52sim::kSupplyDelaySetting : InRange(Number(setting, 10, arg), 0, 255, arg);
        } else {
            Refuse("unknown option: " + arg);
        }
    }
    for (std::size_t i = 0; i < s.tags.size(); ++i)
        if (!s.ownInterval[i])
            s.tags[i].interval = std::chrono::milliseconds(s.intervalMs);
    return s;
}

int WaitForStopSignal(const sigset_t& stops)
{
    int signal = 0;
    sigwait(&stops, &signal);
    return signal;
}

} // namespace

int main(int argc, char** argv)
{
    const Settings settings = Parse(argc, argv);

    // Blocked before the worker thread starts, so that only sigwait sees them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    try {
        vr52sim::SimulatedReader reader(settings.options);
        reader.SetFault(settings.fault);
        reader.RefuseSettingWrite(settings.refusedSetting);
        if (!settings.tags.empty())
            reader.setTag(settings.tags.front().text);
        if (settings.masterProtocol >= 0 && settings.tags.empty())
            reader.StartMaster(settings.masterProtocol, "0000000000", settings.intervalMs);
        else if (settings.masterProtocol >= 0)
            reader.StartMaster(settings.masterProtocol, settings.tags);
        std::cout << reader.DevicePath() << std::endl;
        WaitForStopSignal(stops);
    } catch (const std::exception& e) {
        std::cerr << "vr52lq-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
