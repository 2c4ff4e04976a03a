#include "profiles/profile_settings.h"

#include <array>

#include "profiles/profile_report.h"
#include "reader/reader_commands.h"
#include "text/input_conversions.h"

namespace vr52lq::profile_settings {
namespace {

namespace pt = profile_text;

constexpr int32_t kRelayStepMs = 250;
constexpr int32_t kSupplyDelayStepMs = 100;

// The value of `Field` as the lines show it, or nothing when absent.
template <auto Field, auto Show>
std::optional<std::string> ShownAs(const ProfileSettings& s)
{
    const auto& value = s.*Field;
    return value ? std::optional(Show(*value)) : std::nullopt;
}

template <auto Field>
bool Present(const ProfileSettings& s)
{
    return (s.*Field).has_value();
}

// The settings the reader reads and writes as one byte of their own unit.
template <auto Command, auto Field>
bool ReadByte(ProfileSettings& s, uint8_t& err)
{
    uint8_t value = 0;
    if (!Command(value, err))
        return false;
    s.*Field = value;
    return true;
}

template <auto Command, auto Field>
bool WriteByte(const ProfileSettings& s, uint8_t& err)
{
    return Command(static_cast<uint8_t>(*(s.*Field)), err);
}

bool ProtocolPresent(const ProfileSettings& s)
{
    return s.protocol || s.sendAlways;
}

void KeepProtocolHalf(ProfileSettings& into, const ProfileSettings& reader)
{
    if (!into.protocol)
        into.protocol = reader.protocol;
    if (!into.sendAlways)
        into.sendAlways = reader.sendAlways;
}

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

bool ReadDelay(ProfileSettings& s, uint8_t& err)
{
    uint8_t units = 0;
    if (!CmdReadSupplyDelay(units, err))
        return false;
    s.supplyDelayMs = units * kSupplyDelayStepMs;
    return true;
}

bool WriteDelay(const ProfileSettings& s, uint8_t& err)
{
    return CmdWriteSupplyDelay(static_cast<uint8_t>(SupplyDelayCount(*s.supplyDelayMs)), err);
}

bool WriteRelay(const ProfileSettings& s, uint8_t& err)
{
    return CmdWriteRelayTime(static_cast<uint8_t>(*s.relayTimeMs / kRelayStepMs), err);
}

using S = ProfileSettings;

constexpr Shown kNone{nullptr, nullptr};

constexpr std::array<ReaderSetting, 6> kSettings{{
    {{{pt::kProtocol, ShownAs<&S::protocol, pt::Protocol>}, {pt::kSendAlways, ShownAs<&S::sendAlways, pt::YesNo>}},
     ProtocolPresent, ReadProtocol, WriteProtocol, false, KeepProtocolHalf},
    {{{pt::kFacility, ShownAs<&S::facilityCode, pt::Byte>}, kNone}, Present<&S::facilityCode>,
     ReadByte<CmdReadFacilityCode, &S::facilityCode>, WriteByte<CmdWriteFacilityCode, &S::facilityCode>, false,
     nullptr},
    {{{pt::kReadTimeout, ShownAs<&S::readTimeoutS, pt::Seconds>}, kNone}, Present<&S::readTimeoutS>,
     ReadByte<CmdReadReadTimeout, &S::readTimeoutS>, WriteByte<CmdWriteReadTimeout, &S::readTimeoutS>, false, nullptr},
    {{{pt::kSupplyDelay, ShownAs<&S::supplyDelayMs, pt::Milliseconds>}, kNone}, Present<&S::supplyDelayMs>, ReadDelay,
     WriteDelay, false, nullptr},
    {{{pt::kRelayTime, ShownAs<&S::relayTimeMs, pt::Milliseconds>}, kNone}, Present<&S::relayTimeMs>, nullptr,
     WriteRelay, false, nullptr},
    {{{pt::kHead, ShownAs<&S::headAddress, pt::Byte>}, kNone}, Present<&S::headAddress>,
     ReadByte<CmdReadHeadAddress, &S::headAddress>, WriteByte<CmdWriteHeadAddress, &S::headAddress>, true, nullptr},
}};

} // namespace

bool Whole(const ReaderSetting& setting, const ProfileSettings& settings)
{
    for (const Shown& shown : setting.shown) {
        if (shown.name && !shown.value(settings))
            return false;
    }
    return true;
}

std::span<const ReaderSetting> ReaderSettings()
{
    return kSettings;
}

} // namespace vr52lq::profile_settings
