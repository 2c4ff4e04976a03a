#include "operations/page_write_log.h"

#include "files/tag_test_log.h"
#include "text/messages.h"

namespace vr52lq {

std::string PageWriteLog::Begin()
{
    lines_.clear();
    path_ = TagTestLogPath();
    failureTold_ = false;
    return msg::kTagTestLogPrefix + path_;
}

void PageWriteLog::Add(const std::string& utf8)
{
    lines_.push_back(TagTestLogText(utf8));
}

std::optional<std::string> PageWriteLog::Save()
{
    const auto failure = SaveTagTestLog(path_, lines_);
    if (!failure || failureTold_)
        return std::nullopt;
    failureTold_ = true;
    return *failure + msg::kTagTestLogInMemory;
}

} // namespace vr52lq
