#pragma once
#include <string>

// A TCP port on 127.0.0.1 whose connections are taken by the system and
// never answered: a server that hangs, for tests of how long a client waits.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return port_; }
    // A libpq connection string for it; `extra` is appended as given.
    std::string PostgresUrl(const std::string& extra = "") const;

private:
    int fd_ = -1;
    int port_ = 0;
};
