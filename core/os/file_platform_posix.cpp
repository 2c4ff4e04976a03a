// POSIX side of the file boundary: the only file here that speaks open,
// fsync, rename and stat for the terminal's own files.
#include "os/file_platform.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include "os/temporary_files.h"

namespace vr52lq::platform {

const char kPathSeparator = '/';

namespace {

// Closes the descriptor on every path out of a read or a write.
class Descriptor {
public:
    // Takes ownership of `fd`. A failed open may be passed in as it is: -1 is held and never
    // closed.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Hands back the result of close, since some file systems report a failed write only then.
    // Setting fd_ to -1 makes a second call, or the destructor after it, do nothing and return 0.
    int close()
    {
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string reasonFor(int error)
{
    return std::strerror(error);
}

// A fresh name in `folder`, so that the rename stays within one file system.
std::string temporaryName(const std::string& folder)
{
    // The process number keeps two programs apart and the counter two calls within one; it is
    // atomic so that threads never draw the same value.
    static std::atomic<uint32_t> counter{0};
    const std::string name = TemporaryFileName(static_cast<uint32_t>(::getpid()), counter++);
    return folder.empty() ? name : folder + "/" + name;
}

bool processGone(uint32_t process)
{
    // 0 and numbers beyond pid_t would name a group or nothing; never gone.
    if (process == 0 || process > static_cast<uint32_t>(std::numeric_limits<pid_t>::max()))
        return false;
    // Signal 0 sends nothing and only checks that the process exists. EPERM means it runs under
    // another user, so ESRCH alone counts as gone.
    return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

int createTemporary(const std::string& folder, std::string& tempName)
{
    RemoveStaleTemporaries(folder.empty() ? "." : folder, processGone);
    for (;;) {
        tempName = temporaryName(folder);
        // O_EXCL refuses a name already in use, and the loop then tries the next counter value.
        // Any other failure returns -1 with errno still set, which the callers turn into their
        // reason.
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
        // A write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers
        // the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// An overwritten file keeps the permissions it had.
bool keepModeOf(const std::string& path, int fd)
{
    struct stat existing {};
    // A missing `path` is no failure: the new file then keeps the mode it was created with.
    if (::stat(path.c_str(), &existing) != 0)
        return errno == ENOENT;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100640
    // becomes 0640.
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

// The rename is only durable once the folder's entry is on disk too; a folder
// that refuses fsync (some file systems do) does not undo a written file.
void syncFolder(const std::string& folder)
{
    Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

// Why a path could not be looked at: nothing there, or no path at all.
PathKind kindOfFailure(int error)
{
    // Other also takes in a folder that may not be searched (EACCES) and a plain file used as a
    // folder (ENOTDIR).
    switch (error) {
    case ENOENT: return PathKind::Missing;
    case ENAMETOOLONG: return PathKind::NameTooLong;
    case ELOOP: return PathKind::LinkLoop;
    default: return PathKind::Other;
    }
}

PathKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return PathKind::Regular;
    if (S_ISDIR(mode))
        return PathKind::Folder;
    return PathKind::Other;
}

} // namespace

PathKind KindOfPath(const std::string& path)
{
    // lstat describes the link itself; stat would follow it, and a link could not be told from a
    // plain file.
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0)
        return kindOfFailure(errno);
    if (!S_ISLNK(own.st_mode))
        return kindOf(own.st_mode);
    struct stat target {};
    // A link that leads nowhere is no place to write through.
    if (::stat(path.c_str(), &target) != 0)
        return errno == ENOENT ? PathKind::Other : kindOfFailure(errno);
    return S_ISREG(target.st_mode) ? PathKind::LinkToFile : PathKind::Other;
}

// A rename replaces a link, not the file behind it, so a caller that wants the linked file
// rewritten needs this path.
std::string FinalTarget(const std::string& path)
{
    if (KindOfPath(path) != PathKind::LinkToFile)
        return path;
    // With an error code, canonical does not throw; if the link changes after the check above,
    // `path` comes back unchanged.
    std::error_code error;
    const auto target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& reason)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        reason = reasonFor(errno);
        return std::nullopt;
    }
    std::string bytes;
    char chunk[65536];
    // Only a read of 0 ends the file, so an empty file gives an empty string, not nullopt. A
    // folder can be opened here but fails at the first read.
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = reasonFor(errno);
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ReplaceFileWhole(const std::string& path, std::string_view bytes)
{
    const std::string folder = FolderOf(path);
    std::string tempName;
    Descriptor fd(createTemporary(folder, tempName));
    if (fd.get() < 0)
        return reasonFor(errno);
    // The order matters: permissions and data are settled before the rename makes them visible
    // under `path`. The chain stops at the first failure, so errno belongs to that step.
    const bool written = writeAll(fd.get(), bytes) && keepModeOf(path, fd.get()) && ::fsync(fd.get()) == 0 &&
                         fd.close() == 0 && ::rename(tempName.c_str(), path.c_str()) == 0;
    if (!written) {
        // Saved first, because the close and unlink below may overwrite errno.
        const int error = errno;
        fd.close();
        ::unlink(tempName.c_str());
        return reasonFor(error);
    }
    syncFolder(folder);
    return std::nullopt;
}

namespace {
// Serves both the emptied and the appending log, which differ only in their open flags. Nothing is
// buffered in the program, but there is no fsync, so a power cut may still lose the latest pieces.
class PosixGrowingFile : public GrowingFile {
public:
    explicit PosixGrowingFile(int fd) : fd_(fd) {}
    std::optional<std::string> Append(std::string_view bytes) override
    {
        if (writeAll(fd_.get(), bytes))
            return std::nullopt;
        return reasonFor(errno);
    }

private:
    Descriptor fd_;
};
} // namespace

std::unique_ptr<GrowingFile> CreateGrowingFile(const std::string& path, std::string& reason)
{
    // 0666, less the umask, applies only to a new file; one that is emptied keeps its permissions.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = reasonFor(errno);
        return nullptr;
    }
    return std::make_unique<PosixGrowingFile>(fd);
}

std::unique_ptr<GrowingFile> OpenAppendingFile(const std::string& path, std::string& reason)
{
    // O_APPEND: each write lands at the end even when another program appends too.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = reasonFor(errno);
        return nullptr;
    }
    return std::make_unique<PosixGrowingFile>(fd);
}

namespace {
class PosixReplacingFile : public ReplacingFile {
public:
    PosixReplacingFile(std::string path, std::string temporary, int fd)
        : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd)
    {
    }
    // Covers both a file dropped before Commit() and one whose Commit() failed.
    ~PosixReplacingFile() override
    {
        if (committed_)
            return;
        fd_.close();
        ::unlink(temporary_.c_str());
    }
    std::optional<std::string> Append(std::string_view bytes) override
    {
        if (writeAll(fd_.get(), bytes))
            return std::nullopt;
        return reasonFor(errno);
    }
    std::optional<std::string> Commit() override
    {
        // Same order as in ReplaceFileWhole. The descriptor is closed before the rename, so no
        // more bytes can be appended after a successful Commit().
        if (!keepModeOf(path_, fd_.get()) || ::fsync(fd_.get()) != 0 || fd_.close() != 0 ||
            ::rename(temporary_.c_str(), path_.c_str()) != 0)
            return reasonFor(errno);
        // Set only after the rename, when the temporary name no longer exists and the destructor
        // has nothing to remove.
        committed_ = true;
        syncFolder(FolderOf(path_));
        return std::nullopt;
    }

private:
    std::string path_, temporary_;
    Descriptor fd_;
    bool committed_ = false;
};
} // namespace

std::unique_ptr<ReplacingFile> CreateReplacingFile(const std::string& path, std::string& reason)
{
    std::string temporary;
    const int fd = createTemporary(FolderOf(path), temporary);
    if (fd < 0) {
        reason = reasonFor(errno);
        return nullptr;
    }
    // From here the object owns both the descriptor and the temporary file.
    return std::make_unique<PosixReplacingFile>(path, temporary, fd);
}

std::optional<std::string> ProbeFolderWritable(const std::string& folder)
{
    std::string probe;
    // A real creation also meets what permission bits do not show, such as a read-only mount.
    Descriptor fd(createTemporary(folder, probe));
    if (fd.get() < 0)
        return reasonFor(errno);
    fd.close();
    ::unlink(probe.c_str());
    return std::nullopt;
}

std::string FolderOf(const std::string& path)
{
    // "logs/a.txt" gives "logs", "/a.txt" gives "/" and "a.txt" gives "", which the helpers above
    // take as the working folder.
    return std::filesystem::path(path).parent_path().string();
}

std::string UserFolder()
{
    // An empty HOME counts as unset, and the password database is asked instead.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

std::string UserSettingsFolder()
{
    // Testing the first character for a slash rules out an empty value as well as a relative one.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        return xdg;
    const std::string home = UserFolder();
    return (home.empty() ? std::string(".") : home) + "/.config";
}

std::string SharedLogFolder()
{
    return {};
}

} // namespace vr52lq::platform
