#include "host/runtime_folder.h"

#include <windows.h>

#include "os/wide_text.h"

namespace vr52lq::platform {

std::string UserRuntimeFolder()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH)
        return {};
    std::wstring text(folder, length);
    // GetTempPathW ends the folder with a backslash; the callers add their own.
    if (text.size() > 3 && text.back() == L'\\')
        text.pop_back();
    return WideToUtf8(text);
}

bool RemoveFileIfThere(const std::string& path)
{
    if (::DeleteFileW(Utf8ToWide(path).c_str()) != FALSE)
        return true;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

} // namespace vr52lq::platform
