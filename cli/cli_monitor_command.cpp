// monitor: listens on the port without sending anything and prints every
// block it sees, decoded (a reader in master mode, or a second adapter tapping
// a line), until S seconds pass, Ctrl+C, or the device goes away; with
// --reconnect a device that goes away is waited for (within the S seconds).
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "cli_command.h"
#include "link/serial_link.h"
#include "monitor/frame_line.h"
#include "monitor/frame_monitor.h"
#include "reports/report_lines.h"
#include "stop_on_interrupt.h"
#include "wait_for_device.h"

namespace vr52lq::cli {
namespace {
using Clock = std::chrono::steady_clock;

const char* const kMonitorUsage = "[--baud N] [--seconds S] [--protocol 0|1|2] [--reconnect]";
const char* const kListening = "Escutando a linha (nada é enviado)...";
const char* const kMonitorEnded = "Monitor finalizado!";

// How long one wait for bytes lasts: the loop looks at Ctrl+C, the time
// limit and a frame left halfway between waits.
constexpr std::chrono::milliseconds kSlice{100};

struct MonitorArgs {
    int32_t baud = 0; // 0: the tool's --baud (19200 by default)
    int32_t seconds = 0; // 0: until stopped
    int protocol = -1;
    bool reconnect = false;
};

std::optional<MonitorArgs> parseMonitor(std::vector<std::string> args)
{
    MonitorArgs parsed;
    parsed.reconnect = TakeReconnect(args);
    if (args.size() % 2 != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] != "--baud" && args[i] != "--seconds" && args[i] != "--protocol")
            return std::nullopt;
        const int32_t value = NumberArgument(args[i], args[i + 1]);
        if (args[i] == "--baud" && value > 0)
            parsed.baud = value;
        else if (args[i] == "--seconds" && value > 0)
            parsed.seconds = value;
        else if (args[i] == "--protocol" && value >= 0 && value <= 2)
            parsed.protocol = value;
        else
            return std::nullopt;
    }
    return parsed;
}

void print(const std::vector<DecodedFrame>& frames)
{
    for (const DecodedFrame& frame : frames)
        PrintLine(FrameLine(frame));
}

// Waits up to `slice` for bytes and hands them to the monitor. False when the
// device went away.
bool listenOnce(FrameMonitor& monitor, std::chrono::milliseconds slice)
{
    const int32_t queued = WaitInputQueue(1, static_cast<uint32_t>(slice.count()));
    if (queued > 0) {
        std::vector<uint8_t> block(static_cast<std::size_t>(queued));
        int32_t read = 0;
        ReadPort(queued, block.data(), read);
        block.resize(static_cast<std::size_t>(read));
        print(monitor.FeedBlock(LinkDirection::Rx, block, Clock::now()));
        return read > 0;
    }
    print(monitor.Idle(Clock::now()));
    return !PortHungUp();
}

int monitor(const std::vector<std::string>& args)
{
    const auto parsed = parseMonitor(args);
    if (!parsed)
        return UsageFailure("monitor", kMonitorUsage);
    if (parsed->baud)
        BaudRate = parsed->baud;
    if (!OpenSelectedPort())
        return kNoPort;
    StopOnInterrupt interrupts;
    PrintLine(SpeedLine(BaudRate));
    PrintLine(kListening);
    FrameMonitor frames(Clock::now(), true);
    frames.SetCaptureProtocol(parsed->protocol);
    const auto end = Clock::now() + std::chrono::seconds(parsed->seconds);
    const auto timeUp = [&] { return parsed->seconds && Clock::now() >= end; };
    int code = kOk;
    while (!StopOnInterrupt::Requested() && !OutputFailed()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (parsed->seconds && left.count() <= 0)
            break;
        if (listenOnce(frames, parsed->seconds ? std::min(kSlice, left) : kSlice))
            continue;
        // A frame cut by the gap is told as cut, not joined to what follows.
        print(frames.Flush());
        if (parsed->reconnect && WaitForDeviceBack(timeUp))
            continue;
        // The tool names the device that went once the command ends.
        if (PortHungUp())
            code = kFailed;
        break;
    }
    print(frames.Flush());
    CloseOwnPort();
    PrintLine(kMonitorEnded);
    return code;
}
} // namespace

std::vector<Command> MonitorCommands()
{
    return {{"monitor", kMonitorUsage, monitor, false}};
}

} // namespace vr52lq::cli
