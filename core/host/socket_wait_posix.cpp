#include "host/socket_wait.h"

#include <poll.h>

#include <cerrno>

namespace vr52lq::record::platform {

SocketState WaitForSocket(int socket, bool toWrite, std::chrono::milliseconds within)
{
    pollfd watched{socket, static_cast<short>(POLLIN | (toWrite ? POLLOUT : 0)), 0};
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count() < 0 ? 0 : left.count()));
        if (ready > 0)
            return (watched.revents & POLLNVAL) != 0 ? SocketState::Failed : SocketState::Ready;
        if (ready == 0)
            return SocketState::TimedOut;
        if (errno != EINTR)
            return SocketState::Failed;
    }
}

} // namespace vr52lq::record::platform
