/*
 * Keeps one sink for the whole program and hands it each event, dropping events while none is set.
 */
#include "trace.h"

#include <utility>

namespace vr52lq {
namespace {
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

} // namespace vr52lq
