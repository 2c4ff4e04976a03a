#include "monitor_inbox.h"

#include <utility>

#include "monitor/frame_monitor.h"

namespace console {

void MonitorInbox::SetWake(std::function<void()> wake)
{
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void MonitorInbox::Post(const vr52lq::TraceEvent& event)
{
    const std::lock_guard lock(mutex_);
    for (vr52lq::DecodedFrame& line : monitor_.Feed(event))
        lines_.push_back(std::move(line));
    if (!lines_.empty() && !woken_ && wake_) {
        woken_ = true;
        wake_();
    }
}

std::vector<vr52lq::DecodedFrame> MonitorInbox::Take()
{
    const std::lock_guard lock(mutex_);
    woken_ = false;
    return std::exchange(lines_, {});
}

namespace {
std::mutex listenerMutex;
std::weak_ptr<MonitorInbox> listener;
} // namespace

// The window is the program's one listener; a test that puts its own sink in
// place simply takes the line from the monitor for a while.
void ListenToLink(const std::shared_ptr<MonitorInbox>& inbox)
{
    {
        const std::lock_guard lock(listenerMutex);
        listener = inbox;
    }
    vr52lq::SetTraceSink([inbox](const vr52lq::TraceEvent& event) { inbox->Post(event); });
}

void StopListening(const MonitorInbox& inbox)
{
    const std::lock_guard lock(listenerMutex);
    if (listener.lock().get() != &inbox)
        return;
    listener.reset();
    vr52lq::SetTraceSink(nullptr);
}

} // namespace console
