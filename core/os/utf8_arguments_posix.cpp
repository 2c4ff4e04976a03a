/*
 * Copies the `argc` arguments byte for byte, without any conversion.
 */
#include "os/utf8_arguments.h"

namespace vr52lq::platform {

std::vector<std::string> Utf8Arguments(int argc, ArgumentText* argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

} // namespace vr52lq::platform
