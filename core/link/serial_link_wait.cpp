#include "link/serial_link_wait.h"

#include <utility>

namespace vr52lq {
namespace {
LineWait lineWait;
} // namespace

void SetLineWait(LineWait wait)
{
    lineWait = std::move(wait);
}

platform::Wait WaitOnLine(platform::Handle handle, bool forOutput, int timeoutMs)
{
    const auto platformWait = forOutput ? platform::WaitWritable : platform::WaitReadable;
    if (!lineWait || timeoutMs <= 0)
        return platformWait(handle, timeoutMs);
    lineWait(handle, forOutput, timeoutMs);
    return platformWait(handle, 0);
}

} // namespace vr52lq
