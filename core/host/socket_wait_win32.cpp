#include "host/socket_wait.h"

#include <winsock2.h>

namespace vr52lq::record::platform {
namespace {

using PollFunction = int(WSAAPI*)(LPWSAPOLLFD, ULONG, INT);

// WS2_32 is loaded at the first wait, not at every start of the tool: only a
// record on a server waits on a socket, and by then the PostgreSQL client has
// loaded it already. The system's own copy only.
PollFunction SocketPoll()
{
    static const PollFunction poll = [] {
        HMODULE library = ::LoadLibraryExW(L"ws2_32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library == nullptr)
            return PollFunction{};
        return reinterpret_cast<PollFunction>(reinterpret_cast<void*>(::GetProcAddress(library, "WSAPoll")));
    }();
    return poll;
}

} // namespace

SocketState WaitForSocket(int socket, bool toWrite, std::chrono::milliseconds within)
{
    const PollFunction poll = SocketPoll();
    if (poll == nullptr)
        return SocketState::Failed;
    WSAPOLLFD watched{};
    watched.fd = static_cast<SOCKET>(socket);
    watched.events = static_cast<SHORT>(POLLRDNORM | (toWrite ? POLLWRNORM : 0));
    const int ready = poll(&watched, 1, static_cast<INT>(within.count() < 0 ? 0 : within.count()));
    if (ready > 0)
        return (watched.revents & POLLNVAL) != 0 ? SocketState::Failed : SocketState::Ready;
    return ready == 0 ? SocketState::TimedOut : SocketState::Failed;
}

} // namespace vr52lq::record::platform
