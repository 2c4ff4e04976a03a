// Beep exchanges against the simulated reader pacing its bytes at 19200 bit/s.
// Prints the mean time per exchange against the line time of the bytes
// exchanged, and what the terminal adds beyond a bare exchange (plain write,
// poll and read on the same device, the same simulator), which holds the line
// time and the simulator's own turnaround.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "exchange/frame_exchange.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "link/trace.h"
#include "reader/reader_commands.h"
#include "simulated_reader.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kBaud = 19200;

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The same Beep without the terminal: write the frame, read until the reply's
// length says it is whole. Returns the mean milliseconds per exchange.
double bareExchangeMs(const std::string& device, int exchanges)
{
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    const uint8_t beep[] = {0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04};
    const auto start = Clock::now();
    for (int i = 0; i < exchanges; ++i) {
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
    }
    const double mean = msSince(start) / exchanges;
    ::close(fd);
    return mean;
}
} // namespace

int main(int argc, char** argv)
{
    const int exchanges = argc > 1 ? std::atoi(argv[1]) : 200;
    vr52sim::SimulatedReader sim({.paced = true, .baud = kBaud, .linkPath = {}});
    vr52lq::SetPortDevice(1, sim.DevicePath());
    vr52lq::BaudRate = kBaud;

    const double bareBefore = bareExchangeMs(sim.DevicePath(), exchanges);

    if (!vr52lq::OpenPortByNumber(1)) {
        std::fprintf(stderr, "%s\n", vr52lq::LastPortError().c_str());
        return 2;
    }
    long bytesOnLine = 0;
    vr52lq::SetTraceSink([&](const vr52lq::TraceEvent& e) { bytesOnLine += static_cast<long>(e.bytes.size()); });
    const double cpuStart = cpuSeconds();
    const auto start = Clock::now();
    int failures = 0;
    for (int i = 0; i < exchanges; ++i)
        if (!vr52lq::CmdBeep(vr52lq::byERR))
            ++failures;
    const double meanMs = msSince(start) / exchanges;
    const double cpuMs = (cpuSeconds() - cpuStart) * 1000.0 / exchanges;
    vr52lq::SetTraceSink(nullptr);
    vr52lq::ClosePortIfOpen();
    // The bare figure is taken on both sides of the terminal's run; the
    // smaller one is the least disturbed by whatever else the machine does.
    const double bareMs = std::min(bareBefore, bareExchangeMs(sim.DevicePath(), exchanges));

    const double bytesPerExchange = static_cast<double>(bytesOnLine) / exchanges;
    const double lineMs = bytesPerExchange * 10 * 1000.0 / kBaud;
    std::printf("beep exchanges at %d bit/s:   %d (%d failed)\n", kBaud, exchanges, failures);
    std::printf("bytes on the line per exchange: %.1f (request 9, reply %.1f)\n", bytesPerExchange, bytesPerExchange - 9);
    std::printf("line time per exchange:         %.3f ms\n", lineMs);
    std::printf("terminal, mean per exchange:    %.3f ms (ratio to line time %.3f)\n", meanMs, meanMs / lineMs);
    std::printf("bare exchange, mean:            %.3f ms (line time + simulator turnaround)\n", bareMs);
    std::printf("terminal adds beyond bare:      %.3f ms\n", meanMs - bareMs);
    std::printf("terminal CPU per exchange:      %.3f ms\n", cpuMs);
    return failures == 0 ? 0 : 1;
}
