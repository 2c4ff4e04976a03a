#include "host/local_time.h"

#include <time.h>

namespace vr52lq::platform {

std::tm LocalParts(std::time_t when)
{
    std::tm parts{};
    ::localtime_r(&when, &parts);
    return parts;
}

} // namespace vr52lq::platform
