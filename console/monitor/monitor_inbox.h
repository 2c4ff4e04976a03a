#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

#include "trace.h"

// What the frame monitor hears of the line, on its way to the window. The
// trace sink runs on whichever thread moves the bytes, so it only queues here;
// the window takes the queue in batches on its own thread.
namespace console {

// The capture's protocol (0, 1, 2), which cuts the frames the reader sends
// by itself; it takes effect for the bytes that come after it.
struct CaptureProtocolNote {
    int protocol = -1;
};

using MonitorInput = std::variant<vr52lq::TraceEvent, CaptureProtocolNote>;

class MonitorInbox {
public:
    // Called once when an input arrives in an inbox that was taken empty,
    // under the inbox's lock, from the thread that posts: it may only post a
    // call to the window's thread. Cleared by passing nothing.
    void SetWake(std::function<void()> wake);

    void Post(MonitorInput input);

    // The oldest inputs, at most `max`; `more` tells whether any are left, in
    // which case no wake comes for them and the taker comes back by itself.
    std::vector<MonitorInput> Take(std::size_t max, bool& more);

private:
    std::mutex mutex_;
    std::deque<MonitorInput> inputs_;
    std::function<void()> wake_;
    bool woken_ = false;
};

// Makes `inbox` hear every block on the line (the process's one trace sink)
// and the capture's protocol; StopListening undoes it if it is still the one.
void ListenToLine(const std::shared_ptr<MonitorInbox>& inbox);
void StopListening(const MonitorInbox& inbox);

// The capture tab tells the monitor which protocol its frames are in.
void MonitorCaptureProtocol(int protocol);

} // namespace console
