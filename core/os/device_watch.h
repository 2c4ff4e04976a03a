#pragma once
#include <memory>
#include <string>
#include <vector>

// Tells that device names came or went in some folders (/dev,
// /dev/serial/by-id), so that a display of the devices' state refreshes on
// the event instead of asking on a timer. One source per system:
// device_watch_posix.cpp (inotify), device_watch_win32.cpp (no descriptor:
// the caller asks again at most every kDeviceRecheckMs).
namespace vr52lq::platform {

// Where there is nothing to wait on, how often a display asks again.
inline constexpr int kDeviceRecheckMs = 500;

class DeviceWatch {
public:
    DeviceWatch();
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // Readable when something happened in a watched folder; -1 when this
    // system (or this run, out of watches) gives nothing to wait on.
    int Descriptor() const;

    // Watches these folders from now on, and no others. A folder that does
    // not exist yet (serial/by-id before the first USB adapter) is tried
    // again at the next call; a watched folder that goes away is dropped.
    void Watch(const std::vector<std::string>& folders);

    // Takes what the descriptor holds, without waiting: true when a name
    // came, went, was renamed, or changed its owner or mode.
    bool TakeEvents();

    // Waits until a name comes or goes in a watched folder (then takes the
    // events), a signal arrives (Ctrl+C), or `ms` pass: true on an event.
    // Where there is nothing to wait on it returns after `ms`, or sooner on
    // a system whose signals do not cut a wait short (Windows: within
    // 100 ms), so that a caller looking at a stop flag sees it in time.
    bool WaitForEvent(int ms);

private:
    struct Watches;
    std::unique_ptr<Watches> watches_;
};

} // namespace vr52lq::platform
