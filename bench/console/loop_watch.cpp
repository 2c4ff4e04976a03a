/*
 * Times the beats of a 10 ms timer, so a long gap shows the event loop was held.
 */
#include "loop_watch.h"

#include <algorithm>

EventLoopPauses::EventLoopPauses()
{
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(10);
    QObject::connect(&beat_, &QTimer::timeout, [this] {
        const auto now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        longestMs_ = std::max(longestMs_, gap);
        if (gap > 20)
            gaps_.push_back(gap);
    });
}

void EventLoopPauses::Start()
{
    last_ = Clock::now();
    beat_.start();
}

// Gaps up to 20 ms aren't kept, so a limit below 20 counts the same as 20.
int EventLoopPauses::Over(double ms) const
{
    return static_cast<int>(std::count_if(gaps_.begin(), gaps_.end(), [ms](double g) { return g > ms; }));
}
