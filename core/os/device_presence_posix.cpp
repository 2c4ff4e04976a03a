#include "os/device_presence.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vr52lq::platform {

DevicePresence DevicePresenceOf(const std::string& path)
{
    struct stat info {};
    // stat follows links: a by-id link left dangling is a device gone.
    if (::stat(path.c_str(), &info) != 0)
        return DevicePresence::Missing;
    if (::access(path.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM))
        return DevicePresence::Denied;
    return DevicePresence::Present;
}

std::vector<std::string> SystemSerialPorts()
{
    return {};
}

} // namespace vr52lq::platform
