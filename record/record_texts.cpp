/*
 * Checks texts byte by byte, without decoding the UTF-8. StationNameProblem tests the length
 * before the control characters and returns only the first problem; an empty name passes both.
 */
#include "record_texts.h"

namespace vr52lq::record {
namespace {
// Characters, not bytes: the bytes that continue a UTF-8 sequence are not
// counted.
std::size_t characters(std::string_view utf8)
{
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx: "ç" is C3 A7, and only C3 counts.
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}
} // namespace

bool HasControlCharacter(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Where char is signed, an accented letter's bytes would be negative and pass for control
        // characters below 0x20.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        // U+0080 to U+009F are encoded as C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F &&
            static_cast<unsigned char>(utf8[i + 1]) >= 0x80)
            return true;
    }
    return false;
}

std::optional<std::string> StationNameProblem(std::string_view station)
{
    const std::size_t length = characters(station);
    if (length > kStationNameMaxCharacters)
        return "o nome da estação tem " + std::to_string(length) + " caracteres, e o máximo é " +
               std::to_string(kStationNameMaxCharacters) + "; dê um nome mais curto (VR52LQ_STATION ou --station).";
    if (HasControlCharacter(station))
        return std::string("o nome da estação tem um caractere de controle (quebra de linha, tabulação...); dê "
                           "outro nome (VR52LQ_STATION ou --station).");
    return std::nullopt;
}

} // namespace vr52lq::record
