#pragma once
#include <cstdint>
#include <ctime>
#include <string>

// What the production record (record/) asks of the operating system, one
// source per system (record_platform_posix.cpp, record_platform_win32.cpp).
// Texts are UTF-8 on both. Its namespace is the record's: nothing else uses it.
namespace vr52lq::record::platform {

int64_t CurrentProcessId();
// True when no process `pid` runs on this machine (0 and below: none ever did).
bool ProcessGone(int64_t pid);

// This machine's name; empty when the system gives none.
std::string MachineName();
// The name of the user logged in; empty when the system does not say.
std::string LoggedInUser();
// The variable's value; empty when it is not set.
std::string Environment(const char* name);
// Where this user's programs keep their data, without a trailing separator
// ($XDG_DATA_HOME or ~/.local/share; %LOCALAPPDATA% on Windows); empty when
// the system names no such folder.
std::string UserDataFolder();
// The separator of folders in a path.
char PathSeparator();

// Moves the file `from` to `to` unless `to` exists: true when moved. Two
// stations creating the same new record at once each build it aside and move
// it in; the one that comes second keeps the first one's file.
bool MoveNewFile(const std::string& from, const std::string& to);

// The PostgreSQL client library's file name on this system.
#ifdef _WIN32
inline constexpr const char* kPostgresClientLibrary = "libpq.dll";
#else
inline constexpr const char* kPostgresClientLibrary = "libpq.so.5";
#endif

// A shared library opened by its file name at run time (nullptr with the
// system's `reason` when it cannot be), and one of its functions (nullptr
// when it has none of that name).
void* OpenSharedLibrary(const char* name, std::string& reason);
void* SharedLibraryFunction(void* library, const char* name);

// `when` split in universal or local time.
std::tm UtcParts(std::time_t when);
std::tm LocalParts(std::time_t when);

} // namespace vr52lq::record::platform
