#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/reader_profile.h"

// The settings of a reader profile file, one key each: how a value is read
// from the file and refused when the reader cannot take it, and how it is
// written back. Values are Windows-1252 bytes, reasons UTF-8.
namespace vr52lq::profile_values {

struct SettingKey {
    const char* key;
    // Sets the setting from `value`; the reason it is refused, or empty.
    std::string (*read)(std::string_view value, ProfileSettings& settings);
    // The value to write, or nothing when the profile leaves the setting out.
    std::optional<std::string> (*write)(const ProfileSettings& settings);
};

// The [Ajustes] keys, in the order they are written.
std::span<const SettingKey> SettingKeys();
const SettingKey* FindSettingKey(std::string_view key); // nullptr for a key not known

// Why a relay time of `ms` cannot go in a profile (UTF-8), or empty: the
// reader holds 250 ms steps, from 1 to 255 of them.
std::string RelayTimeMsRefusal(int32_t ms);

// "$B000"-style numbers: an optional "$", then 1 to `digits` hexadecimal
// digits of either case.
std::optional<uint32_t> HexNumber(std::string_view text, std::size_t digits);
// Decimal digits only, no sign, at most nine.
std::optional<int32_t> DecimalNumber(std::string_view text);
// "$3C", "$B000".
std::string HexText(uint32_t value, std::size_t digits);

} // namespace vr52lq::profile_values
