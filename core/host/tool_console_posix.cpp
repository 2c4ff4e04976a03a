#include "host/tool_console.h"

#include <unistd.h>

namespace vr52lq::platform {

std::vector<std::string> Utf8Arguments(int argc, ArgumentText* argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

bool StderrIsTerminal()
{
    return ::isatty(STDERR_FILENO) != 0;
}

} // namespace vr52lq::platform
