/*
 * Waits on one socket with WSAPoll. Input ends the wait even when `toWrite` is set, and a negative
 * `within` becomes 0, since WSAPoll would take it as no limit.
 */
#include "os/socket_wait.h"

#include <winsock2.h>

namespace vr52lq::record::platform {

SocketState WaitForSocket(int socket, bool toWrite, std::chrono::milliseconds within)
{
    WSAPOLLFD watched{};
    watched.fd = static_cast<SOCKET>(socket);
    watched.events = static_cast<SHORT>(POLLRDNORM | (toWrite ? POLLWRNORM : 0));
    const int ready = ::WSAPoll(&watched, 1, static_cast<INT>(within.count() < 0 ? 0 : within.count()));
    if (ready > 0)
        return (watched.revents & POLLNVAL) != 0 ? SocketState::Failed : SocketState::Ready;
    return ready == 0 ? SocketState::TimedOut : SocketState::Failed;
}

} // namespace vr52lq::record::platform
