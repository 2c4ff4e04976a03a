#include "cli_interrupt.h"

#include <algorithm>
#include <csignal>

#include "serial_link.h"
#include "tick_count.h"

namespace vr52lq::cli {
namespace {
volatile std::sig_atomic_t stopRequested = 0;

struct sigaction previousInt {};
struct sigaction previousTerm {};

extern "C" void requestStop(int)
{
    stopRequested = 1;
}
} // namespace

StopOnInterrupt::StopOnInterrupt()
{
    stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

StopOnInterrupt::~StopOnInterrupt()
{
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

bool StopOnInterrupt::Requested()
{
    return stopRequested != 0;
}

void PauseBetweenSteps(uint32_t ms)
{
    // The link's waits take a signal for a short timeout and carry on to
    // their deadline, so the pause goes in slices short enough for Ctrl+C.
    constexpr uint32_t kSliceMs = 100;
    const uint32_t start = GetTickCount();
    for (;;) {
        const uint32_t elapsed = GetTickCount() - start;
        if (elapsed >= ms || stopRequested || PortHungUp())
            return;
        PauseOnLine(std::min(kSliceMs, ms - elapsed));
    }
}

} // namespace vr52lq::cli
