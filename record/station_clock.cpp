#include "station_clock.h"

#include <cstdio>
#include <cstdlib>

#include "host/record_platform.h"

namespace vr52lq::record {
namespace {
// Minutes local time is ahead of universal time, from the two splits of one
// moment; counted here because not every C library's "%z" gives the offset.
int utcOffsetMinutes(const std::tm& local, const std::tm& utc)
{
    int days = local.tm_yday - utc.tm_yday;
    if (local.tm_year != utc.tm_year)
        days = local.tm_year > utc.tm_year ? 1 : -1;
    return days * 24 * 60 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
}
} // namespace

std::string StationTime(std::time_t when, bool utc)
{
    const std::tm universal = platform::UtcParts(when);
    const std::tm parts = utc ? universal : platform::LocalParts(when);
    char text[48] = {};
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    if (utc)
        return std::string(text, length);
    const int offset = utcOffsetMinutes(parts, universal);
    std::snprintf(text + length, sizeof text - length, " %c%02d%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60,
                  std::abs(offset) % 60);
    return text;
}

} // namespace vr52lq::record
