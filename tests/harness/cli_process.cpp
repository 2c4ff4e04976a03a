/*
 * Starts a program with pipes on its output and gathers what it writes until it ends or the time
 * is up. The constructor spawns the child and keeps the read ends; WaitForOutput and Finish both
 * loop over readSome, which polls the pipes and appends to out and err. A negative descriptor
 * means closed and a positive pid_ means a child not yet reaped, which tells the destructor what
 * is left to kill and close.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

using Clock = std::chrono::steady_clock;

namespace {

void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Once marked, the descriptor cannot be closed twice, when its number may already belong to
    // another file.
    fd = -1;
}

} // namespace

CliProcess::CliProcess(std::vector<std::string> argv, int stderrFd)
{
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    // Close-on-exec keeps the pipe's original descriptors out of the child; the copies that dup2
    // makes as 1 and 2 do not carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0 || (stderrFd < 0 && ::pipe2(err, O_CLOEXEC) != 0)) {
        closeIfOpen(out[0]);
        closeIfOpen(out[1]);
        return;
    }
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, stderrFd >= 0 ? stderrFd : err[1], 2);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the pipes would never report their end and Finish
    // would run into its limit.
    closeIfOpen(out[1]);
    closeIfOpen(err[1]);
    fds_[0] = out[0];
    fds_[1] = err[0];
}

CliProcess::~CliProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    for (int& fd : fds_)
        closeIfOpen(fd);
}

bool CliProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (out.find(text) == std::string::npos)
        if (!readSome(deadline))
            return false;
    return true;
}

void CliProcess::Interrupt()
{
    if (pid_ > 0)
        ::kill(pid_, SIGINT);
}

int CliProcess::Finish(std::chrono::milliseconds limit)
{
    if (pid_ <= 0)
        return -1;
    const auto deadline = Clock::now() + limit;
    // Reading comes before waiting, because a child blocked on a full pipe would never exit. On a
    // timeout pid_ stays set, and the destructor kills the child.
    while (fds_[0] >= 0 || fds_[1] >= 0)
        if (!readSome(deadline))
            return -1;
    int status = 0;
    const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CliProcess::readSome(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || (fds_[0] < 0 && fds_[1] < 0))
        return false;
    // poll skips negative descriptors, so a closed stream needs no special case.
    pollfd pfds[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
    const int ready = ::poll(pfds, 2, static_cast<int>(left));
    if (ready < 0 && errno == EINTR)
        return true; // the deadline is checked on the next round
    if (ready <= 0)
        return false;
    std::string* sinks[2] = {&out, &err};
    for (int i = 0; i < 2; ++i) {
        if (fds_[i] < 0 || pfds[i].revents == 0)
            continue;
        char chunk[4096];
        const ssize_t n = ::read(fds_[i], chunk, sizeof chunk);
        if (n > 0)
            sinks[i]->append(chunk, static_cast<std::size_t>(n));
        else
            closeIfOpen(fds_[i]);
    }
    return true;
}

CliResult RunCli(std::vector<std::string> argv, int stderrFd, std::chrono::milliseconds limit)
{
    CliProcess process(std::move(argv), stderrFd);
    CliResult result;
    result.exitCode = process.Finish(limit);
    result.out = std::move(process.out);
    result.err = std::move(process.err);
    return result;
}
