#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "link/trace.h"
#include "monitor/frame_monitor.h"

// What the frame monitor hears of the line, decoded as it arrives, on its way
// to the window. The trace sink runs on whichever thread moves the bytes, so
// it decodes there (the decoder is cheap enough for the sink) and queues the
// lines; the window takes them in batches on its own thread.
namespace console {

class MonitorInbox {
public:
    // Called once when a line arrives in an inbox that was taken empty, under
    // the inbox's lock, from the thread that moved the bytes: it may only
    // post a call to the window's thread. Cleared by passing nothing.
    void SetWake(std::function<void()> wake);

    // A capture's protocol comes as an event too, and cuts the frames the
    // reader sends by itself from the bytes after it on.
    void Post(const vr52lq::TraceEvent& event);

    // Every line waiting, oldest first.
    std::vector<vr52lq::DecodedFrame> Take();

private:
    std::mutex mutex_;
    vr52lq::FrameMonitor monitor_;
    std::vector<vr52lq::DecodedFrame> lines_;
    std::function<void()> wake_;
    bool woken_ = false;
};

// Makes `inbox` hear every block on the line (the process's one trace sink);
// StopListening undoes it if it is still the one.
void ListenToLink(const std::shared_ptr<MonitorInbox>& inbox);
void StopListening(const MonitorInbox& inbox);

} // namespace console
