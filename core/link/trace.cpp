/*
 * Keeps the one sink behind a function and hands each event to it on the caller's thread; nothing
 * locks it, so replacing it must not overlap a trace elsewhere.
 */
#include "link/trace.h"

#include <utility>

namespace vr52lq {
namespace {
// Built at the first call, so that even code running before main finds it ready.
TraceSink& sink()
{
    static TraceSink current;
    return current;
}
} // namespace

void SetTraceSink(TraceSink s)
{
    sink() = std::move(s);
}

bool TraceEnabled()
{
    return static_cast<bool>(sink());
}

void Trace(TraceEvent event)
{
    if (sink())
        sink()(event);
}

void TraceFailure(uint8_t err)
{
    if (sink())
        sink()({TraceKind::Failure, std::chrono::steady_clock::now(), {}, {}, false, err});
}

void TraceCaptureProtocol(uint8_t protocol)
{
    if (sink())
        sink()({TraceKind::CaptureProtocol, std::chrono::steady_clock::now(), {}, {}, true, 0, protocol});
}

void TraceLateReplyWait()
{
    if (sink())
        sink()({TraceKind::LateReplyWait, std::chrono::steady_clock::now(), {}, {}, true, 0});
}

} // namespace vr52lq
