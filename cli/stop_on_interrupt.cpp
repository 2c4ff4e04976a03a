#include "stop_on_interrupt.h"

namespace vr52lq::cli {
namespace {
volatile std::sig_atomic_t stopRequested = 0;
int alive = 0; // nested: a plan's run around a step's command

extern "C" void requestStop(int)
{
    stopRequested = 1;
}
} // namespace

// std::signal, not sigaction: the same on POSIX (a wait under way still ends
// early) and available on Windows, where Ctrl+C arrives as SIGINT.
StopOnInterrupt::StopOnInterrupt()
{
    // A step's own stop must not forget a Ctrl+C its run already took.
    if (alive++ == 0)
        stopRequested = 0;
    previous_ = std::signal(SIGINT, requestStop);
    previousTerm_ = std::signal(SIGTERM, requestStop);
}

StopOnInterrupt::~StopOnInterrupt()
{
    --alive;
    std::signal(SIGINT, previous_);
    std::signal(SIGTERM, previousTerm_);
}

bool StopOnInterrupt::Requested()
{
    return stopRequested != 0;
}

} // namespace vr52lq::cli
