// Windows side of the file boundary: wide-character calls only, so that a
// name with accents reaches the disk as the user typed it.
#include "os/file_platform.h"

#include <utility>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "os/temporary_files.h"
#include "os/wide_text.h"

namespace vr52lq::platform {

const char kPathSeparator = '\\';

namespace {

// Closes the handle on every path out of a read or a write.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool close()
    {
        const bool ok = !valid() || ::CloseHandle(handle_) != FALSE;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

std::string lastErrorText()
{
    return SystemErrorText(::GetLastError());
}

std::size_t nameStart(const std::string& path)
{
    const auto slash = path.find_last_of("\\/");
    if (slash != std::string::npos)
        return slash + 1;
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// A fresh name in `folder`, so that the move stays within one volume.
std::wstring temporaryName(const std::string& folder)
{
    static std::atomic<uint32_t> counter{0};
    std::string name = TemporaryFileName(::GetCurrentProcessId(), counter++);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/' && folder.back() != ':')
        name = "\\" + name;
    return Utf8ToWide(folder + name);
}

bool processGone(uint32_t process)
{
    if (process == 0)
        return false;
    HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    // Refused access means the process is there; an unknown number, that it is not.
    if (handle == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = ::GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
    ::CloseHandle(handle);
    return ended;
}

HANDLE createTemporary(const std::string& folder, DWORD flags, std::wstring& tempName)
{
    RemoveStaleTemporaries(std::filesystem::path(Utf8ToWide(folder.empty() ? "." : folder)), processGone);
    for (;;) {
        tempName = temporaryName(folder);
        const HANDLE handle =
            ::CreateFileW(tempName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return handle;
    }
}

bool writeAll(HANDLE handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr))
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Every file system Windows writes to (NTFS, FAT, exFAT) takes names of at
// most 255 UTF-16 units; a longer one is refused with the same codes as a
// missing file or a bad character, so its length is what tells it apart.
constexpr std::size_t kLongestName = 255;

bool hasNameTooLong(const std::wstring& path)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find_first_of(L"\\/", start);
        const std::size_t length = (end == std::wstring::npos ? path.size() : end) - start;
        if (length > kLongestName)
            return true;
        if (end == std::wstring::npos)
            return false;
        start = end + 1;
    }
}

// Opens what `path` finally names without asking for any access, only to
// learn what it is: a disk file, a folder, or a device (NUL, CON, COM1...).
PathKind kindOfTarget(const std::wstring& path)
{
    FileHandle target(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target.valid())
        return ::GetLastError() == ERROR_CANT_RESOLVE_FILENAME ? PathKind::LinkLoop : PathKind::Other;
    if (::GetFileType(target.get()) != FILE_TYPE_DISK)
        return PathKind::Other;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(target.get(), &info))
        return PathKind::Other;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::Regular;
}

} // namespace

PathKind KindOfPath(const std::string& path)
{
    const std::wstring wide = Utf8ToWide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILENAME_EXCED_RANGE || hasNameTooLong(wide))
            return PathKind::NameTooLong;
        // Anything but "not there" is left for the write to report in the
        // system's words; a device name can answer either way, so ask it.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            return PathKind::Missing;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return PathKind::Folder;
    const PathKind kind = kindOfTarget(wide);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return kind == PathKind::Regular ? PathKind::LinkToFile : PathKind::Other;
    return kind;
}

std::string FinalTarget(const std::string& path)
{
    if (KindOfPath(path) != PathKind::LinkToFile)
        return path;
    FileHandle target(::CreateFileW(Utf8ToWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target.valid())
        return path;
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = ::GetFinalPathNameByHandleW(target.get(), buffer, MAX_PATH * 4, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= MAX_PATH * 4)
        return path;
    std::wstring final(buffer, length);
    // "\\?\C:\..." -> "C:\..."; the plain form is what the rest of the program uses.
    if (final.rfind(L"\\\\?\\", 0) == 0 && final.rfind(L"\\\\?\\UNC\\", 0) != 0)
        final.erase(0, 4);
    return WideToUtf8(final);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& reason)
{
    FileHandle file(::CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        reason = lastErrorText();
        return std::nullopt;
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file.get(), chunk, sizeof chunk, &n, nullptr)) {
            reason = lastErrorText();
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        bytes.append(chunk, n);
    }
}

std::optional<std::string> ReplaceFileWhole(const std::string& path, std::string_view bytes)
{
    std::wstring tempName;
    FileHandle file(createTemporary(FolderOf(path), 0, tempName));
    if (!file.valid())
        return lastErrorText();
    const bool written = writeAll(file.get(), bytes) && ::FlushFileBuffers(file.get()) && file.close() &&
                         ::MoveFileExW(tempName.c_str(), Utf8ToWide(path).c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!written) {
        const std::string reason = lastErrorText();
        file.close();
        ::DeleteFileW(tempName.c_str());
        return reason;
    }
    return std::nullopt;
}

namespace {
class Win32ReplacingFile : public ReplacingFile {
public:
    Win32ReplacingFile(std::string path, std::wstring temporary, HANDLE handle)
        : path_(std::move(path)), temporary_(std::move(temporary)), file_(handle)
    {
    }
    ~Win32ReplacingFile() override
    {
        if (committed_)
            return;
        file_.close();
        ::DeleteFileW(temporary_.c_str());
    }
    std::optional<std::string> Append(std::string_view bytes) override
    {
        if (writeAll(file_.get(), bytes))
            return std::nullopt;
        return lastErrorText();
    }
    std::optional<std::string> Commit() override
    {
        if (!::FlushFileBuffers(file_.get()) || !file_.close() ||
            !::MoveFileExW(temporary_.c_str(), Utf8ToWide(path_).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return lastErrorText();
        committed_ = true;
        return std::nullopt;
    }

private:
    std::string path_;
    std::wstring temporary_;
    FileHandle file_;
    bool committed_ = false;
};
} // namespace

std::unique_ptr<ReplacingFile> CreateReplacingFile(const std::string& path, std::string& reason)
{
    std::wstring temporary;
    const HANDLE handle = createTemporary(FolderOf(path), 0, temporary);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = lastErrorText();
        return nullptr;
    }
    return std::make_unique<Win32ReplacingFile>(path, temporary, handle);
}

std::optional<std::string> ProbeFolderWritable(const std::string& folder)
{
    std::wstring probe;
    FileHandle file(createTemporary(folder, FILE_FLAG_DELETE_ON_CLOSE, probe));
    if (!file.valid())
        return lastErrorText();
    return std::nullopt;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t start = nameStart(path);
    if (start == 0)
        return {};
    std::string folder = path.substr(0, start);
    // "C:\" and "\" stay as they are: without the separator they would name
    // the current folder of the drive.
    const bool root = folder.size() == 1 || (folder.size() == 3 && folder[1] == ':') ||
                      (folder.size() == 2 && folder[1] == ':');
    if (!root)
        folder.pop_back();
    return folder;
}

namespace {
class Win32GrowingFile : public GrowingFile {
public:
    explicit Win32GrowingFile(HANDLE handle) : file_(handle) {}
    std::optional<std::string> Append(std::string_view bytes) override
    {
        if (writeAll(file_.get(), bytes))
            return std::nullopt;
        return lastErrorText();
    }

private:
    FileHandle file_;
};
} // namespace

// Others may read it while it grows (a spreadsheet, a follower), not write it.
std::unique_ptr<GrowingFile> CreateGrowingFile(const std::string& path, std::string& reason)
{
    const HANDLE handle = ::CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = lastErrorText();
        return nullptr;
    }
    return std::make_unique<Win32GrowingFile>(handle);
}

std::unique_ptr<GrowingFile> OpenAppendingFile(const std::string& path, std::string& reason)
{
    // FILE_APPEND_DATA alone: every write goes to the end, whoever else appends.
    const HANDLE handle = ::CreateFileW(Utf8ToWide(path).c_str(), FILE_APPEND_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = lastErrorText();
        return nullptr;
    }
    return std::make_unique<Win32GrowingFile>(handle);
}

std::string UserFolder()
{
    if (const wchar_t* profile = ::_wgetenv(L"USERPROFILE"); profile != nullptr && *profile != L'\0')
        return WideToUtf8(profile);
    return {};
}

std::string UserSettingsFolder()
{
    // Where the settings object keeps a user's INI files on Windows.
    if (const wchar_t* appData = ::_wgetenv(L"APPDATA"); appData != nullptr && *appData != L'\0')
        return WideToUtf8(appData);
    return ".";
}

std::string SharedLogFolder()
{
    return "C:\\";
}

} // namespace vr52lq::platform
