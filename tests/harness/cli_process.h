#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A program run as a child process. Its stdout and stderr come through pipes
// and are read as they arrive, so a test can wait for a line, interrupt the
// program, or simply collect everything once it ends. A pipe is not a
// terminal, so the program draws no progress bar into either stream.
class CliProcess {
public:
    // `stderrFd` >= 0 hands the child that descriptor (a terminal, say) as its
    // stderr in place of a pipe; `err` then stays empty.
    explicit CliProcess(std::vector<std::string> argv, int stderrFd = -1);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    // Reads until stdout holds `text` or the time is up.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit);

    void Interrupt();

    // Reads both streams to their end and returns the exit code (-1 when the
    // program could not start, did not end in time or died of a signal).
    int Finish(std::chrono::milliseconds limit = std::chrono::seconds(30));

    std::string out, err;

private:
    bool readSome(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int fds_[2] = {-1, -1}; // stdout, stderr
};

struct CliResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs `argv` to its end.
CliResult RunCli(std::vector<std::string> argv, int stderrFd = -1,
                 std::chrono::milliseconds limit = std::chrono::seconds(30));
