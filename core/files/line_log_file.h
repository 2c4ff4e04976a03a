#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace vr52lq {

namespace platform {
class GrowingFile;
}

// A text file written a line at a time while something runs (a capture's
// frames), so that another program can follow it and a stop of any kind
// leaves every line before it. Unlike the files that hold the user's work, it
// is not written whole: the run it records is not over when it is read.
// Lines are Windows-1252 bytes; each gets CR LF. The path is UTF-8.
class LineLogFile {
public:
    // Creates the file, or empties the one there; throws FileError.
    explicit LineLogFile(const std::string& path);
    ~LineLogFile();
    LineLogFile(const LineLogFile&) = delete;
    LineLogFile& operator=(const LineLogFile&) = delete;

    // Hands the line to the system at once; throws FileError.
    void WriteLine(std::string_view line);

private:
    std::string path_;
    std::unique_ptr<platform::GrowingFile> file_;
};

} // namespace vr52lq
