#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The platform boundary of the files the terminal reads and writes (tag lists,
// the saved grid, the test log). Paths are UTF-8 on every platform; the
// Windows side turns them into UTF-16 for the wide-character calls, so a name
// with accents reaches the disk intact. One source file per platform
// implements it (file_platform_posix.cpp, file_platform_win32.cpp).
namespace vr52lq::platform {

// What a path names, as far as writing a file there is concerned.
enum class PathKind {
    Missing,     // nothing there yet
    Regular,     // a plain file
    LinkToFile,  // a symbolic link whose final target is a plain file
    Folder,
    Other,       // a device, a FIFO, a socket, a link to anything but a plain file
    // Paths that name nothing the system can look at:
    NameTooLong, // a name (or the whole path) longer than the system takes
    LinkLoop,    // symbolic links that lead round to themselves
};

PathKind KindOfPath(const std::string& path);

// The plain file a LinkToFile path leads to in the end; `path` itself otherwise.
std::string FinalTarget(const std::string& path);

// The whole file as bytes; nullopt with `reason` (plain words) on failure.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& reason);

// Replaces or creates `path` with `bytes`, whole or not at all: a temporary
// file in the same folder, flushed to disk, then moved over `path` in one
// step. An existing file keeps its permissions. Returns the reason on failure;
// the temporary file never survives a failure.
std::optional<std::string> ReplaceFileWhole(const std::string& path, std::string_view bytes);

// A file written as it goes, for a log that another program may follow while
// it grows: created (or emptied) at the start, each piece handed to the
// system as soon as it is appended, so that it is there however the program
// ends.
class GrowingFile {
public:
    virtual ~GrowingFile() = default;
    // The reason on failure; what was appended before stays.
    virtual std::optional<std::string> Append(std::string_view bytes) = 0;
};

// Nullptr with `reason` (plain words) when it cannot be created.
std::unique_ptr<GrowingFile> CreateGrowingFile(const std::string& path, std::string& reason);

// A file that replaces `path` whole or not at all, written in pieces: they
// go to a temporary file in the same folder, which Commit() flushes to disk
// and moves over `path` in one step (an existing file keeps its
// permissions). Dropped without a successful Commit(), the temporary file is
// removed and `path` stays as it was.
class ReplacingFile {
public:
    virtual ~ReplacingFile() = default;
    // The reason on failure.
    virtual std::optional<std::string> Append(std::string_view bytes) = 0;
    virtual std::optional<std::string> Commit() = 0;
};

// Nullptr with `reason` (plain words) when the temporary file cannot be made.
std::unique_ptr<ReplacingFile> CreateReplacingFile(const std::string& path, std::string& reason);

// Creates and removes a scratch file in `folder` (empty: the working folder):
// the only sure test that a file can be written there, whoever the user is.
// Returns the reason when it cannot.
std::optional<std::string> ProbeFolderWritable(const std::string& folder);

// Opens `path` for appending, creating it when it is not there, so that what
// it held stays and what is appended is handed to the system at once. Other
// programs may read it and append to it meanwhile (the window and the tool
// keep one log a day). Nullptr with `reason` when it cannot be opened.
std::unique_ptr<GrowingFile> OpenAppendingFile(const std::string& path, std::string& reason);

// The folder that holds `path` ("" for a bare name), in the platform's form.
std::string FolderOf(const std::string& path);

// The user's own folder (home, or the profile folder on Windows); empty when
// none is known.
std::string UserFolder();

// The folder where the user's program settings live: %APPDATA% on Windows;
// $XDG_CONFIG_HOME when it is an absolute path (a relative one is ignored, as
// desktop programs do), else ~/.config, on POSIX; "." when none is known.
std::string UserSettingsFolder();

// The folder this platform's users expect shared logs in, the root of C: on
// Windows; empty where there is none (POSIX).
std::string SharedLogFolder();

// The separator this platform puts between a folder and a name.
extern const char kPathSeparator;

} // namespace vr52lq::platform
