#include "host/environment.h"

#include <cstdlib>

namespace vr52lq::platform {

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace vr52lq::platform
