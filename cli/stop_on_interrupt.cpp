#include "stop_on_interrupt.h"

namespace vr52lq::cli {
namespace {
volatile std::sig_atomic_t stopRequested = 0;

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
    sigaction(SIGINT, &action, &previous_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

StopOnInterrupt::~StopOnInterrupt()
{
    sigaction(SIGINT, &previous_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool StopOnInterrupt::Requested()
{
    return stopRequested != 0;
}

} // namespace vr52lq::cli
