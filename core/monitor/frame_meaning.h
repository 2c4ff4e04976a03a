#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What the data of a frame mean, in the technician's words (UTF-8), read
// from the frame rules of each command. Used by the frame monitor only.
namespace vr52lq {

// "lê endereço da cabeça", "pulso de 00200 ms"; "" when the name says it all.
std::string RequestMeaning(uint8_t command, std::span<const uint8_t> data);

// The request a reply answers. A reply carries no command letter, so its
// meaning comes from the request before it; `index` counts the replies to
// that request (a list block read brings eight).
struct ReplyContext {
    uint8_t command = 0; // 0: not known (a tapped line)
    std::vector<uint8_t> request;
    int index = 0;
};

struct ReplyReading {
    std::string meaning; // "OK", "endereço da cabeça $80", a record, a tag
    // What the reader owes that command is missing: a write not answered "OK",
    // the tag's "ERRO", a value, tag or record that cannot be read. A reply to
    // "H", "D", "C" or "I" is never refused: any valid one will do.
    bool refused = false;
};

ReplyReading ReplyMeaning(const ReplyContext& context, std::span<const uint8_t> data);

// "tag 0012345678, decimal 305419896" from the ten tag characters; the
// decimal is the low 32 bits read as signed, as the window shows it.
std::string TagMeaning(std::span<const uint8_t> tenCharacters);

// The bytes as text (UTF-8 from Windows-1252), each byte that would not show
// as a character replaced by ".".
std::string ReadableText(std::span<const uint8_t> bytes);

} // namespace vr52lq
