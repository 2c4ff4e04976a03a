#include "reports/setting_reports.h"

#include "reader/reader_commands.h"
#include "text/input_conversions.h"
#include "text/messages.h"

namespace vr52lq {
namespace {
constexpr int32_t kRelayTimeStepMs = 250;
constexpr int32_t kSupplyDelayStepMs = 100;

SettingReport Told(bool done, std::vector<std::string> lines, const char* failure)
{
    if (done)
        return {true, std::move(lines), {}};
    return {false, {}, failure};
}
} // namespace

SettingReport WriteRelayTimeReport(int32_t count, uint8_t& err)
{
    const bool done = CmdWriteRelayTime(static_cast<uint8_t>(count), err);
    return Told(done,
                {msg::kRelayTimeWritten,
                 msg::kRelayTimeLinePrefix + std::to_string(count * kRelayTimeStepMs) + msg::kRelayTimeLineSuffix},
                msg::kRelayTimeFailed);
}

SettingReport WriteReadTimeoutReport(int32_t seconds, uint8_t& err)
{
    const bool done = CmdWriteReadTimeout(static_cast<uint8_t>(seconds), err);
    return Told(done, {msg::kTimeoutWritten}, msg::kTimeoutWriteFailed);
}

SettingReport ReadReadTimeoutReport(uint8_t& seconds, uint8_t& err)
{
    const bool done = CmdReadReadTimeout(seconds, err);
    return Told(done, {msg::kTimeLinePrefix + std::to_string(seconds)}, msg::kTimeoutReadFailed);
}

SettingReport WriteSupplyDelayReport(int32_t ms, uint8_t& err)
{
    const bool done = CmdWriteSupplyDelay(static_cast<uint8_t>(SupplyDelayCount(ms)), err);
    return Told(done, {msg::kDelayWritten}, msg::kDelayWriteFailed);
}

SettingReport ReadSupplyDelayReport(int32_t& ms, uint8_t& err)
{
    uint8_t units = 0;
    const bool done = CmdReadSupplyDelay(units, err);
    ms = units * kSupplyDelayStepMs;
    return Told(done, {msg::kDelayLinePrefix + std::to_string(ms) + msg::kDelayLineSuffix}, msg::kDelayReadFailed);
}

} // namespace vr52lq
