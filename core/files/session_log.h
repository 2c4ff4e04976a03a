#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vr52lq {

namespace platform {
class GrowingFile;
}

// The session's log: every line the program shows, with the local time to
// the millisecond and the port, in one file a day ("vr52lq-AAAA-MM-DD.log")
// in a folder. Lines are appended and handed to the system one by one, so a
// crash loses nothing written before it, and a later run of the window or
// the tool goes on in the same day's file. Windows-1252 with CR LF, like the
// program's other files; bytes that came from the line are kept as they came.
//
//   2026-12-31 14:05:09.042 COM1 Hexa: 0123456789 - Decimal: 591751049
class SessionLog {
public:
    using Clock = std::chrono::system_clock;

    explicit SessionLog(std::string folder);
    // The log in one file named as given (the tool's --log), whatever the
    // day: the same lines, appended the same way.
    struct NamedFile {
        std::string path;
    };
    explicit SessionLog(NamedFile file);
    ~SessionLog();
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    // Logs `text` (Windows-1252; each of its lines gets its own stamp). A
    // failure to write (a full disk, a folder that is gone or not writable)
    // is given back the first time only, so that it is said once and the
    // program goes on; after a write that works, a new failure is said again.
    std::optional<std::string> Add(std::string_view port, std::string_view text, Clock::time_point when = Clock::now());

    // Whether the last line could not be written (said or not).
    bool Failing() const { return failing_; }
    const std::string& folder() const { return folder_; } // empty for a named file
    // The day's file for `when`; the named file when there is one.
    std::string PathFor(Clock::time_point when) const;

private:
    std::optional<std::string> write(const std::string& day, const std::string& bytes);

    std::string folder_;
    std::string named_; // the one file, when named
    std::string day_; // "AAAA-MM-DD" of the open file
    std::unique_ptr<platform::GrowingFile> file_;
    bool failing_ = false;
};

} // namespace vr52lq
