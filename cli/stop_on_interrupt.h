#pragma once
#include <csignal>

// Commands that run until stopped (capture, monitor, page-test) and the list
// transfers: Ctrl+C or SIGTERM only sets a flag while one of these is alive;
// the command looks at it between waits or blocks, ends by itself and closes
// the port.
namespace vr52lq::cli {

class StopOnInterrupt {
public:
    StopOnInterrupt();
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

    static bool Requested();

private:
    void (*previous_)(int) = SIG_DFL;
    void (*previousTerm_)(int) = SIG_DFL;
};

} // namespace vr52lq::cli
