/*
 * Answers the record's questions about its host through POSIX calls: process, machine name,
 * environment, data folder and broken-down time. A text that cannot be found comes back empty
 * instead of as an exception.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "record_platform.h"

namespace vr52lq::record::platform {

int64_t CurrentProcessId()
{
    return ::getpid();
}

bool ProcessGone(int64_t pid)
{
    // Signal 0 delivers nothing and only tests for existence. Only ESRCH means gone: EPERM comes
    // from a live process of another user.
    return pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

std::string MachineName()
{
    // The last byte stays zero, so a truncated name is still terminated.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string UserDataFolder()
{
    if (std::string data = Environment("XDG_DATA_HOME"); !data.empty())
        return data;
    if (const std::string home = Environment("HOME"); !home.empty())
        return home + "/.local/share";
    return {};
}

char PathSeparator()
{
    return '/';
}

std::tm UtcParts(std::time_t when)
{
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    return parts;
}

std::tm LocalParts(std::time_t when)
{
    std::tm parts{};
    ::localtime_r(&when, &parts);
    return parts;
}

} // namespace vr52lq::record::platform
