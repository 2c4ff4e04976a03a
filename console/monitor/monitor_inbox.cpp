#include "monitor_inbox.h"

#include <utility>

namespace console {

void MonitorInbox::SetWake(std::function<void()> wake)
{
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void MonitorInbox::Post(MonitorInput input)
{
    const std::lock_guard lock(mutex_);
    inputs_.push_back(std::move(input));
    if (!woken_ && wake_) {
        woken_ = true;
        wake_();
    }
}

std::vector<MonitorInput> MonitorInbox::Take(std::size_t max, bool& more)
{
    const std::lock_guard lock(mutex_);
    const std::size_t n = std::min(max, inputs_.size());
    std::vector<MonitorInput> taken(std::make_move_iterator(inputs_.begin()),
                                    std::make_move_iterator(inputs_.begin() + static_cast<std::ptrdiff_t>(n)));
    inputs_.erase(inputs_.begin(), inputs_.begin() + static_cast<std::ptrdiff_t>(n));
    more = !inputs_.empty();
    woken_ = more;
    return taken;
}

namespace {
std::mutex listenerMutex;
std::weak_ptr<MonitorInbox> listener;
} // namespace

// The window is the program's one listener; a test that puts its own sink in
// place simply takes the line from the monitor for a while.
void ListenToLine(const std::shared_ptr<MonitorInbox>& inbox)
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

void MonitorCaptureProtocol(int protocol)
{
    std::shared_ptr<MonitorInbox> inbox;
    {
        const std::lock_guard lock(listenerMutex);
        inbox = listener.lock();
    }
    if (inbox)
        inbox->Post(CaptureProtocolNote{protocol});
}

} // namespace console
