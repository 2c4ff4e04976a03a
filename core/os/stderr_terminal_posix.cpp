/*
 * Asks isatty about stderr's descriptor; any failure counts as false.
 */
#include "os/stderr_terminal.h"

#include <unistd.h>

namespace vr52lq::platform {

bool StderrIsTerminal()
{
    return ::isatty(STDERR_FILENO) != 0;
}

} // namespace vr52lq::platform
