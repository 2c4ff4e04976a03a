// Master-mode capture against the simulated reader pacing its bytes at the
// line speed: frames sent back to back are taken as they come, and the CPU
// that the capture costs per frame and while it waits for a tail that never
// comes (the wait sleeps in poll; it must not spin).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "link/port_names.h"
#include "link/serial_link.h"
#include "reader/captured_tag.h"
#include "simulated_reader.h"

namespace {
using Clock = std::chrono::steady_clock;

double cpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec)) /
           1000.0;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Capture {
    int taken = 0, wrong = 0, failedReads = 0;
    int32_t mostQueued = 0; // bytes waiting right after a frame was taken
    double ms = 0; // from the first frame taken to the last
    double cpuMsPerFrame = 0;
};

// The reader sends `frames` frames with no gap beyond the line's own pace;
// every one must be taken, whole and in order.
Capture backToBack(vr52sim::SimulatedReader& sim, int protocol, int frames)
{
    const std::string tag = "00ABCDEF01";
    Capture c;
    const double cpuStart = cpuMs();
    sim.StartMaster(protocol, tag, 1, frames);
    Clock::time_point first{};
    while (c.taken < frames) {
        std::string frame, text;
        int32_t value = 0;
        uint8_t err = 0;
        if (!vr52lq::ReadCapturedTag(static_cast<uint8_t>(protocol), frame, text, value, err)) {
            if (++c.failedReads > 3)
                break; // a silent line: frames were lost
            continue;
        }
        if (++c.taken == 1)
            first = Clock::now();
        c.mostQueued = std::max(c.mostQueued, vr52lq::InputQueueCount());
        if (text != tag)
            ++c.wrong;
    }
    c.ms = msSince(first);
    c.cpuMsPerFrame = (cpuMs() - cpuStart) / std::max(c.taken, 1);
    return c;
}

void report(vr52sim::SimulatedReader& sim, int protocol, int baud, int frames)
{
    sim.SetPaced(true, baud);
    vr52lq::BaudRate = baud;
    if (!vr52lq::OpenPortByNumber(1)) {
        std::fprintf(stderr, "%s\n", vr52lq::LastPortError().c_str());
        std::exit(2);
    }
    const int length = vr52lq::CapturedFrameLength(static_cast<uint8_t>(protocol));
    const double lineFps = baud / (10.0 * length);
    const int sentBefore = sim.framesSent();
    const Capture c = backToBack(sim, protocol, frames);
    const int sent = sim.framesSent() - sentBefore;
    vr52lq::ClosePortIfOpen();
    const double fps = (c.taken - 1) * 1000.0 / c.ms;
    std::printf("protocol %d at %d bit/s, %d-byte frames back to back:\n", protocol, baud, length);
    std::printf("  frames sent %d, taken %d, wrong %d, lost %d\n", sent, c.taken, c.wrong, sent - c.taken);
    std::printf("  most bytes still queued after taking a frame: %d (a frame is %d)\n", c.mostQueued, length);
    std::printf("  frames/second taken:   %.1f (line limit %.1f, ratio %.3f)\n", fps, lineFps, fps / lineFps);
    std::printf("  CPU per frame:         %.3f ms (%.2f%% of the line time of a frame)\n", c.cpuMsPerFrame,
                100.0 * c.cpuMsPerFrame / (1000.0 / lineFps));
}

// STX and three bytes, then nothing: the call waits the whole 5 s for the rest.
void tailThatNeverComes(vr52sim::SimulatedReader& sim)
{
    sim.SetPaced(false);
    vr52lq::BaudRate = 19200;
    if (!vr52lq::OpenPortByNumber(1))
        std::exit(2);
    sim.SendRaw({0x02, '0', '0', '1'});
    std::string frame, text;
    int32_t value = 0;
    uint8_t err = 0;
    const double cpuStart = cpuMs();
    const auto start = Clock::now();
    const bool ok = vr52lq::ReadCapturedTag(1, frame, text, value, err);
    const double wallMs = msSince(start);
    const double cpu = cpuMs() - cpuStart;
    vr52lq::ClosePortIfOpen();
    std::printf("tail that never comes: %s, byERR %d after %.0f ms\n", ok ? "taken (wrong)" : "refused", err, wallMs);
    std::printf("  CPU during the wait:   %.2f ms (%.3f%% of one core; target under 2%%)\n", cpu,
                100.0 * cpu / wallMs);
}
} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    vr52sim::SimulatedReader sim;
    vr52lq::SetPortDevice(1, sim.DevicePath());
    report(sim, 1, 19200, frames);
    sim.StopMaster();
    report(sim, 0, 9600, frames / 2);
    sim.StopMaster();
    tailThatNeverComes(sim);
    return 0;
}
