/*
 * Builds a throwaway PostgreSQL cluster and takes it down again. The constructor finds the
 * programs, makes a folder, then runs initdb and pg_ctl, returning at the first step that fails
 * with the reason in unavailable_. Commands go through run(), which reads asPostgres_, so the user
 * is settled before the first of them. The destructor stops a started server before it deletes the
 * folder.
 */
#include "postgres_server.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "cli_process.h"

namespace fs = std::filesystem;

namespace {
// Debian keeps the server programs apart, one folder per major version.
std::string serverBinaries()
{
    std::string newest;
    std::error_code ec;
    // With an error code, a missing folder gives an empty loop instead of an exception, and the
    // result stays empty.
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path pgCtl = version.path() / "bin" / "pg_ctl";
        if (fs::exists(pgCtl, ec) && version.path().string() > newest)
            newest = version.path().string();
    }
    return newest.empty() ? "" : newest + "/bin";
}
} // namespace

PostgresServer::PostgresServer()
{
    bin_ = serverBinaries();
    if (bin_.empty()) {
        unavailable_ = "no PostgreSQL server programs under /usr/lib/postgresql (Debian package postgresql)";
        return;
    }
    char pattern[] = "/tmp/vr52lq-pg-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        unavailable_ = "no temporary folder";
        return;
    }
    dir_ = pattern;
    // mkdtemp gives the folder to root with mode 0700, so the postgres user could not enter it
    // without the chown.
    if (::geteuid() == 0) {
        const passwd* postgres = ::getpwnam("postgres");
        if (postgres == nullptr || ::chown(dir_.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
            unavailable_ = "running as root and no \"postgres\" user to run the server as";
            return;
        }
        asPostgres_ = true;
    }
    const std::string data = dir_ + "/data";
    if (!run("initdb", {bin_ + "/initdb", "-D", data, "-A", "trust", "-U", "postgres", "-E", "UTF8",
                        "--locale=C", "--no-sync"}))
        return;
    // -w waits until the server is ready, so Url() can be used once the constructor returns.
    started_ = run("pg_ctl start", {bin_ + "/pg_ctl", "-D", data, "-w", "-l", dir_ + "/server.log", "-o",
                                    "-k " + dir_ + " -c listen_addresses= -c fsync=off", "start"});
}

PostgresServer::~PostgresServer()
{
    if (started_)
        run("pg_ctl stop", {bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"});
    if (!dir_.empty()) {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
}

std::string PostgresServer::Url() const { return "host=" + dir_ + " user=postgres dbname=postgres"; }

bool PostgresServer::run(const std::string& what, std::vector<std::string> argv)
{
    if (asPostgres_)
        argv.insert(argv.begin(), {"/usr/sbin/runuser", "-u", "postgres", "--"});
    const CliResult result = RunCli(argv, -1, std::chrono::seconds(60));
    if (result.exitCode == 0)
        return true;
    unavailable_ = what + " failed: " + result.out + result.err;
    return false;
}
