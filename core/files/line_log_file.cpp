/*
 * Holds one growing file open for the object's life and appends each line to it. The constructor
 * turns away folders and unusable paths before it creates anything, and throws if creation fails,
 * so WriteLine can use file_ unchecked.
 */
#include "files/line_log_file.h"

#include "files/file_error.h"
#include "files/path_reason.h"
#include "os/file_platform.h"
#include "text/messages.h"

namespace vr52lq {
namespace {
[[noreturn]] void fail(const std::string& path, const std::string& reason)
{
    throw FileError(std::string(msg::kFileWriteFailed) + "\"" + path + "\": " + reason);
}
} // namespace

LineLogFile::LineLogFile(const std::string& path) : path_(path)
{
    const platform::PathKind kind = platform::KindOfPath(path);
    if (kind == platform::PathKind::Folder)
        fail(path, msg::kTargetIsFolder);
    if (const char* unusable = UnusablePathReason(kind))
        fail(path, std::string(unusable) + "; nada foi gravado.");
    std::string reason;
    file_ = platform::CreateGrowingFile(path, reason);
    if (!file_)
        fail(path, reason);
}

// Defaulted here because the header only declares GrowingFile, and unique_ptr needs the whole type
// to delete it.
LineLogFile::~LineLogFile() = default;

void LineLogFile::WriteLine(std::string_view line)
{
    // Line and CR LF go in one Append, not two.
    std::string bytes;
    bytes.reserve(line.size() + 2);
    bytes.append(line).append("\r\n");
    if (const auto reason = file_->Append(bytes))
        fail(path_, *reason);
}

} // namespace vr52lq
