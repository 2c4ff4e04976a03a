/*
 * One table both decides which speeds pass and supplies the list quoted in the refusal.
 */
#include "os/line_speeds.h"

#include <algorithm>
#include <array>

namespace vr52lq {
namespace {
// A speed added here also needs a case in the POSIX speedFor, which otherwise yields B0.
constexpr std::array<int32_t, 8> kSpeeds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
} // namespace

bool IsSupportedSpeed(int32_t baud)
{
    return std::find(kSpeeds.begin(), kSpeeds.end(), baud) != kSpeeds.end();
}

std::string UnsupportedSpeedText(int32_t baud, const std::string& port)
{
    std::string speeds;
    // Joins in table order, ending "57600 ou 115200".
    for (std::size_t i = 0; i < kSpeeds.size(); ++i)
        speeds += (i == 0 ? "" : i + 1 == kSpeeds.size() ? " ou " : ", ") + std::to_string(kSpeeds[i]);
    return "Velocidade de " + std::to_string(baud) + " bps não suportada em " + port + " (use " + speeds + ").";
}

} // namespace vr52lq
