#include "cli_interrupt.h"

#include <algorithm>

#include "link/deadline.h"
#include "link/serial_link.h"
#include "stop_on_interrupt.h"

namespace vr52lq::cli {

void PauseBetweenSteps(uint32_t ms)
{
    // The link's waits take a signal for a short timeout and carry on to
    // their deadline, so the pause goes in slices short enough for Ctrl+C.
    constexpr uint32_t kSliceMs = 100;
    const Deadline pause = Deadline::In(ms);
    for (;;) {
        const uint32_t left = pause.LeftMs();
        if (left == 0 || StopOnInterrupt::Requested() || PortHungUp())
            return;
        PauseOnLink(std::min(kSliceMs, left));
    }
}

} // namespace vr52lq::cli
