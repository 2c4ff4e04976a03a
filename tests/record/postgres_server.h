#pragma once
#include <string>
#include <vector>

// A PostgreSQL server of the test's own: a fresh cluster in a temporary
// folder, listening only on a Unix socket there, stopped and removed at the
// end. Run as the "postgres" user when the test runs as root (the server
// refuses root).
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // False when this machine has no PostgreSQL server programs at all.
    bool installed() const { return !bin_.empty(); }
    // Why the server is not running; empty when it runs.
    const std::string& unavailable() const { return unavailable_; }
    // A libpq connection string for it.
    std::string Url() const;

private:
    bool run(const std::string& what, std::vector<std::string> argv);

    std::string bin_, dir_, unavailable_;
    bool started_ = false;
    bool asPostgres_ = false;
};
