#pragma once
#include <string>
#include <vector>

// A PostgreSQL server of the test's own: a fresh cluster in a temporary
// folder, listening only on a Unix socket there, stopped and removed at the
// end. Run as the "postgres" user when the test runs as root (the server
// refuses root).
//
// With `tcp` it also listens on 127.0.0.1 (a free port), where it asks for
// `password` (SCRAM); with `tls` only TLS connections are taken there, with a
// certificate for "localhost" from a CA made in its folder (CaFile()).
struct PostgresServerOptions {
    bool tcp = false;
    bool tls = false;
    std::string password;
};

class PostgresServer {
public:
    explicit PostgresServer(PostgresServerOptions options = {});
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // False when this machine has no PostgreSQL server programs at all.
    bool installed() const { return !bin_.empty(); }
    // Why the server is not running; empty when it runs.
    const std::string& unavailable() const { return unavailable_; }
    // A libpq connection string for it, through its Unix socket (no password).
    std::string Url() const;
    // The port it listens on at 127.0.0.1 (0 without `tcp`), and the CA file
    // that signed its certificate (with `tls`).
    int Port() const { return port_; }
    std::string CaFile() const { return dir_ + "/ca.crt"; }
    const std::string& Folder() const { return dir_; }

private:
    bool run(const std::string& what, std::vector<std::string> argv);
    bool makeCertificates();
    bool writeFile(const std::string& path, const std::string& text);

    std::string bin_, dir_, unavailable_;
    bool started_ = false;
    bool asPostgres_ = false;
    int port_ = 0;
};
