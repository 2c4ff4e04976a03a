/*
 * Maps a path's kind to a fixed message or nullptr; the overload for a path looks up its kind and
 * goes through the same switch.
 */
#include "files/path_reason.h"

#include "text/messages.h"

namespace vr52lq {

const char* UnusablePathReason(platform::PathKind kind)
{
    switch (kind) {
    case platform::PathKind::NameTooLong: return msg::kNameTooLong;
    case platform::PathKind::LinkLoop: return msg::kLinkLoop;
    default: return nullptr;
    }
}

const char* UnusablePathReason(const std::string& path)
{
    return UnusablePathReason(platform::KindOfPath(path));
}

} // namespace vr52lq
