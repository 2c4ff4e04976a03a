// capture: listens to a reader in master mode and prints one line per tag,
// answering each frame in the confirming protocol, until K frames or Ctrl+C.
#include <optional>

#include "cli_command.h"
#include "cli_trace.h"
#include "link/serial_link.h"
#include "operations/report_lines.h"
#include "reader/captured_tag.h"
#include "reader/reader_commands.h"
#include "stop_on_interrupt.h"
#include "text/decimal_text.h"
#include "text/messages.h"

namespace vr52lq::cli {
namespace {
const char* const kCaptureUsage = "--protocol 0|1|2 [--frames K] [--answer ack|relay|beep]";

enum class Answer { Acknowledge, Relay, Beep };

struct CaptureArgs {
    int protocol = -1;
    int frames = 0; // 0: until stopped
    Answer answer = Answer::Relay; // the window's default confirmation
};

std::optional<Answer> parseAnswer(const std::string& text)
{
    if (text == "ack")
        return Answer::Acknowledge;
    if (text == "relay")
        return Answer::Relay;
    if (text == "beep")
        return Answer::Beep;
    return std::nullopt;
}

std::optional<CaptureArgs> parseCapture(const std::vector<std::string>& args)
{
    CaptureArgs parsed;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& value = args[i + 1];
        if (args[i] == "--protocol") {
            parsed.protocol = StrToInt(value);
        } else if (args[i] == "--frames") {
            parsed.frames = StrToInt(value);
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

// The confirming protocol answers every frame; its outcome is not reported.
void confirm(Answer answer)
{
    uint8_t err = 0;
    switch (answer) {
    case Answer::Acknowledge: CmdAcknowledge(err); break;
    case Answer::Relay: CmdPulseRelay(200, err); break;
    case Answer::Beep: CmdBeep(err); break;
    }
}

int capture(const std::vector<std::string>& args)
{
    const auto parsed = parseCapture(args);
    if (!parsed)
        return UsageFailure("capture", kCaptureUsage);
    const auto protocol = static_cast<uint8_t>(parsed->protocol);
    BaudRate = protocol == 0 ? 9600 : 19200;
    if (!OpenSelectedPort()) {
        BaudRate = 19200;
        return kNoPort;
    }
    // Ctrl+C ends the loop after the read under way (at most the first-byte
    // limit on a silent line).
    StopOnInterrupt interrupts;
    TraceCaptureProtocol(protocol);
    PrintLine(SpeedLine(BaudRate));
    PrintLine(msg::kCapturing);
    int captured = 0;
    // Ctrl+C ends the loop after the read under way (at most the first-byte
    // limit on a silent line); a device that went away ends it at once.
    while (!StopOnInterrupt::Requested() && !PortHungUp() && (parsed->frames == 0 || captured < parsed->frames)) {
        std::string frame, tag;
        int32_t value = 0;
        uint8_t err = 0;
        if (!ReadCapturedTag(protocol, frame, tag, value, err))
            continue;
        ++captured;
        PrintLine(CaptureLine(frame, tag, value));
        if (protocol == 2)
            confirm(parsed->answer);
    }
    ClosePortIfOpen();
    BaudRate = 19200;
    PrintLine(msg::kCaptureEnded);
    return PortHungUp() ? kFailed : kOk;
}
} // namespace

std::vector<Command> CaptureCommands()
{
    return {{"capture", kCaptureUsage, capture, false}};
}

} // namespace vr52lq::cli
