/*
 * Chooses the path of the page-write test's log, converts its lines to file bytes and saves them,
 * handing a FileError back as text instead of letting it reach the caller.
 */
#include "formats/page_write_test_log.h"

#include <cstdlib>

#include "files/file_error.h"
#include "files/text_file.h"
#include "host/environment.h"
#include "os/file_platform.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {
constexpr const char* kFileName = "TAG_ATIVO.TXT";

std::string inFolder(const std::string& folder)
{
    if (folder.empty())
        return kFileName;
    // A root such as "C:\" already ends with the separator, so adding one would double it.
    if (folder.back() == platform::kPathSeparator)
        return folder + kFileName;
    return folder + platform::kPathSeparator + kFileName;
}
} // namespace

std::string PageWriteTestLogPath()
{
    if (std::string chosen = platform::EnvironmentValue("VR52LQ_TAG_LOG"); !chosen.empty())
        return chosen;
    // A normal user may not write the root of C: on current Windows.
    if (const std::string shared = platform::SharedLogFolder();
        !shared.empty() && !platform::ProbeFolderWritable(shared))
        return inFolder(shared);
    // Also reached when a shared folder exists but the probe reports that it takes no new file.
    return inFolder(platform::UserFolder());
}

std::optional<std::string> SavePageWriteTestLog(const std::string& path, const std::vector<Win1252Text>& lines)
{
    try {
        WriteTextLines(path, lines);
        return std::nullopt;
    } catch (const FileError& e) {
        return e.what();
    }
}

Win1252Text PageWriteTestLogText(const std::string& utf8)
{
    Win1252Text bytes;
    // Without a Windows-1252 form the line is kept as its UTF-8 bytes rather than dropped.
    return Utf8ToWin1252(utf8, bytes) ? bytes : utf8;
}

} // namespace vr52lq
