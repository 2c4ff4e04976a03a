#include "files/text_file.h"

#include <string_view>

#include "files/file_error.h"
#include "files/path_reason.h"
#include "os/file_platform.h"
#include "text/messages.h"

namespace vr52lq {
namespace {

[[noreturn]] void fail(const char* what, const std::string& path, const std::string& reason)
{
    throw FileError(std::string(what) + "\"" + path + "\": " + reason);
}

std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

// The file a write to `path` really replaces; throws when it may not be
// replaced at all. Renaming over a device or a FIFO would swap the node for a
// plain file, and over a link would cut the link, so neither is done.
std::string replaceableTarget(const std::string& path)
{
    if (path.empty())
        fail(msg::kFileWriteFailed, path, msg::kTargetNameEmpty);
    const platform::PathKind kind = platform::KindOfPath(path);
    switch (kind) {
    case platform::PathKind::Missing:
    case platform::PathKind::Regular:
        return path;
    case platform::PathKind::LinkToFile:
        return platform::FinalTarget(path);
    case platform::PathKind::Folder:
        fail(msg::kFileWriteFailed, path, msg::kTargetIsFolder);
    case platform::PathKind::NameTooLong:
    case platform::PathKind::LinkLoop:
        fail(msg::kFileWriteFailed, path, std::string(UnusablePathReason(kind)) + "; nada foi gravado.");
    case platform::PathKind::Other:
        break;
    }
    fail(msg::kFileWriteFailed, path, msg::kTargetNotPlainFile);
}

} // namespace

bool FileExists(const std::string& path)
{
    const auto kind = platform::KindOfPath(path);
    return kind == platform::PathKind::Regular || kind == platform::PathKind::LinkToFile;
}

std::vector<std::string> ReadTextLines(const std::string& path)
{
    if (const char* unusable = UnusablePathReason(path))
        fail(msg::kFileReadFailed, path, std::string(unusable) + ".");
    std::string reason;
    const auto bytes = platform::ReadWholeFile(path, reason);
    if (!bytes)
        fail(msg::kFileReadFailed, path, reason);
    return splitLines(*bytes);
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    const std::string target = replaceableTarget(path);
    if (const auto reason = platform::ReplaceFileWhole(target, joinLines(lines)))
        fail(msg::kFileWriteFailed, path, *reason);
}

void CheckWritableTarget(const std::string& path)
{
    const std::string target = replaceableTarget(path);
    if (const auto reason = platform::ProbeFolderWritable(platform::FolderOf(target)))
        fail(msg::kFileWriteFailed, path, msg::kFolderNotWritable + *reason);
}

} // namespace vr52lq
