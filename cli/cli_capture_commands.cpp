// capture: listens to a reader in master mode and prints one line per tag,
// answering each frame in the confirming protocol, until K frames or Ctrl+C;
// the session is the window's (capture/capture_session.h), input the link
// had to discard included. With --summary the table of the tags it saw is
// printed at the end however the capture ends; with --csv ARQUIVO one line a
// frame is written as it comes (capture/capture_recorder.h, as the window's).
// With --reconnect a device that goes away is waited for and the capture
// goes on when it is back, its count, summary and file across the gap.
#include <optional>

#include "capture/capture_recorder.h"
#include "capture/capture_session.h"
#include "capture/capture_summary_lines.h"
#include "cli_command.h"
#include "files/file_error.h"
#include "link/serial_link.h"
#include "stop_on_interrupt.h"
#include "wait_for_device.h"

namespace vr52lq::cli {
namespace {
const char* const kCaptureUsage =
    "--protocol 0|1|2 [--frames K] [--answer ack|relay|beep] [--summary] [--csv ARQUIVO] [--reconnect]";

struct CaptureArgs {
    int protocol = -1;
    int frames = 0; // 0: until stopped
    CaptureAnswer answer = CaptureAnswer::Relay; // the window's default confirmation
};

struct RecordOptions {
    bool summary = false;
    std::string csvPath; // empty: no file
    bool reconnect = false;
};

// Takes --summary, "--csv ARQUIVO" and --reconnect out of `args`, leaving the
// rest for the capture's own options; nullopt when --csv has no file.
std::optional<RecordOptions> takeRecordOptions(std::vector<std::string>& args)
{
    RecordOptions options;
    options.reconnect = TakeReconnect(args);
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--summary") {
            options.summary = true;
        } else if (args[i] == "--csv") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return std::nullopt;
            options.csvPath = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    args = std::move(rest);
    return options;
}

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
    const auto recordOptions = takeRecordOptions(args);
    const auto parsed = parseCapture(args);
    if (!parsed || !recordOptions)
        return UsageFailure("capture", kCaptureUsage);
    const CaptureSession session(static_cast<uint8_t>(parsed->protocol));
    CaptureRecorder recorder(recordOptions->csvPath);
    try {
        recorder.OpenCsv();
    } catch (const FileError& e) {
        PrintError(e.what());
        return kFailed;
    }
    session.SetBaudRate();
    if (!OpenSelectedPort()) {
        CaptureSession::RestoreBaudRate();
        return kNoPort;
    }
    StopOnInterrupt interrupts;
    for (const std::string& line : session.StartLines())
        PrintLine(line);
    recorder.Start(CaptureTime::Now());
    int captured = 0;
    uint8_t err = 0;
    // Ctrl+C ends the loop after the read under way (at most the first-byte
    // limit on a silent line); a device that went away (unless waited for),
    // an output that takes no more lines or a CSV file that takes no more (no
    // tag is confirmed that nobody sees), at once.
    const auto lost = [&] { return OutputFailed() || !recorder.CsvError().empty(); };
    while (!StopOnInterrupt::Requested() && !lost() && (parsed->frames == 0 || captured < parsed->frames)) {
        if (PortHungUp() && (!recordOptions->reconnect || !WaitForDeviceBack()))
            break;
        const int limit = parsed->frames == 0 ? 0 : parsed->frames - captured;
        captured += session.ReadFrames(parsed->answer, limit, PrintLine, err, lost, &recorder);
    }
    const bool recorded = recorder.CsvError().empty();
    if (!recorded)
        PrintError(recorder.CsvError());
    CloseOwnPort();
    CaptureSession::RestoreBaudRate();
    PrintLine(CaptureSession::EndLine());
    const CaptureTime end = CaptureTime::Now();
    recorder.Stop(end);
    if (recordOptions->summary)
        for (const std::string& line : CaptureSummaryLines(recorder.Summary(), end))
            PrintLine(line);
    return PortHungUp() || !recorded ? kFailed : kOk;
}
// The arguments alone, for a plan's step before anything is sent.
int checkCapture(std::vector<std::string> args)
{
    const auto recordOptions = takeRecordOptions(args);
    return parseCapture(args) && recordOptions ? kOk : UsageFailure("capture", kCaptureUsage);
}
} // namespace

std::vector<Command> CaptureCommands()
{
    return {{"capture", kCaptureUsage, capture, false, checkCapture}};
}

} // namespace vr52lq::cli
