#pragma once
#include <string>

// Where the terminal keeps small notes about the serial lines between two of
// its runs (a reply that may still come on a line), and the removal of such a
// note. One source file per platform implements it.
namespace vr52lq::platform {

// The user's folder for files that matter only for the session:
// $XDG_RUNTIME_DIR when it is an absolute path, else the temporary folder
// ($TMPDIR, else /tmp) on POSIX; the user's temporary folder on Windows.
// Empty when none is known.
std::string UserRuntimeFolder();

// Removes the file `path`; true when it is gone, also when it was never there.
bool RemoveFileIfThere(const std::string& path);

} // namespace vr52lq::platform
