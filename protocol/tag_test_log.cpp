/*
 * Chooses the path of the tag test log, converts its text and writes its lines, handing a failed
 * write back as a message instead of an exception.
 */
#include "tag_test_log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "file_error.h"
#include "text_file.h"
#include "win1252.h"

namespace vr52lq {
namespace {
constexpr const char* kFileName = "TAG_ATIVO.TXT";

std::string homeFolder()
{
    // An empty HOME counts as unset, and the account database is asked next.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}
} // namespace

std::string TagTestLogPath()
{
    if (const char* chosen = std::getenv("VR52LQ_TAG_LOG"); chosen != nullptr && *chosen != '\0')
        return chosen;
    const std::string home = homeFolder();
    // With no home folder the bare name is relative to the working directory.
    return home.empty() ? kFileName : home + "/" + kFileName;
}

std::optional<std::string> SaveTagTestLog(const std::string& path, const std::vector<std::string>& lines)
{
    try {
        WriteTextLines(path, lines);
        // No value means success; a string is the reason for the failure.
        return std::nullopt;
    } catch (const FileError& e) {
        return e.what();
    }
}

std::string TagTestLogText(const std::string& utf8)
{
    std::string bytes;
    return Utf8ToWin1252(utf8, bytes) ? bytes : utf8;
}

} // namespace vr52lq
