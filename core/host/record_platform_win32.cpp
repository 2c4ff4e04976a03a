#include <windows.h>

#include <vector>

#include "os/wide_text.h"
#include "host/record_platform.h"

using vr52lq::platform::Utf8ToWide;
using vr52lq::platform::WideToUtf8;

namespace vr52lq::record::platform {

int64_t CurrentProcessId()
{
    return ::GetCurrentProcessId();
}

bool ProcessGone(int64_t pid)
{
    if (pid <= 0 || pid > static_cast<int64_t>(MAXDWORD))
        return true;
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        // Refused access means it runs under another user; only an unknown
        // number means no such process.
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    // A process that ended stays known while someone holds it open.
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

std::string MachineName()
{
    DWORD size = 0;
    ::GetComputerNameExW(ComputerNameDnsHostname, nullptr, &size);
    std::vector<wchar_t> name(size + 1);
    if (size == 0 || !::GetComputerNameExW(ComputerNameDnsHostname, name.data(), &size))
        return {};
    return WideToUtf8(std::wstring(name.data(), size));
}

// Read from the process's environment, not the C library's copy, so a value
// set with SetEnvironmentVariableW is seen, accents and all.
std::string Environment(const char* name)
{
    const std::wstring wideName = Utf8ToWide(name);
    const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::vector<wchar_t> value(size);
    const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    if (length == 0 || length >= size)
        return {};
    return WideToUtf8(std::wstring(value.data(), length));
}

std::string LoggedInUser()
{
    return Environment("USERNAME");
}

std::string UserDataFolder()
{
    return Environment("LOCALAPPDATA");
}

char PathSeparator()
{
    return '\\';
}

bool MoveNewFile(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    return ::MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

void* OpenSharedLibrary(const char* name, std::string& reason)
{
    // The program's own folder and the system's, never the current folder
    // nor the PATH: the DLLs that come with the program are the ones loaded,
    // and a stray copy elsewhere cannot stand in for them.
    HMODULE library = ::LoadLibraryExW(Utf8ToWide(name).c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (library == nullptr)
        reason = vr52lq::platform::SystemErrorText(::GetLastError());
    return reinterpret_cast<void*>(library);
}

void* SharedLibraryFunction(void* library, const char* name)
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

std::tm UtcParts(std::time_t when)
{
    std::tm parts{};
    ::gmtime_s(&parts, &when);
    return parts;
}

std::tm LocalParts(std::time_t when)
{
    std::tm parts{};
    ::localtime_s(&parts, &when);
    return parts;
}

} // namespace vr52lq::record::platform
