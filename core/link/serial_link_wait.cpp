/*
 * Waits for the device through the platform's call or through an installed function.
 */
#include "link/serial_link_wait.h"

#include <utility>

namespace vr52lq {
namespace {
LinkWait linkWait;
} // namespace

void SetLinkWait(LinkWait wait)
{
    linkWait = std::move(wait);
}

platform::Wait WaitOnLink(platform::Handle handle, bool forOutput, int timeoutMs)
{
    const auto platformWait = forOutput ? platform::WaitWritable : platform::WaitReadable;
    if (!linkWait || timeoutMs <= 0)
        return platformWait(handle, timeoutMs);
    // The installed function returns nothing, so a zero-timeout platform call gives the answer.
    linkWait(handle, forOutput, timeoutMs);
    return platformWait(handle, 0);
}

} // namespace vr52lq
