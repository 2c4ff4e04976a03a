// Beep exchanges against the simulated reader pacing its bytes at 19200 bit/s.
// Prints the mean time per exchange against the line time of the 9 request and
// 8 reply bytes, and the processor time the terminal spends per exchange.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "frame_exchange.h"
#include "port_names.h"
#include "reader_commands.h"
#include "serial_link.h"
#include "simulated_reader.h"

namespace {
double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    const int exchanges = argc > 1 ? std::atoi(argv[1]) : 200;
    constexpr int kBaud = 19200;
    vr52sim::SimulatedReader sim({.paced = true, .baud = kBaud, .linkPath = {}});
    vr52lq::SetPortDevice(1, sim.DevicePath());
    vr52lq::BaudRate = kBaud;
    if (!vr52lq::OpenPortByNumber(1)) {
        std::fprintf(stderr, "%s\n", vr52lq::LastPortError().c_str());
        return 2;
    }

    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    int failures = 0;
    for (int i = 0; i < exchanges; ++i)
        if (!vr52lq::CmdBeep(vr52lq::byERR))
            ++failures;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuStart;
    vr52lq::ClosePortIfOpen();

    const double lineMs = (9 + 8) * 10 * 1000.0 / kBaud;
    const double meanMs = wall * 1000.0 / exchanges;
    std::printf("beep exchanges:            %d (%d failed)\n", exchanges, failures);
    std::printf("mean time per exchange:    %.3f ms\n", meanMs);
    std::printf("line time of 9 + 8 bytes:  %.3f ms\n", lineMs);
    std::printf("ratio to line time:        %.3f\n", meanMs / lineMs);
    std::printf("beyond line time:          %.3f ms (terminal plus the simulator's turnaround)\n", meanMs - lineMs);
    std::printf("terminal CPU per exchange: %.3f ms\n", cpu * 1000.0 / exchanges);
    return failures == 0 ? 0 : 1;
}
