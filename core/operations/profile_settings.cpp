#include "operations/profile_settings.h"

#include <array>

#include "operations/profile_report.h"
#include "reader/reader_commands.h"
#include "text/input_conversions.h"

namespace vr52lq::profile_settings {
namespace {

namespace pt = profile_text;

constexpr int32_t kRelayStepMs = 250;
constexpr int32_t kSupplyDelayStepMs = 100;

template <class T, class Show>
std::optional<std::string> Maybe(const std::optional<T>& value, Show show)
{
    return value ? std::optional(show(*value)) : std::nullopt;
}

std::optional<std::string> ProtocolShown(const ProfileSettings& s) { return Maybe(s.protocol, pt::Protocol); }
std::optional<std::string> SendAlwaysShown(const ProfileSettings& s) { return Maybe(s.sendAlways, pt::YesNo); }
std::optional<std::string> FacilityShown(const ProfileSettings& s) { return Maybe(s.facilityCode, pt::Byte); }
std::optional<std::string> TimeoutShown(const ProfileSettings& s) { return Maybe(s.readTimeoutS, pt::Seconds); }
std::optional<std::string> DelayShown(const ProfileSettings& s) { return Maybe(s.supplyDelayMs, pt::Milliseconds); }
std::optional<std::string> RelayShown(const ProfileSettings& s) { return Maybe(s.relayTimeMs, pt::Milliseconds); }
std::optional<std::string> HeadShown(const ProfileSettings& s) { return Maybe(s.headAddress, pt::Byte); }

bool ProtocolPresent(const ProfileSettings& s) { return s.protocol && s.sendAlways; }
bool FacilityPresent(const ProfileSettings& s) { return s.facilityCode.has_value(); }
bool TimeoutPresent(const ProfileSettings& s) { return s.readTimeoutS.has_value(); }
bool DelayPresent(const ProfileSettings& s) { return s.supplyDelayMs.has_value(); }
bool RelayPresent(const ProfileSettings& s) { return s.relayTimeMs.has_value(); }
bool HeadPresent(const ProfileSettings& s) { return s.headAddress.has_value(); }

bool ReadProtocol(ProfileSettings& s, uint8_t& err)
{
    uint8_t value = 0;
    if (!CmdReadProtocol(value, err))
        return false;
    const ProtocolChoice choice = SplitProtocolByte(value);
    s.protocol = choice.index;
    s.sendAlways = choice.sendAlways;
    return true;
}

bool WriteProtocol(const ProfileSettings& s, uint8_t& err)
{
    return CmdWriteProtocol(ProtocolByte(*s.protocol, *s.sendAlways), err);
}

bool ReadFacility(ProfileSettings& s, uint8_t& err)
{
    uint8_t code = 0;
    if (!CmdReadFacilityCode(code, err))
        return false;
    s.facilityCode = code;
    return true;
}

bool WriteFacility(const ProfileSettings& s, uint8_t& err)
{
    return CmdWriteFacilityCode(*s.facilityCode, err);
}

bool ReadTimeout(ProfileSettings& s, uint8_t& err)
{
    uint8_t seconds = 0;
    if (!CmdReadReadTimeout(seconds, err))
        return false;
    s.readTimeoutS = seconds;
    return true;
}

bool WriteTimeout(const ProfileSettings& s, uint8_t& err)
{
    return CmdWriteReadTimeout(static_cast<uint8_t>(*s.readTimeoutS), err);
}

bool ReadDelay(ProfileSettings& s, uint8_t& err)
{
    uint8_t units = 0;
    if (!CmdReadSupplyDelay(units, err))
        return false;
    // The reader counts in steps of 100 ms: 3 units become 300 ms.
    s.supplyDelayMs = units * kSupplyDelayStepMs;
    return true;
}

bool WriteDelay(const ProfileSettings& s, uint8_t& err)
{
    return CmdWriteSupplyDelay(static_cast<uint8_t>(SupplyDelayCount(*s.supplyDelayMs)), err);
}

bool WriteRelay(const ProfileSettings& s, uint8_t& err)
{
    // Integer division drops any remainder: 500 ms gives 2 steps, and so would 600 ms.
    return CmdWriteRelayTime(static_cast<uint8_t>(*s.relayTimeMs / kRelayStepMs), err);
}

bool ReadHead(ProfileSettings& s, uint8_t& err)
{
    uint8_t address = 0;
    if (!CmdReadHeadAddress(address, err))
        return false;
    s.headAddress = address;
    return true;
}

bool WriteHead(const ProfileSettings& s, uint8_t& err)
{
    return CmdWriteHeadAddress(*s.headAddress, err);
}

// Fills the second place of a one-line setting; its value pointer is null too, so check the name
// before calling it.
constexpr Shown kNone{nullptr, nullptr};

constexpr std::array<ReaderSetting, 6> kSettings{{
    {{{pt::kProtocol, ProtocolShown}, {pt::kSendAlways, SendAlwaysShown}}, ProtocolPresent, ReadProtocol,
     WriteProtocol, false},
    {{{pt::kFacility, FacilityShown}, kNone}, FacilityPresent, ReadFacility, WriteFacility, false},
    {{{pt::kReadTimeout, TimeoutShown}, kNone}, TimeoutPresent, ReadTimeout, WriteTimeout, false},
    {{{pt::kSupplyDelay, DelayShown}, kNone}, DelayPresent, ReadDelay, WriteDelay, false},
    {{{pt::kRelayTime, RelayShown}, kNone}, RelayPresent, nullptr, WriteRelay, false},
    {{{pt::kHead, HeadShown}, kNone}, HeadPresent, ReadHead, WriteHead, true},
}};

} // namespace

std::span<const ReaderSetting> ReaderSettings()
{
    // The table has static storage, so the span stays valid for the whole run.
    return kSettings;
}

} // namespace vr52lq::profile_settings
