#include "files/late_reply_mark.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "os/file_platform.h"
#include "host/runtime_folder.h"

namespace vr52lq {
namespace {

int64_t wallClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// FNV-1a: the same device gets the same short name in every run.
uint64_t nameHash(const std::string& device)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : device) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The until time of a note's text when it is the note of `device`.
std::optional<int64_t> untilOf(const std::string& text, const std::string& device)
{
    const std::string head = device + "\r\n";
    if (text.compare(0, head.size(), head) != 0)
        return std::nullopt;
    const char* first = text.data() + head.size();
    const char* last = text.data() + text.size();
    int64_t until = 0;
    const auto [end, error] = std::from_chars(first, last, until);
    if (error != std::errc() || end == first || std::string_view(end, static_cast<std::size_t>(last - end)) != "\r\n")
        return std::nullopt;
    return until;
}

} // namespace

std::string LateReplyMarkPath(const std::string& device)
{
    char name[48];
    std::snprintf(name, sizeof name, "vr52lq-resposta-%016llx.txt", static_cast<unsigned long long>(nameHash(device)));
    const std::string folder = platform::UserRuntimeFolder();
    // Never the working folder, which may be the user's documents.
    return folder.empty() ? std::string() : folder + platform::kPathSeparator + name;
}

void WriteLateReplyMark(const std::string& device, uint32_t msLeft)
{
    const std::string path = LateReplyMarkPath(device);
    if (path.empty())
        return;
    const std::string text = device + "\r\n" + std::to_string(wallClockMs() + msLeft) + "\r\n";
    (void)platform::ReplaceFileWhole(path, text);
}

std::optional<uint32_t> LateReplyMarkLeft(const std::string& device, uint32_t longestMs)
{
    // Only a plain file is read: in a shared temporary folder someone else's
    // FIFO or link to a device could otherwise hold the read for good.
    const std::string path = LateReplyMarkPath(device);
    if (path.empty() || platform::KindOfPath(path) != platform::PathKind::Regular)
        return std::nullopt;
    std::string reason;
    const auto text = platform::ReadWholeFile(path, reason);
    if (!text)
        return std::nullopt;
    const auto until = untilOf(*text, device);
    if (!until)
        return std::nullopt;
    const int64_t left = std::clamp<int64_t>(*until - wallClockMs(), 0, longestMs);
    return static_cast<uint32_t>(left);
}

void RemoveLateReplyMark(const std::string& device)
{
    if (const std::string path = LateReplyMarkPath(device); !path.empty())
        (void)platform::RemoveFileIfThere(path);
}

} // namespace vr52lq
