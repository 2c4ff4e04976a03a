#include "cli_interrupt.h"

#include <algorithm>

#include "link/serial_link.h"
#include "link/tick_count.h"
#include "stop_on_interrupt.h"

namespace vr52lq::cli {

void PauseBetweenSteps(uint32_t ms)
{
    // The link's waits take a signal for a short timeout and carry on to
    // their deadline, so the pause goes in slices short enough for Ctrl+C.
    constexpr uint32_t kSliceMs = 100;
    const uint32_t start = GetTickCount();
    for (;;) {
        const uint32_t elapsed = GetTickCount() - start;
        if (elapsed >= ms || StopOnInterrupt::Requested() || PortHungUp())
            return;
        PauseOnLink(std::min(kSliceMs, ms - elapsed));
    }
}

} // namespace vr52lq::cli
