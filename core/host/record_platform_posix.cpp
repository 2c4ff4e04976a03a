#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/record_platform.h"

namespace vr52lq::record::platform {

int64_t CurrentProcessId()
{
    return ::getpid();
}

bool ProcessGone(int64_t pid)
{
    return pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

std::string MachineName()
{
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

std::string LoggedInUser()
{
    if (std::string user = Environment("USER"); !user.empty())
        return user;
    char buffer[1024];
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
        return {};
    return found->pw_name;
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

bool MoveNewFile(const std::string& from, const std::string& to)
{
    // A hard link fails when `to` exists; a file system without them (a
    // memory card, a share) may still know a rename that refuses to replace.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // Knows neither: look, then move (two stations creating the same record
    // in the same instant there is the one case left to chance).
    return ::access(to.c_str(), F_OK) != 0 && ::rename(from.c_str(), to.c_str()) == 0;
}

void* OpenSharedLibrary(const char* name, std::string& reason)
{
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = ::dlerror();
        reason = error != nullptr ? error : name;
    }
    return library;
}

void* SharedLibraryFunction(void* library, const char* name)
{
    return ::dlsym(library, name);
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
