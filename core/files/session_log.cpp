/*
 * Turns each text into stamped lines and appends them to the day's file or to the one named file.
 * Add takes a single stamp for the whole text, so its lines share one time and go to the file of
 * that same day. The private write opens the file when it is needed and keeps it open between
 * calls. Add alone decides, through failing_, whether a failure is passed on to the caller.
 */
#include "files/session_log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "os/file_platform.h"
#include "host/local_time.h"
#include "os/utf8_path.h"

namespace vr52lq {
namespace {

struct Stamp {
    std::string day;  // AAAA-MM-DD
    std::string time; // HH:MM:SS.mmm
};

Stamp StampOf(SessionLog::Clock::time_point when)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // Floor division, so that a moment before 1970 still has its own second.
    const long long seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const std::tm parts = platform::LocalParts(static_cast<std::time_t>(seconds));
    char day[16];
    char time[24];
    // The remainders keep each field to a few digits, so the text fits its fixed buffer; a year
    // from 0 to 9999 passes unchanged.
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", (parts.tm_year + 1900) % 10000, (parts.tm_mon + 1) % 100,
                  parts.tm_mday % 100);
    // The milliseconds stay within 0 to 999 even before 1970: for -1 ms, seconds is -1 and the
    // rest is -1 + 1000 = 999.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d.%03d", parts.tm_hour % 100, parts.tm_min % 100,
                  parts.tm_sec % 100, static_cast<int>(ms - seconds * 1000));
    return {day, time};
}

std::string pathOf(const std::string& folder, const std::string& day)
{
    const std::string name = "vr52lq-" + day + ".log";
    return platform::Utf8FromPath(platform::PathFromUtf8(folder) / platform::PathFromUtf8(name));
}

} // namespace

SessionLog::SessionLog(std::string folder) : folder_(std::move(folder)) {}

SessionLog::SessionLog(NamedFile file) : named_(std::move(file.path)) {}

SessionLog::~SessionLog() = default;

std::string SessionLog::PathFor(Clock::time_point when) const
{
    return named_.empty() ? pathOf(folder_, StampOf(when).day) : named_;
}

std::optional<std::string> SessionLog::Add(std::string_view port, std::string_view text, Clock::time_point when)
{
    const Stamp stamp = StampOf(when);
    const std::string prefix = stamp.day + " " + stamp.time + " " + std::string(port) + " ";
    // A memo's line may hold its own line breaks (a captured frame ends in
    // CR LF): each piece is a line of the log, and an empty text one line.
    std::string bytes;
    std::size_t from = 0;
    for (;;) {
        // The end of the text counts as a last break. "AB\r\nCD" gives AB, then an empty piece
        // between CR and LF that is skipped, then CD. Text made of breaks alone reaches its end
        // with bytes still empty and so logs one empty line.
        const std::size_t to = std::min(text.find_first_of("\r\n", from), text.size());
        if (to > from || (bytes.empty() && to == text.size()))
            bytes.append(prefix).append(text.substr(from, to - from)).append("\r\n");
        if (to == text.size())
            break;
        from = to + 1;
    }
    const auto failure = write(stamp.day, bytes);
    if (!failure) {
        failing_ = false;
        return std::nullopt;
    }
    if (failing_)
        return std::nullopt;
    failing_ = true;
    return failure;
}

std::optional<std::string> SessionLog::write(const std::string& day, const std::string& bytes)
{
    // A named file never changes with the day. Since day_ is set only after a successful open and
    // file_ stays null after a failed one, the next line tries again.
    if (!file_ || (named_.empty() && day != day_)) {
        file_.reset();
        const std::string path = named_.empty() ? pathOf(folder_, day) : named_;
        std::string reason;
        file_ = platform::OpenAppendingFile(path, reason);
        if (!file_)
            return "não foi possível gravar o log da sessão em \"" + path + "\": " + reason;
        day_ = day;
    }
    if (const auto reason = file_->Append(bytes)) {
        file_.reset(); // opened afresh at the next line: the folder may be back
        return "não foi possível gravar o log da sessão: " + *reason;
    }
    return std::nullopt;
}

} // namespace vr52lq
