#include "host/local_time.h"

#include <time.h>

namespace vr52lq::platform {

std::tm LocalParts(std::time_t when)
{
    std::tm parts{};
    ::localtime_s(&parts, &when);
    return parts;
}

} // namespace vr52lq::platform
