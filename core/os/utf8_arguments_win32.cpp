/*
 * Splits the process's wide command line again and converts each argument to UTF-8. `argc` and
 * `argv` serve only when that split fails, and their bytes are then passed on unconverted.
 */
#include "os/utf8_arguments.h"

#include <windows.h>

#include <shellapi.h>

#include "os/wide_text.h"

namespace vr52lq::platform {

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    ::SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(WideToUtf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

} // namespace vr52lq::platform
