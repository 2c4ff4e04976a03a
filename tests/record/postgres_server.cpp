/*
 * Sets up and takes down a throwaway PostgreSQL cluster by running the server's own command line
 * programs. The constructor finds the programs, makes a temporary folder, runs initdb, writes the
 * access rules and certificates asked for and then starts the server. A step that fails leaves its
 * reason in unavailable_ and ends the work there, so callers must ask before they connect. The
 * destructor goes by started_ and dir_ to undo only what was reached.
 */
#include "postgres_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli_process.h"

namespace fs = std::filesystem;

namespace {
// Debian keeps the server programs apart, one folder per major version.
std::string serverBinaries()
{
    std::string newest;
    std::error_code ec;
    // With an error code passed in, a missing folder gives an empty walk instead of an exception.
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        // A folder without pg_ctl is passed over, such as one that holds only the client programs.
        const fs::path pgCtl = version.path() / "bin" / "pg_ctl";
        if (fs::exists(pgCtl, ec) && version.path().string() > newest)
            newest = version.path().string();
    }
    return newest.empty() ? "" : newest + "/bin";
}

// A port nobody listens on at 127.0.0.1 just now (the system's choice).
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed sin_port asks the system to pick a port, which getsockname then tells.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}
} // namespace

PostgresServer::PostgresServer(PostgresServerOptions options)
{
    bin_ = serverBinaries();
    if (bin_.empty()) {
        unavailable_ = "no PostgreSQL server programs under /usr/lib/postgresql (Debian package postgresql)";
        return;
    }
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's. The path must stay short: a Unix socket's path holds only about 100 bytes.
    char pattern[] = "/tmp/vr52lq-pg-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        unavailable_ = "no temporary folder";
        return;
    }
    // Set only once the folder exists, since the destructor removes whatever dir_ names.
    dir_ = pattern;
    // mkdtemp opens the folder to its owner alone, so it must be handed to the user the server
    // will run as.
    if (::geteuid() == 0) {
        const passwd* postgres = ::getpwnam("postgres");
        if (postgres == nullptr || ::chown(dir_.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
            unavailable_ = "running as root and no \"postgres\" user to run the server as";
            return;
        }
        // Must be set before the first run(), which looks at it to choose the user.
        asPostgres_ = true;
    }
    const std::string data = dir_ + "/data";
    // "trust" is what lets Url() do without a password. Encoding and locale are fixed so that the
    // machine's own do not matter.
    std::vector<std::string> initdb{bin_ + "/initdb", "-D", data, "-A", "trust", "-U", "postgres", "-E", "UTF8",
                                    "--locale=C", "--no-sync"};
    if (!options.password.empty()) {
        if (!writeFile(dir_ + "/password", options.password + "\n"))
            return;
        initdb.push_back("--pwfile=" + dir_ + "/password");
    }
    if (!run("initdb", initdb))
        return;
    // listen_addresses stays last and empty: as it stands it means no TCP, and with `tcp` the
    // address is joined straight onto it.
    std::string settings = "-k " + dir_ + " -c fsync=off -c listen_addresses=";
    if (options.tcp) {
        port_ = freePort();
        settings += "127.0.0.1 -c port=" + std::to_string(port_);
        // The socket in the folder for the test's own administration; on
        // 127.0.0.1 only a password, and with `tls` only over TLS.
        const std::string tcpLine = std::string(options.tls ? "hostssl" : "host") +
                                    " all all 127.0.0.1/32 scram-sha-256\n";
        if (!writeFile(data + "/pg_hba.conf", "local all all trust\n" + tcpLine))
            return;
    }
    if (options.tls) {
        if (!makeCertificates())
            return;
        settings += " -c ssl=on -c ssl_cert_file=" + dir_ + "/server.crt -c ssl_key_file=" + dir_ + "/server.key";
    }
    // -w waits until the server accepts connections, so a test can connect at once.
    started_ = run("pg_ctl start",
                   {bin_ + "/pg_ctl", "-D", data, "-w", "-l", dir_ + "/server.log", "-o", settings, "start"});
}

// A CA of the test's own and a server certificate it signed for
// "localhost" (and 127.0.0.1), made in the server's folder.
bool PostgresServer::makeCertificates()
{
    const std::string ca = dir_ + "/ca", server = dir_ + "/server";
    // Each step uses files of the one before, and the chain stops at the first failure, with its
    // reason already in unavailable_. The names are what a verify-full client compares with the
    // host it dials. The chmod is needed because PostgreSQL refuses a key that others can read.
    return writeFile(dir_ + "/names.cnf", "subjectAltName=DNS:localhost,IP:127.0.0.1\n") &&
           run("openssl CA", {"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca + ".key",
                              "-out", ca + ".crt", "-days", "2", "-subj", "/CN=vr52lq test CA"}) &&
           run("openssl server key", {"/usr/bin/openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", server + ".key",
                                      "-out", server + ".csr", "-subj", "/CN=localhost"}) &&
           run("openssl sign", {"/usr/bin/openssl", "x509", "-req", "-in", server + ".csr", "-CA", ca + ".crt", "-CAkey",
                                ca + ".key", "-CAcreateserial", "-out", server + ".crt", "-days", "2", "-extfile",
                                dir_ + "/names.cnf"}) &&
           run("chmod", {"/bin/chmod", "600", server + ".key"});
}

bool PostgresServer::writeFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::trunc);
    file << text;
    // Closed before the check, because a full disk may only show when the buffered text is
    // flushed.
    file.close();
    if (!file) {
        unavailable_ = "could not write " + path;
        return false;
    }
    return true;
}

PostgresServer::~PostgresServer()
{
    // An immediate stop skips the clean shutdown, which a cluster about to be deleted does not
    // need; -w keeps the files in place until the server is gone.
    if (started_)
        run("pg_ctl stop", {bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"});
    if (!dir_.empty()) {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
}

std::string PostgresServer::Url() const
{
    // libpq takes a host that begins with a slash as a socket folder. The port matters there too,
    // as it is part of the socket's file name: 40123 gives .s.PGSQL.40123.
    return "host=" + dir_ + (port_ ? " port=" + std::to_string(port_) : "") + " user=postgres dbname=postgres";
}

bool PostgresServer::run(const std::string& what, std::vector<std::string> argv)
{
    // The "--" keeps runuser from reading the program's own options as its own.
    if (asPostgres_)
        argv.insert(argv.begin(), {"/usr/sbin/runuser", "-u", "postgres", "--"});
    const CliResult result = RunCli(argv, -1, std::chrono::seconds(60));
    if (result.exitCode == 0)
        return true;
    unavailable_ = what + " failed: " + result.out + result.err;
    return false;
}
