#pragma once
#include <ctime>

namespace vr52lq::platform {

// The calendar parts of `when` in the machine's local time, safe to call
// from any thread (std::localtime is not).
std::tm LocalParts(std::time_t when);

} // namespace vr52lq::platform
