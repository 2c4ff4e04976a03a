#include "os/serial_presence.h"

#include <filesystem>
#include <system_error>

namespace vr52lq::platform {

bool DevicePresent(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error); // follows a link: a dangling one is gone
}

std::vector<std::string> SystemSerialPorts()
{
    return {};
}

} // namespace vr52lq::platform
