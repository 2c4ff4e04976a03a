#include "os/device_watch.h"

#include <windows.h>

#include <algorithm>

// Windows has no folder of device names to watch: the COM names are asked
// for (device_presence_win32.cpp) at most every kDeviceRecheckMs instead.
namespace vr52lq::platform {

struct DeviceWatch::Watches {};

DeviceWatch::DeviceWatch() : watches_(std::make_unique<Watches>()) {}

DeviceWatch::~DeviceWatch() = default;

int DeviceWatch::Descriptor() const
{
    return -1;
}

void DeviceWatch::Watch(const std::vector<std::string>&) {}

bool DeviceWatch::TakeEvents()
{
    return false;
}

bool DeviceWatch::WaitForEvent(int ms)
{
    // A console's Ctrl+C is handled on a thread of its own and cuts no wait
    // short here: the pause stays short enough for the caller's stop flag.
    ::Sleep(static_cast<DWORD>(std::clamp(ms, 0, 100)));
    return false;
}

} // namespace vr52lq::platform
