/*
 * Reads a text file into lines, and replaces one as a whole. Reading loads all the bytes first and
 * then cuts them at the line ends. Writing fills a new temporary file in the target's folder,
 * gives it the old file's mode, flushes and closes it, and only then renames it over the target,
 * so that the named file holds either the old content or the new. Failed system calls on these
 * paths end as a FileError with the path and the system's reason.
 */
#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "file_error.h"
#include "messages.h"

namespace vr52lq {
namespace {

// The code arrives as an argument, so building the message cannot change errno before it is read.
[[noreturn]] void fail(const char* what, const std::string& path, int error)
{
    throw FileError(std::string(what) + "\"" + path + "\": " + std::strerror(error));
}

// Closes the descriptor on every path out of a read or a write.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int close()
    {
        // The number is forgotten even when close fails, so the destructor cannot close it again
        // after the system has given it to another file. A second call does nothing and returns 0.
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string readWhole(const std::string& path)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        fail(msg::kFileReadFailed, path, errno);
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        // A signal that interrupts the read is no failure; the read is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(msg::kFileReadFailed, path, errno);
        if (n == 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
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
        // CR LF is one ending: without this skip its LF would add an empty line.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last ending makes a further line: "a\n" gives one line, "a\n\n" gives
    // two, and an empty file gives none.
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

// A fresh name beside `path`, so that the rename stays within one file system.
std::string temporaryNameFor(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path target(path);
    // The process id separates programs and the counter separates calls within one: the first name
    // for list.txt in process 42 is .list.txt.42.0.tmp.
    const std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                             std::to_string(counter++) + ".tmp";
    return (target.parent_path() / name).string();
}

int createTemporary(const std::string& path, std::string& tempName)
{
    for (;;) {
        tempName = temporaryNameFor(path);
        // O_EXCL refuses a name that is already there, such as a leftover, and the loop moves on
        // to the next counter value. Any other error returns -1 with errno set.
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // One write may take fewer bytes than offered, so only those it took are dropped.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// An overwritten file keeps the permissions it had.
bool keepModeOf(const std::string& path, int fd)
{
    struct stat existing {};
    // With no file to copy from, the new one keeps the mode it was created with: 0666 less the
    // umask.
    if (::stat(path.c_str(), &existing) != 0)
        return errno == ENOENT;
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

// The rename is only durable once the folder's entry is on disk too; a folder
// that refuses fsync (some file systems do) does not undo a written file.
void syncFolderOf(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

} // namespace

bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::vector<std::string> ReadTextLines(const std::string& path)
{
    return splitLines(readWhole(path));
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string tempName;
    Descriptor fd(createTemporary(path, tempName));
    if (fd.get() < 0)
        fail(msg::kFileWriteFailed, path, errno);
    // The order matters: the content must be on disk before the rename makes it visible. The chain
    // stops at the first failure, leaving that step's errno.
    const bool written = writeAll(fd.get(), joinLines(lines)) && keepModeOf(path, fd.get()) &&
                         ::fsync(fd.get()) == 0 && fd.close() == 0 &&
                         ::rename(tempName.c_str(), path.c_str()) == 0;
    if (!written) {
        // Saved first, since the clean-up calls below may overwrite errno.
        const int error = errno;
        fd.close();
        ::unlink(tempName.c_str());
        fail(msg::kFileWriteFailed, path, error);
    }
    syncFolderOf(path);
}

} // namespace vr52lq
