/*
 * Answers two questions from the system's table of device names: which COM ports exist, and
 * whether one given name is there. The listing fetches every name, reduces each to its number and
 * builds the paths back from the numbers; the single check looks its name up directly and falls
 * back to the file system.
 */
#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "os/serial_presence.h"
#include "os/wide_text.h"

namespace vr52lq::platform {
namespace {

constexpr const wchar_t* kDevicePrefix = L"\\\\.\\";

// "COM12" -> 12; 0 for any other name.
int comNumber(const std::wstring& name)
{
    if (name.size() < 4 || _wcsnicmp(name.c_str(), L"COM", 3) != 0)
        return 0;
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        // The bound is tested before the next digit is added, so `number` stays at 99999 or less
        // and cannot overflow.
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
        // Too small a buffer is doubled and asked again; the last try has 2^23 characters, after
        // which the list is empty.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || buffer.size() > (1u << 22))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

bool DevicePresent(const std::string& path)
{
    std::wstring name = Utf8ToWide(path);
    if (name.rfind(kDevicePrefix, 0) == 0)
        name.erase(0, wcslen(kDevicePrefix));
    wchar_t target[1024];
    if (name.find_first_of(L"\\/") == std::wstring::npos && ::QueryDosDeviceW(name.c_str(), target, 1024) != 0)
        return true;
    return ::GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> SystemSerialPorts()
{
    std::vector<int> numbers;
    for (const auto& name : dosDeviceNames())
        if (const int number = comNumber(name); number > 0)
            numbers.push_back(number);
    std::sort(numbers.begin(), numbers.end());
    // unique drops only neighbours, so the sort must come first; "COM1" and "COM01" both give 1.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<std::string> ports;
    for (const int number : numbers)
        ports.push_back("\\\\.\\COM" + std::to_string(number));
    return ports;
}

} // namespace vr52lq::platform
