#include "os/device_presence.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <iterator>

#include "os/wide_text.h"

namespace vr52lq::platform {
namespace {

// "COM12" -> 12; 0 for any other name.
int comNumber(const std::wstring& name)
{
    if (name.size() < 4 || _wcsnicmp(name.c_str(), L"COM", 3) != 0)
        return 0;
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (!std::iswdigit(name[i]) || number > 9999)
            return 0;
        number = number * 10 + (name[i] - L'0');
    }
    return number;
}

// Every name the system's device namespace holds ("COM1", "NUL", "C:"...).
std::vector<std::wstring> dosDeviceNames()
{
    std::vector<wchar_t> buffer(16384);
    for (;;) {
        const DWORD length = ::QueryDosDeviceW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length != 0) {
            std::vector<std::wstring> names;
            for (const wchar_t* name = buffer.data(); *name != L'\0'; name += wcslen(name) + 1)
                names.emplace_back(name);
            return names;
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || buffer.size() > (1u << 22))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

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


std::vector<std::string> SystemSerialPorts()
{
    std::vector<int> numbers;
    for (const auto& name : dosDeviceNames())
        if (const int number = comNumber(name); number > 0)
            numbers.push_back(number);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<std::string> ports;
    for (const int number : numbers)
        ports.push_back("\\\\.\\COM" + std::to_string(number));
    return ports;
}

} // namespace vr52lq::platform
