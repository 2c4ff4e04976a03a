#include "os/device_presence.h"

#include <windows.h>

#include <iterator>

#include "os/wide_text.h"

namespace vr52lq::platform {

DevicePresence DevicePresenceOf(const std::string& path)
{
    // "\\.\COM3" names the system's device COM3, which QueryDosDevice knows
    // while the port exists (a USB adapter's disappears when it is pulled).
    const std::string prefix = "\\\\.\\";
    const std::string name = path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
    if (name.empty() || name.find_first_of("\\/") != std::string::npos)
        return DevicePresence::Present; // no device name to ask about: the open will tell
    wchar_t target[1024];
    if (::QueryDosDeviceW(Utf8ToWide(name).c_str(), target, static_cast<DWORD>(std::size(target))) != 0)
        return DevicePresence::Present;
    return ::GetLastError() == ERROR_INSUFFICIENT_BUFFER ? DevicePresence::Present : DevicePresence::Missing;
}

} // namespace vr52lq::platform
