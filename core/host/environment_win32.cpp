#include "host/environment.h"

#include <cstdlib>

#include "os/wide_text.h"

namespace vr52lq::platform {

std::string EnvironmentValue(const char* name)
{
    const wchar_t* value = ::_wgetenv(Utf8ToWide(name).c_str());
    return value != nullptr ? WideToUtf8(value) : "";
}

} // namespace vr52lq::platform
