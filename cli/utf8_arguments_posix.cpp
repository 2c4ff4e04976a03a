/*
 * Copies argv unchanged, program name included, without checking that it is UTF-8.
 */
#include "utf8_arguments.h"

namespace vr52lq::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

} // namespace vr52lq::cli
