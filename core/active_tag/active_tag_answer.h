#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One radio packet to an active tag and what its answer comes to, as the
// window's "Enviar" (and its sequence) and the command-line tool's active-tag
// both show it.
namespace vr52lq {

struct ActiveTagAnswer {
    bool done = false;    // the reader answered (the tag's "ERRO" included)
    bool refused = false; // the tag answered "ERRO" (byERR 0x20)
    uint32_t ms = 0;      // the exchange, from the request to the answer
    // UTF-8. Answered: the answer bytes (ActiveTagAnswerLine) and "Comunicação
    // OK!! TEMPO: 12"; refused: "Erro na comunicação com o tag!! TEMPO: 12";
    // not done: none, the caller names the failure.
    std::vector<std::string> lines;
};

// With the port open: sends the packet (CmdActiveTag) and tells its answer.
// `err` is left as CmdActiveTag leaves it. Throws ConversionError, with
// nothing sent, for a bit count that needs more data bytes than given.
ActiveTagAnswer SendActiveTagPacket(uint8_t antenna, uint8_t responseTime, uint8_t instruction, uint8_t bitCount,
                                    std::span<const uint8_t> data, uint8_t& err);

} // namespace vr52lq
