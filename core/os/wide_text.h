#pragma once
#include <string>

// The edge between the terminal's UTF-8 texts and the UTF-16 of the Windows
// wide-character calls. Windows builds only.
namespace vr52lq::platform {

std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& wide);

// The system's own words (UTF-8, no trailing full stop or line end) for an
// error code from GetLastError.
std::string SystemErrorText(unsigned long error);

} // namespace vr52lq::platform
