/*
 * Runs the reading side of a master-mode capture: a frame is read, recorded, shown and, in the
 * confirming protocol, answered, in that order. The speed is held in BaudRate, outside the object,
 * so SetBaudRate has to run before StartLines, which prints it. The session itself holds only the
 * protocol number.
 */
#include "capture/capture_session.h"

#include <variant>

#include "capture/capture_recorder.h"
#include "link/serial_link.h"
#include "link/trace.h"
#include "reports/report_lines.h"
#include "reader/captured_tag.h"
#include "reader/reader_commands.h"
#include "text/messages.h"

namespace vr52lq {
namespace {
constexpr int32_t kStandardProtocolBaudRate = 9600;
constexpr int32_t kRelayPulseMs = 200;

void answerFrame(CaptureAnswer answer, uint8_t& err)
{
    switch (answer) {
    case CaptureAnswer::None: break;
    case CaptureAnswer::Acknowledge: CmdAcknowledge(err); break;
    case CaptureAnswer::Relay: CmdPulseRelay(kRelayPulseMs, err); break;
    case CaptureAnswer::Beep: CmdBeep(err); break;
    }
}
} // namespace

void CaptureSession::SetBaudRate() const
{
    BaudRate = protocol_ == 0 ? kStandardProtocolBaudRate : kNormalBaudRate;
}

void CaptureSession::RestoreBaudRate()
{
    BaudRate = kNormalBaudRate;
}

std::vector<std::string> CaptureSession::StartLines() const
{
    TraceCaptureProtocol(protocol_);
    return {SpeedLine(BaudRate), msg::kCapturing};
}

// Frames queued behind the first are taken at once, each exactly as the
// first, so that a caller keeps up with a reader that sends back to back.
int CaptureSession::ReadFrames(CaptureAnswer answer, int limit, const ShowLine& show, uint8_t& err,
                               const LinesLost& lost, CaptureRecorder* recorder) const
{
    int captured = 0;
    // The first pass reads even with nothing queued; later ones need a whole frame's length in the
    // queue. With limit 3 and five good frames queued, three are taken and two wait for the next
    // call. A miss does not count towards the limit.
    do {
        CaptureRead read;
        const bool whole = ReadCapturedTag(protocol_, read, err);
        // Recorded before it is shown, so a frame whose line is then lost is still in the summary.
        if (recorder)
            recorder->Took(read);
        if (whole) {
            ++captured;
            const CapturedFrame& frame = std::get<CapturedFrame>(read);
            show(CaptureLine(frame.bytes, frame.Tag(), frame.value));
            if (lost && lost())
                return captured;
            if (protocol_ == kConfirmingProtocol)
                answerFrame(answer, err);
        }
    } while ((limit == 0 || captured < limit) && !PortHungUp() &&
             InputQueueCount() >= CapturedFrameLength(protocol_));
    if (const uint64_t discarded = TakeDiscardedInput()) {
        show(DiscardedInputText(discarded));
        if (recorder)
            recorder->Discarded(discarded);
    }
    return captured;
}

std::string CaptureSession::EndLine()
{
    return msg::kCaptureEnded;
}

} // namespace vr52lq
