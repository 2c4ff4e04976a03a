/*
 * Converts each reader setting between its text in a profile file and its field in
 * ProfileSettings. A table pairs every key with a reader and a writer, so the profile parser looks
 * a key up and calls its reader, while the file writer walks the table in order. A reader sets its
 * field only after the value passes and otherwise returns a reason; a writer returns nothing for a
 * field left out. The number helpers at the end serve both directions and the record list.
 */
#include "formats/profile_values.h"

#include <array>
#include <iterator>

#include "text/hex_text.h"
#include "text/input_conversions.h"
#include "text/messages.h"
#include "text/win1252.h"

namespace vr52lq::profile_values {
namespace {

constexpr int32_t kRelayStepMs = 250;
// 255 steps of 250 ms give 63750 ms, the figure the refusal text quotes.
constexpr int32_t kRelayMostMs = 255 * kRelayStepMs;
constexpr uint8_t kFirstHead = 0x80;
constexpr uint8_t kLastHead = 0x83;

// Values arrive as Windows-1252 bytes while the source's texts are UTF-8. Converting the fixed
// text first lets "não" match a value whose "ã" is the single byte E3.
std::string FileText(const char* utf8)
{
    std::string bytes;
    Utf8ToWin1252(utf8, bytes);
    return bytes;
}

std::string ReadHead(std::string_view value, ProfileSettings& s)
{
    const auto number = HexNumber(value, 2);
    if (!number || *number < kFirstHead || *number > kLastHead)
        return "a cabeça deve ser $80, $81, $82 ou $83.";
    s.headAddress = static_cast<uint8_t>(*number);
    return {};
}

std::string ReadProtocol(std::string_view value, ProfileSettings& s)
{
    // A value matches by its exact name or by its index in the table, so the order of
    // kProtocolNames fixes the number stored for each protocol.
    for (int index = 0; index < static_cast<int>(std::size(msg::kProtocolNames)); ++index) {
        if (value == FileText(msg::kProtocolNames[index]) || value == std::to_string(index)) {
            s.protocol = index;
            return {};
        }
    }
    return "o protocolo deve ser Padrão, VR52LQ ou VR52LQ com confirmação (ou 0, 1, 2).";
}

std::string ReadSendAlways(std::string_view value, ProfileSettings& s)
{
    if (value == "sim") {
        s.sendAlways = true;
        return {};
    }
    // The spelling without the tilde is taken too; writing the profile again gives "não".
    if (value == FileText("não") || value == "nao") {
        s.sendAlways = false;
        return {};
    }
    return "deve ser sim ou não.";
}

std::string ReadFacility(std::string_view value, ProfileSettings& s)
{
    const auto number = HexNumber(value, 2);
    if (!number)
        return "o facility code deve ser um byte em hexadecimal, de $00 a $FF.";
    s.facilityCode = static_cast<uint8_t>(*number);
    return {};
}

std::string ReadTimeout(std::string_view value, ProfileSettings& s)
{
    const auto seconds = DecimalNumber(value);
    if (!seconds || ReadTimeoutRefusal(*seconds))
        return msg::kTimeoutOutOfRange;
    s.readTimeoutS = *seconds;
    return {};
}

std::string ReadSupplyDelay(std::string_view value, ProfileSettings& s)
{
    const auto ms = DecimalNumber(value);
    if (!ms)
        return msg::kInvalidData;
    if (const char* refusal = SupplyDelayRefusal(*ms))
        return refusal;
    s.supplyDelayMs = *ms;
    return {};
}

std::string ReadRelayTime(std::string_view value, ProfileSettings& s)
{
    const auto ms = DecimalNumber(value);
    // Text that is no number becomes -1, which is below 250 and so meets the same refusal as a
    // time out of range. An empty refusal therefore means that ms holds a value.
    std::string refusal = RelayTimeMsRefusal(ms.value_or(-1));
    if (refusal.empty())
        s.relayTimeMs = ms;
    return refusal;
}

std::optional<std::string> WriteHead(const ProfileSettings& s)
{
    return s.headAddress ? std::optional(HexText(*s.headAddress, 2)) : std::nullopt;
}

std::optional<std::string> WriteProtocol(const ProfileSettings& s)
{
    if (!s.protocol)
        return std::nullopt;
    if (*s.protocol >= 0 && *s.protocol < static_cast<int>(std::size(msg::kProtocolNames)))
        return FileText(msg::kProtocolNames[*s.protocol]);
    return std::to_string(*s.protocol); // as read from a reader; refused when read back
}

std::optional<std::string> WriteSendAlways(const ProfileSettings& s)
{
    // The outer test asks whether the setting is present, the inner one what it is: a setting that
    // is false is still written, as "não".
    return s.sendAlways ? std::optional(*s.sendAlways ? std::string("sim") : FileText("não")) : std::nullopt;
}

std::optional<std::string> WriteFacility(const ProfileSettings& s)
{
    return s.facilityCode ? std::optional(HexText(*s.facilityCode, 2)) : std::nullopt;
}

std::optional<std::string> Decimal(const std::optional<int32_t>& value)
{
    return value ? std::optional(std::to_string(*value)) : std::nullopt;
}

std::optional<std::string> WriteTimeout(const ProfileSettings& s) { return Decimal(s.readTimeoutS); }
std::optional<std::string> WriteSupplyDelay(const ProfileSettings& s) { return Decimal(s.supplyDelayMs); }
std::optional<std::string> WriteRelayTime(const ProfileSettings& s) { return Decimal(s.relayTimeMs); }

// The order here is the order in the file. The array size must equal the number of entries,
// because a spare slot would hold a null key and null functions that lookups and callers would
// then use.
constexpr std::array<SettingKey, 7> kKeys{{
    {"cabeca", ReadHead, WriteHead},
    {"protocolo", ReadProtocol, WriteProtocol},
    {"enviar_o_tempo_todo", ReadSendAlways, WriteSendAlways},
    {"facility_code", ReadFacility, WriteFacility},
    {"timeout_de_leitura_s", ReadTimeout, WriteTimeout},
    {"delay_fonte_24v_ms", ReadSupplyDelay, WriteSupplyDelay},
    {"tempo_do_rele_ms", ReadRelayTime, WriteRelayTime},
}};

} // namespace

std::span<const SettingKey> SettingKeys()
{
    return kKeys;
}

const SettingKey* FindSettingKey(std::string_view key)
{
    for (const SettingKey& entry : kKeys) {
        if (key == entry.key)
            return &entry;
    }
    return nullptr;
}

// Takes 500 (two steps) but refuses 300, which leaves 50 over, and 0, which is below one step.
std::string RelayTimeMsRefusal(int32_t ms)
{
    // The window rounds a typed time down to 250 ms; a profile says exactly
    // what the reader is to hold, so a time it cannot hold is refused.
    if (ms < kRelayStepMs || ms > kRelayMostMs || ms % kRelayStepMs != 0)
        return "o tempo do relé deve ser múltiplo de 250 ms, de 250 a 63750.";
    return {};
}

std::optional<uint32_t> HexNumber(std::string_view text, std::size_t digits)
{
    if (!text.empty() && text.front() == '$')
        text.remove_prefix(1);
    return HexDigitsValue(text, digits, HexCase::Either);
}

std::optional<int32_t> DecimalNumber(std::string_view text)
{
    // Nine digits reach at most 999999999, which fits int32_t, so the loop below cannot overflow.
    // Leading zeros count towards the nine.
    constexpr std::size_t kMostDigits = 9;
    if (text.empty() || text.size() > kMostDigits)
        return std::nullopt;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string HexText(uint32_t value, std::size_t digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(digits, '0');
    // Fills from the right, the lowest four bits first: 0x3C with two digits places "C", then "3".
    // Unused places keep their "0", and bits beyond `digits` places are dropped.
    for (std::size_t i = digits; i-- > 0; value >>= 4)
        text[i] = kDigits[value & 0xF];
    return "$" + text;
}

} // namespace vr52lq::profile_values
