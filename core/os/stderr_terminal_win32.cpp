#include "os/stderr_terminal.h"

#include <windows.h>

namespace vr52lq::platform {

// A console answers GetConsoleMode; the NUL device, which _isatty takes for a
// terminal, does not.
bool StderrIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

} // namespace vr52lq::platform
