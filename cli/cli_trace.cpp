/*
 * Installs a trace sink that prints the port's traffic on stderr, either as raw blocks stamped
 * with the milliseconds since installation or as frames decoded by a monitor.
 */
#include "cli_trace.h"

#include <chrono>
#include <memory>
#include <string>

#include "cli_command.h"
#include "link/trace.h"
#include "monitor/frame_line.h"
#include "monitor/frame_monitor.h"
#include "text/hex_text.h"

namespace vr52lq::cli {
namespace {
void traceRaw()
{
    const auto start = std::chrono::steady_clock::now();
    SetTraceSink([start](const TraceEvent& event) {
        // Other event kinds and empty blocks would give lines without bytes.
        if ((event.kind != TraceKind::Write && event.kind != TraceKind::Read) || event.bytes.empty())
            return;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(event.when - start).count();
        std::string line = std::to_string(ms) + (event.kind == TraceKind::Write ? " TX" : " RX");
        for (uint8_t byte : event.bytes) {
            line += ' ';
            line += ByteToHex(byte);
        }
        PrintError(line);
    });
}

// The port's close ends the session, so a frame left halfway is printed
// before the tool exits.
void traceDecoded()
{
    // The shared pointer gives each copy of the sink the same monitor, which must keep its state
    // from one event to the next.
    SetTraceSink([monitor = std::make_shared<FrameMonitor>()](const TraceEvent& event) {
        for (const DecodedFrame& frame : monitor->Feed(event))
            PrintError(FrameLine(frame));
    });
}
} // namespace

void TraceToStderr(TraceForm form)
{
    switch (form) {
    case TraceForm::Raw: traceRaw(); break;
    case TraceForm::Decoded: traceDecoded(); break;
    // Leaves the current sink as it is.
    case TraceForm::Off: break;
    }
}

} // namespace vr52lq::cli
