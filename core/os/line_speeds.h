#pragma once
#include <cstdint>
#include <string>

namespace vr52lq {

// The speeds a port is opened at, the same on every system: a speed the
// line could not take would leave it at whatever it had, and every reply
// would come garbled with no word of why.
bool IsSupportedSpeed(int32_t baud);

// Why an open at `baud` was refused; `port` as the technician names it.
std::string UnsupportedSpeedText(int32_t baud, const std::string& port);

} // namespace vr52lq
