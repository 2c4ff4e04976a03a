// Beep exchanges against the simulated reader pacing its bytes at 19200 bit/s.
// Prints, as medians:
// - in one process, the time per exchange against the line time of the bytes
//   exchanged, beside a bare exchange (plain write, poll and read on the same
//   device, the same simulator: the line time and the simulator's own
//   turnaround) and, when python3-serial is installed, the same exchange
//   written plainly with it (beep_peer.py);
// - whole processes: one `vr52lq-cli beep` from start to exit, beside one run
//   of beep_peer.py making the same exchange.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "exchange/frame_exchange.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "reader/reader_commands.h"
#include "simulated_reader.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kBaud = 19200;
constexpr int kRequestBytes = 9;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same Beep without the terminal: write the frame, read until the reply's
// length says it is whole. Returns the time of each exchange.
std::vector<double> bareExchanges(const std::string& device, int exchanges)
{
    std::vector<double> times;
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return times;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    const uint8_t beep[] = {0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04};
    for (int i = 0; i < exchanges; ++i) {
        const auto start = Clock::now();
        if (::write(fd, beep, sizeof beep) != sizeof beep)
            break;
        uint8_t reply[300];
        int got = 0, want = 4;
        while (got < want) {
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 1000) <= 0)
                break;
            const ssize_t n = ::read(fd, reply + got, sizeof reply - got);
            if (n <= 0)
                break;
            got += static_cast<int>(n);
            if (got >= 4)
                want = 8 + (reply[3] == 255 ? 256 : reply[3]);
        }
        times.push_back(msSince(start));
    }
    ::close(fd);
    return times;
}

// Runs `argv` to its end with its output thrown away; the wall time in ms,
// or nothing when it could not run or failed.
std::optional<double> timedRun(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    ::waitpid(child, &status, 0);
    const double ms = msSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::optional(ms) : std::nullopt;
}

// Median wall time of `runs` runs of `argv`; -1 when any failed.
double wholeProcessMs(const std::vector<std::string>& argv, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto ms = timedRun(argv);
        if (!ms)
            return -1;
        times.push_back(*ms);
    }
    return median(times);
}

// A Python that has python3-serial (Debian's package serves the system's
// own interpreter), or empty.
std::string pythonWithSerial()
{
    for (const char* python : {"python3", "/usr/bin/python3"})
        if (timedRun({python, "-c", "import serial"}))
            return python;
    return {};
}

// beep_peer.py's median in one process, -1 when it could not run.
double peerExchangeMs(const std::string& python, const std::string& device, int exchanges)
{
    const std::string command = python + " '" + VR52LQ_BEEP_PEER + "' '" + device + "' " + std::to_string(exchanges);
    std::FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr)
        return -1;
    double ms = -1;
    if (std::fscanf(out, "%lf", &ms) != 1)
        ms = -1;
    return ::pclose(out) == 0 ? ms : -1;
}

void printFigure(const char* name, double ms, const char* note = "")
{
    if (ms < 0)
        std::printf("%s not measured%s\n", name, note);
    else
        std::printf("%s %.3f ms%s\n", name, ms, note);
}
} // namespace

int main(int argc, char** argv)
{
    const int exchanges = argc > 1 ? std::atoi(argv[1]) : 200;
    const int processes = argc > 2 ? std::atoi(argv[2]) : 40;
    vr52sim::SimulatedReader sim({.paced = true, .baud = kBaud, .linkPath = {}});
    const std::string device = sim.DevicePath();
    vr52lq::SetPortDevice(1, device);
    vr52lq::BaudRate = kBaud;

    std::vector<double> bare = bareExchanges(device, exchanges);

    if (!vr52lq::OpenPortByNumber(1)) {
        std::fprintf(stderr, "%s\n", vr52lq::LastPortError().c_str());
        return 2;
    }
    std::vector<double> times;
    int failures = 0;
    const double cpuStart = cpuSeconds();
    for (int i = 0; i < exchanges; ++i) {
        const auto start = Clock::now();
        failures += vr52lq::CmdBeep(vr52lq::byERR) ? 0 : 1;
        times.push_back(msSince(start));
    }
    const double cpuMs = (cpuSeconds() - cpuStart) * 1000.0 / exchanges;
    const int replyBytes = vr52lq::ReplyLength + 8;
    vr52lq::ClosePortIfOpen();
    // Bare exchanges on both sides of the terminal's run, so that whatever
    // else the machine does weighs on both alike.
    const std::vector<double> bareAfter = bareExchanges(device, exchanges);
    bare.insert(bare.end(), bareAfter.begin(), bareAfter.end());

    const std::string python = pythonWithSerial();
    const double peerMs = python.empty() ? -1 : peerExchangeMs(python, device, exchanges);
    const double cliMs = wholeProcessMs({VR52LQ_CLI_PATH, "--device", device, "beep"}, processes);
    const double peerProcessMs = python.empty() ? -1 : wholeProcessMs({python, VR52LQ_BEEP_PEER, device}, processes);

    const double terminalMs = median(times);
    const double bareMs = median(bare);
    const double lineMs = (kRequestBytes + replyBytes) * 10 * 1000.0 / kBaud;
    const char* noPeer = python.empty() ? " (python3-serial is not installed)" : "";
    std::printf("beep exchanges at %d bit/s:     %d (%d failed), medians\n", kBaud, exchanges, failures);
    std::printf("bytes on the line per exchange: %d (request %d, reply %d)\n", kRequestBytes + replyBytes,
                kRequestBytes, replyBytes);
    std::printf("line time per exchange:         %.3f ms\n", lineMs);
    std::printf("terminal, one exchange:         %.3f ms (ratio to line time %.3f)\n", terminalMs,
                terminalMs / lineMs);
    printFigure("python3-serial, one exchange:  ", peerMs, noPeer);
    std::printf("bare exchange:                  %.3f ms (line time + simulator turnaround)\n", bareMs);
    std::printf("terminal adds beyond bare:      %.3f ms\n", terminalMs - bareMs);
    std::printf("terminal CPU per exchange:      %.3f ms (mean)\n", cpuMs);
    std::printf("whole processes, %d runs each:\n", processes);
    printFigure("  vr52lq-cli beep:              ", cliMs);
    printFigure("  beep_peer.py:                 ", peerProcessMs, noPeer);
    return failures == 0 && cliMs >= 0 ? 0 : 1;
}
