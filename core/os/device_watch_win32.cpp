#include "os/device_watch.h"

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

} // namespace vr52lq::platform
