/*
 * Puts the data of requests and replies into words. RequestMeaning and ReplyMeaning choose a
 * reader by command letter. A reply has no letter of its own, so the request kept in its
 * ReplyContext decides how it is read: after an "L" request, the replies to "F", "J" and "G" are
 * values in hexadecimal characters, and after other requests they are acknowledgements. Requests
 * carry their values as plain bytes, so both paths meet in parameterValue once hexPairs has
 * converted the reply. Nothing is kept between calls.
 */
#include "monitor/frame_meaning.h"

#include <optional>

#include "monitor/command_names.h"
#include "text/hex_text.h"
#include "text/messages.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {

// Sizes in bytes after conversion; in a reply each record takes 32 characters.
constexpr std::size_t kRecordSize = 16;
constexpr std::size_t kRecordsPerBlock = 8;

// "$" and the hexadecimal digits. Built by appending: GCC 12 at -O2 takes
// "$" + std::string&& for an overlapping copy and warns (-Wrestrict).
std::string dollarHex(std::span<const uint8_t> bytes)
{
    std::string text = "$";
    text += HexBytes(bytes);
    return text;
}

// Two upper-case hexadecimal characters per byte, as the reader sends values;
// nothing when a character is not such a digit or the text is short.
std::optional<std::vector<uint8_t>> hexPairs(std::span<const uint8_t> text, std::size_t count)
{
    // Only a short text is refused here; characters beyond the first 2 * count are ignored.
    if (text.size() < 2 * count)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        const auto pair = HexDigitsValue(std::string_view(reinterpret_cast<const char*>(&text[2 * i]), 2), 2,
                                         HexCase::Upper);
        if (!pair)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*pair));
    }
    return bytes;
}

// The bytes 01 02 03 give 0x010203 = 66051, and no bytes give 0. Beyond four bytes only the last
// four count, as the earlier ones are shifted out.
uint32_t bigEndian(std::span<const uint8_t> bytes)
{
    uint32_t value = 0;
    for (uint8_t b : bytes)
        value = value << 8 | b;
    return value;
}

// The width is in bytes, so parameter 0 needs six characters in its reply and parameters 9 and 11
// need four.
std::size_t parameterWidth(uint8_t number)
{
    switch (number) {
    case 0: return 3;
    case 9:
    case 11: return 2;
    default: return 1;
    }
}

std::string protocolText(uint8_t value)
{
    // The low four bits choose the protocol and bit 4 adds the suffix: 0x12 is protocol 2 with the
    // suffix. The limit of 2 keeps the index inside the name table.
    const unsigned number = value & 0x0F;
    std::string text = number <= 2 ? msg::kProtocolNames[number] : "protocolo desconhecido";
    if (value & 0x10)
        text += std::string(" + ") + msg::kSendAlways;
    return text;
}

// A reader parameter's value, from its bytes most significant first.
std::string parameterValue(uint8_t number, std::span<const uint8_t> bytes)
{
    const uint32_t value = bigEndian(bytes);
    switch (number) {
    case 0:
    case 11: return std::to_string(value);
    // The protocol is in the last byte. A write request may end right after the parameter number,
    // hence the test for no bytes.
    case 6: return dollarHex(bytes) + " (" + protocolText(bytes.empty() ? 0 : bytes.back()) + ")";
    // The value counts steps of 250 ms: 4 shows as "1000 ms".
    case 13: return std::to_string(value * 250) + " ms";
    case 14: return std::to_string(value) + " s";
    default: return dollarHex(bytes);
    }
}

std::string parameterRequest(std::span<const uint8_t> data)
{
    if (data.size() >= 2 && data[0] == 'L')
        return "lê " + ParameterName(data[1]);
    // The letter and the parameter number come first and the value follows; with exactly two bytes
    // the value is an empty span, which parameterValue accepts.
    if (data.size() >= 2 && data[0] == 'G')
        return "grava " + ParameterName(data[1]) + " = " + parameterValue(data[1], data.subspan(2));
    return "";
}

std::string delayRequest(std::span<const uint8_t> data)
{
    if (data.size() == 1 && data[0] == 'L')
        return "lê o delay";
    // The byte counts steps of 100 ms, so 5 shows as "500 ms".
    if (data.size() == 2 && data[0] == 'G')
        return "grava o delay = " + std::to_string(data[1] * 100) + " ms";
    return "";
}

std::string blockAddress(std::span<const uint8_t> data)
{
    // The address is the two bytes after the letter; callers must first make sure that data hold
    // at least three bytes.
    return dollarHex(data.subspan(1, 2));
}

std::string listRequest(std::span<const uint8_t> data)
{
    if (data.size() == 3 && data[0] == 'L')
        return "lê o bloco em " + blockAddress(data);
    if (data.size() < 3 || data[0] != 'G')
        return "";
    std::string text = "grava o bloco em " + blockAddress(data) + ":";
    const auto records = data.subspan(3);
    // Only whole records are shown: 40 bytes after the address give two records, and the last 8
    // bytes are left out. The first three bytes of each are shown in hexadecimal, the other
    // thirteen as text.
    for (std::size_t k = 0; k + kRecordSize <= records.size(); k += kRecordSize) {
        text += ' ';
        text += HexBytes(records.subspan(k, 3));
        text += '*';
        text += ReadableText(records.subspan(k + 3, kRecordSize - 3));
    }
    return text;
}

std::string activeTagRequest(std::span<const uint8_t> data)
{
    if (data.size() < 2)
        return "";
    // One byte packs three fields: antenna in bits 7-6, time in bits 5-3, instruction in bits 2-0.
    // The first two are shown counted from 1: 0x4B gives antenna 2, time 2, instruction 3.
    const uint8_t control = data[1];
    std::string text = std::to_string(data[0]) + " bits, antena " + std::to_string((control >> 6) + 1)
        + ", tempo " + std::to_string(((control >> 3) & 7) + 1) + ", instrução " + std::to_string(control & 7) + " "
        + ActiveTagInstructionName(control);
    // The bytes between the control byte and the final check byte: with five bytes of data, the
    // third and fourth.
    if (data.size() > 3)
        text += ", dados " + HexBytes(data.subspan(2, data.size() - 3), " ");
    return text + ", verificação " + ByteToHex(data.back());
}

bool isOk(std::span<const uint8_t> data)
{
    // Only the first two characters are compared, so an "OK" with more after it still counts.
    return data.size() >= 2 && data[0] == 'O' && data[1] == 'K';
}

ReplyReading acknowledgement(std::span<const uint8_t> data)
{
    if (isOk(data))
        return {"OK", false};
    return {"recusado: \"" + ReadableText(data) + "\"", true};
}

// "H", "D", "C" and "I" ask the reader for nothing but a valid reply: the
// terminal takes the command as done whatever the reply carries, so nothing
// in it is a refusal. "OK" is named; any other data show in the line's fields.
ReplyReading anyReply(std::span<const uint8_t> data)
{
    if (isOk(data))
        return {"OK", false};
    return {data.empty() ? "feito (resposta sem dados)" : "feito", false};
}

ReplyReading valueOrUnreadable(std::optional<std::vector<uint8_t>> bytes, const std::string& name,
                               uint8_t number)
{
    if (!bytes)
        return {name + ": valor ilegível", true};
    return {name + " " + parameterValue(number, *bytes), false};
}

ReplyReading parameterReply(std::span<const uint8_t> request, std::span<const uint8_t> data)
{
    // Only a read brings a value back. The request also tells which parameter it was, and so how
    // many characters to expect.
    if (request.size() < 2 || request[0] != 'L')
        return acknowledgement(data);
    const uint8_t number = request[1];
    return valueOrUnreadable(hexPairs(data, parameterWidth(number)), ParameterName(number), number);
}

ReplyReading delayReply(std::span<const uint8_t> request, std::span<const uint8_t> data)
{
    if (request.empty() || request[0] != 'L')
        return acknowledgement(data);
    // The delay comes as two characters: "0A" is 10, shown as "1000 ms".
    const auto bytes = hexPairs(data, 1);
    if (!bytes)
        return {"delay: valor ilegível", true};
    return {"delay " + std::to_string((*bytes)[0] * 100) + " ms", false};
}

ReplyReading listReply(const ReplyContext& context, std::span<const uint8_t> data)
{
    if (context.request.empty() || context.request[0] != 'L')
        return acknowledgement(data);
    // The index counts from 0, so the first reply to the request reads "registro 1/8".
    const std::string which = "registro " + std::to_string(context.index + 1) + "/" + std::to_string(kRecordsPerBlock);
    const auto record = hexPairs(data, kRecordSize);
    if (!record)
        return {which + ": ilegível", true};
    const std::span<const uint8_t> bytes(*record);
    return {which + ": " + HexBytes(bytes.subspan(0, 3)) + "*" + ReadableText(bytes.subspan(3)), false};
}

ReplyReading inputsReply(std::span<const uint8_t> data)
{
    std::string text;
    // An input that is missing or not '1' shows as "0"; fewer than four characters still give a
    // full text, but marked as refused.
    for (std::size_t i = 0; i < 4; ++i)
        text += (i ? ", " : "") + std::string(msg::kInputLabels[i]) + (i < data.size() && data[i] == '1' ? "1" : "0");
    return {text, data.size() < 4};
}

ReplyReading activeTagReply(std::span<const uint8_t> data)
{
    // Tested before the hexadecimal reading, which would stop at the "R" and call the answer
    // unreadable.
    if (data.size() >= 4 && data[0] == 'E' && data[1] == 'R' && data[2] == 'R' && data[3] == 'O')
        return {"ERRO: o tag não executou a instrução (byERR = 20)", true};
    // The count follows the length received, so an odd last character is ignored and an empty
    // reply gives an empty list, not a failure.
    const auto bytes = hexPairs(data, data.size() / 2);
    if (!bytes)
        return {"resposta do tag ilegível", true};
    return {"resposta do tag: " + HexBytes(*bytes, " "), false};
}

} // namespace

std::string RequestMeaning(uint8_t command, std::span<const uint8_t> data)
{
    // Relay and input-check requests are named only when their data are exactly one known letter;
    // otherwise the meaning stays empty.
    const bool one = data.size() == 1;
    switch (command) {
    case 'D': return one && data[0] == 'S' ? "energiza o relé" : one && data[0] == 'C' ? "desenergiza o relé" : "";
    case 'C': return "pulso de " + ReadableText(data) + " ms";
    case 'B': return one && data[0] == 'S' ? "verifica E1" : one && data[0] == 'N' ? "sem verificar E1" : "";
    case 'F': return parameterRequest(data);
    case 'J': return delayRequest(data);
    case 'G': return listRequest(data);
    case 'W': return activeTagRequest(data);
    default: return "";
    }
}

ReplyReading ReplyMeaning(const ReplyContext& context, std::span<const uint8_t> data)
{
    const std::span<const uint8_t> request(context.request);
    switch (context.command) {
    case 'H':
    case 'D':
    case 'C':
    case 'I': return anyReply(data);
    // The length is tested before the ten characters are cut out, since a subspan past the end is
    // undefined. Characters after the tenth are ignored.
    case 'B': return {data.size() >= 10 ? TagMeaning(data.subspan(0, 10)) : "tag incompleto", data.size() < 10};
    case 'E': return inputsReply(data);
    case 'F': return parameterReply(request, data);
    case 'J': return delayReply(request, data);
    case 'G': return listReply(context, data);
    case 'W': return activeTagReply(data);
    // With the command unknown, an "OK" can be named, but nothing can be judged a refusal.
    default: return {isOk(data) ? "OK" : "", false};
    }
}

std::string TagMeaning(std::span<const uint8_t> tenCharacters)
{
    // Ten characters hold at most ten digits: never the sixteen that throw.
    const uint64_t value =
        HexTextToInt(std::string_view(reinterpret_cast<const char*>(tenCharacters.data()), tenCharacters.size()));
    // Drops the bits above the low 32 and reads the top one left as the sign: "00FFFFFFFF" shows
    // as -1.
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(value));
    return "tag " + ReadableText(tenCharacters) + ", decimal " + std::to_string(low);
}

// Control bytes and the five bytes Windows-1252 leaves undefined would not
// show, or would upset a terminal: they become ".".
std::string ReadableText(std::span<const uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (uint8_t b : bytes) {
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        // The replacement comes before the conversion, while one byte is still one character; in
        // UTF-8 a character may take several.
        text.push_back(static_cast<char>(b < 0x20 || b == 0x7F || undefined ? '.' : b));
    }
    return Win1252ToUtf8(text);
}

} // namespace vr52lq
