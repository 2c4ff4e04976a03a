#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/win1252.h"

namespace vr52lq {

// Single-byte text files (Windows-1252 bytes, kept as they are). Paths are
// UTF-8 on every platform.

// True for a plain file, or a link that leads to one.
bool FileExists(const std::string& path);

// Lines of the file; a line ends at CR LF, a lone CR or a lone LF. A last line
// without an ending still counts. Throws FileError when it cannot be read.
std::vector<Win1252Text> ReadTextLines(const std::string& path);

// Lines of a file a person may have saved from a modern editor (a tag list,
// a profile), as Windows-1252: a file that begins with the UTF-8 byte-order
// mark, or is valid UTF-8 holding a character beyond ASCII, is read as UTF-8
// and converted; any other file is Windows-1252 and kept as it is. Returns
// empty when every line was taken, else why not, naming the line (from 1):
// a character Windows-1252 has no form for, or bytes that are no UTF-8 after
// the mark; `lines` is then empty. Throws FileError when it cannot be read.
std::string ReadTextLinesAsWin1252(const std::string& path, std::vector<Win1252Text>& lines);

// Writes every line followed by CR LF, whole or not at all: a temporary file
// beside the target, flushed to disk, then moved over it. Only a plain file
// (or nothing) is replaced: a folder, a device, a FIFO or a link to anything
// else is refused. A link to a plain file stays a link; the file it leads to
// is written, whole. Throws FileError.
void WriteTextLines(const std::string& path, const std::vector<Win1252Text>& lines);

namespace platform {
class ReplacingFile;
}

// WriteTextLines a line at a time, for text too long to gather first (a
// listing of the whole production record): the same target rules, and the
// file is put in place whole by Finish(); dropped before it, nothing of it
// stays. Throws FileError.
class WholeTextFile {
public:
    explicit WholeTextFile(const std::string& path);
    ~WholeTextFile();
    WholeTextFile(const WholeTextFile&) = delete;
    WholeTextFile& operator=(const WholeTextFile&) = delete;

    void WriteLine(std::string_view line); // followed by CR LF
    void Finish();

private:
    void flush();

    std::string path_;
    std::unique_ptr<platform::ReplacingFile> file_;
    std::string pending_;
};

// What a long transfer that ends in WriteTextLines(path) checks before it
// starts: the target is one WriteTextLines accepts and its folder takes a new
// file. Throws FileError naming the file and the reason.
void CheckWritableTarget(const std::string& path);

} // namespace vr52lq
