#pragma once
#include <chrono>

// Waiting on the PostgreSQL client's socket with a deadline of the station's
// own, one source per system (socket_wait_posix.cpp, socket_wait_win32.cpp).
namespace vr52lq::record::platform {

enum class SocketState {
    Ready,    // something to read, or room to write (as asked), or the peer closed it
    TimedOut, // nothing within the time given
    Failed,   // the socket itself is unusable
};

// Waits until the socket (libpq's PQsocket) can be read, or also written
// when `toWrite`, or `within` has passed.
SocketState WaitForSocket(int socket, bool toWrite, std::chrono::milliseconds within);

} // namespace vr52lq::record::platform
