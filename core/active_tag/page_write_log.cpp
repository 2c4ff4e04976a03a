/*
 * Collects the test's lines in the caller's vector and saves them all to the path that Begin
 * picks.
 */
#include "active_tag/page_write_log.h"

#include "formats/page_write_test_log.h"
#include "text/messages.h"

namespace vr52lq {

std::string PageWriteLog::Begin()
{
    lines_.clear();
    path_ = PageWriteTestLogPath();
    failureTold_ = false;
    return msg::kPageWriteTestLogPrefix + path_;
}

void PageWriteLog::Add(const std::string& utf8)
{
    lines_.push_back(PageWriteTestLogText(utf8));
}

std::optional<std::string> PageWriteLog::Save()
{
    const auto failure = SavePageWriteTestLog(path_, lines_);
    // Told once per Begin: a successful save in between does not rearm the message.
    if (!failure || failureTold_)
        return std::nullopt;
    failureTold_ = true;
    return *failure + msg::kPageWriteTestLogInMemory;
}

} // namespace vr52lq
