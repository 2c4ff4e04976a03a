/*
 * Listens on a free loopback port and never calls accept, so a client connects and then waits for
 * an answer that does not come.
 */
#include "silent_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

SilentServer::SilentServer()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Port 0: the system picks a free one; the backlog lets clients connect
    // without anyone ever accepting them.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // A destructor does not run for an object whose constructor throws, so the socket is
        // closed here.
        if (fd_ >= 0)
            ::close(fd_);
        throw std::runtime_error("no silent server on 127.0.0.1");
    }
    // getsockname has replaced the 0 with the port chosen, in network byte order.
    port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer()
{
    ::close(fd_);
}

std::string SilentServer::PostgresUrl(const std::string& extra) const
{
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=postgres dbname=postgres" +
           (extra.empty() ? "" : " " + extra);
}
