#include "host/tool_console.h"

#include <windows.h>

#include "os/wide_text.h"

namespace vr52lq::platform {

std::vector<std::string> Utf8Arguments(int argc, ArgumentText* argv)
{
    ::SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i)
        arguments.push_back(WideToUtf8(argv[i]));
    return arguments;
}

// A console answers GetConsoleMode; the NUL device, which _isatty takes for a
// terminal, does not.
bool StderrIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

} // namespace vr52lq::platform
