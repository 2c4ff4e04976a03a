// capture: listens to a reader in master mode and prints one line per tag,
// answering each frame in the confirming protocol, until K frames or Ctrl+C;
// the session is the window's (capture/capture_session.h), input the link
// had to discard included.
#include <optional>

#include "cli_capture_record.h"
#include "cli_command.h"
#include "link/serial_link.h"
#include "capture/capture_session.h"
#include "stop_on_interrupt.h"

namespace vr52lq::cli {
namespace {
const char* const kCaptureUsage = "--protocol 0|1|2 [--frames K] [--answer ack|relay|beep] [--summary] [--csv ARQUIVO]";

struct CaptureArgs {
    int protocol = -1;
    int frames = 0; // 0: until stopped
    CaptureAnswer answer = CaptureAnswer::Relay; // the window's default confirmation
};

std::optional<CaptureAnswer> parseAnswer(const std::string& text)
{
    if (text == "ack")
        return CaptureAnswer::Acknowledge;
    if (text == "relay")
        return CaptureAnswer::Relay;
    if (text == "beep")
        return CaptureAnswer::Beep;
    return std::nullopt;
}

std::optional<CaptureArgs> parseCapture(const std::vector<std::string>& args)
{
    CaptureArgs parsed;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& value = args[i + 1];
        if (args[i] == "--protocol") {
            parsed.protocol = NumberArgument(args[i], value);
        } else if (args[i] == "--frames") {
            parsed.frames = NumberArgument(args[i], value);
        } else if (args[i] == "--answer") {
            const auto answer = parseAnswer(value);
            if (!answer)
                return std::nullopt;
            parsed.answer = *answer;
        } else {
            return std::nullopt;
        }
    }
    const bool valid = args.size() % 2 == 0 && parsed.protocol >= 0 && parsed.protocol <= 2 && parsed.frames >= 0;
    return valid ? std::optional(parsed) : std::nullopt;
}

int capture(std::vector<std::string> args)
{
    const auto recordOptions = TakeCaptureRecordOptions(args);
    const auto parsed = parseCapture(args);
    if (!parsed || !recordOptions)
        return UsageFailure("capture", kCaptureUsage);
    const CaptureSession session(static_cast<uint8_t>(parsed->protocol));
    CaptureRecord record(*recordOptions);
    if (!record.Open())
        return kFailed;
    session.SetBaudRate();
    if (!OpenSelectedPort()) {
        CaptureSession::RestoreBaudRate();
        return kNoPort;
    }
    StopOnInterrupt interrupts;
    for (const std::string& line : session.StartLines())
        PrintLine(line);
    record.Start(session.Protocol());
    bool recorded = true;
    uint64_t discarded = 0;
    const CaptureObserver observer{
        .read = [&](bool whole, const std::string& frame,
                    int32_t value) { recorded = record.Took(whole, frame, value) && recorded; },
        .discarded = [&](uint64_t bytes) { discarded += bytes; },
    };
    int captured = 0;
    uint8_t err = 0;
    // Ctrl+C ends the loop after the read under way (at most the first-byte
    // limit on a silent line); a device that went away, an output that takes
    // no more lines or a CSV file that takes no more (no tag is confirmed that
    // nobody sees), at once.
    const auto lost = [&] { return OutputFailed() || !recorded; };
    while (!StopOnInterrupt::Requested() && !PortHungUp() && !lost() &&
           (parsed->frames == 0 || captured < parsed->frames)) {
        const int limit = parsed->frames == 0 ? 0 : parsed->frames - captured;
        captured += session.ReadFrames(parsed->answer, limit, PrintLine, err, lost, observer);
    }
    CloseOwnPort();
    CaptureSession::RestoreBaudRate();
    PrintLine(CaptureSession::EndLine());
    record.Finish(discarded);
    return PortHungUp() || !recorded ? kFailed : kOk;
}
// The arguments alone, for a plan's step before anything is sent.
int checkCapture(std::vector<std::string> args)
{
    const auto recordOptions = TakeCaptureRecordOptions(args);
    return parseCapture(args) && recordOptions ? kOk : UsageFailure("capture", kCaptureUsage);
}
} // namespace

std::vector<Command> CaptureCommands()
{
    return {{"capture", kCaptureUsage, capture, false, checkCapture}};
}

} // namespace vr52lq::cli
