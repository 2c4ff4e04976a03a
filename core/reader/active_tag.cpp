#include "reader/active_tag.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "exchange/frame_exchange.h"
#include "text/conversion_error.h"
#include "text/hex_text.h"

namespace vr52lq {
namespace {
constexpr std::size_t kAnswerMinimum = 8;
constexpr std::size_t kWholeMemoryAnswerMinimum = 128; // a 256-character reply
constexpr uint8_t kWholeMemory = 0;

// Data bytes the radio packet takes: one per whole 8 bits after the control byte.
std::size_t dataBytesTaken(uint8_t bitCount)
{
    return bitCount >= 16 ? static_cast<std::size_t>(bitCount - 8) / 8 : 0;
}

// Request data length: 12 + 8n bits leave room for the check after the data;
// other counts from 16 on put the check in place of the last byte taken.
std::size_t requestLength(uint8_t bitCount, std::size_t taken)
{
    if (bitCount < 16)
        return 3;
    return (bitCount - 8) % 8 == 4 ? taken + 3 : taken + 2;
}

uint8_t checkByte(uint8_t control, std::span<const uint8_t> taken)
{
    unsigned e = 0x85u ^ control;
    for (uint8_t byte : taken)
        e ^= byte;
    if (e >= 0x80)
        e = (e + 0x53) & 0xFF;
    return static_cast<uint8_t>(((e & 0xF0) ^ ((e & 0x0F) << 4)) & 0xF0);
}

void refuseSmallAnswer(uint8_t instruction, std::size_t size)
{
    const std::size_t needed = instruction == kWholeMemory ? kWholeMemoryAnswerMinimum : kAnswerMinimum;
    if (size < needed)
        throw ConversionError("Área de resposta de " + std::to_string(size) + " bytes é pequena demais para a instrução " +
                              std::to_string(instruction) + " (mínimo " + std::to_string(needed) + ")");
}

bool answeredErro()
{
    return std::memcmp(&ReplyBuffer[5], "ERRO", 4) == 0;
}

void decodeAnswer(std::size_t count, std::span<uint8_t> answer)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view pair(reinterpret_cast<const char*>(&ReplyBuffer[5 + 2 * i]), 2);
        answer[i] = static_cast<uint8_t>(HexTextToInt(pair) & 0xFF);
    }
}
} // namespace

uint8_t ActiveTagControlByte(uint8_t antenna, uint8_t responseTime, uint8_t instruction)
{
    return static_cast<uint8_t>(((antenna & 3) << 6) | ((responseTime & 7) << 3) | (instruction & 7));
}

std::vector<uint8_t> PackActiveTagRequest(uint8_t antenna, uint8_t responseTime, uint8_t instruction,
                                          uint8_t bitCount, std::span<const uint8_t> data)
{
    const std::size_t taken = dataBytesTaken(bitCount);
    if (taken > data.size())
        throw ConversionError("Número de bits " + std::to_string(bitCount) + " exige " + std::to_string(taken) +
                              " bytes de dados, mas só há " + std::to_string(data.size()));
    const uint8_t control = ActiveTagControlByte(antenna, responseTime, instruction);
    std::vector<uint8_t> packed(requestLength(bitCount, taken), 0);
    packed[0] = bitCount;
    packed[1] = control;
    // Where the count leaves no room after the data, the check takes the
    // place of the last byte taken.
    std::copy_n(data.begin(), taken, packed.begin() + 2);
    packed.back() = checkByte(control, data.first(taken));
    return packed;
}

bool CmdActiveTag(uint8_t antenna, uint8_t responseTime, uint8_t instruction, uint8_t bitCount,
                  std::span<const uint8_t> data, std::span<uint8_t> answer, uint8_t& err)
{
    // The tag carries out the instruction field of the control byte, so that
    // is what decides how its answer is read.
    const uint8_t executed = instruction & 7;
    refuseSmallAnswer(executed, answer.size());
    const std::vector<uint8_t> packed = PackActiveTagRequest(antenna, responseTime, instruction, bitCount, data);
    std::fill(answer.begin(), answer.end(), uint8_t{0});

    CommandBlock[0] = static_cast<uint8_t>(packed.size());
    CommandBlock[1] = 'W';
    std::copy(packed.begin(), packed.end(), CommandBlock.begin() + 2);
    // Whatever waits from an earlier packet (a duplicated answer, one that came
    // after its exchange gave up) would be read as this packet's answer, and
    // every later one would stay a step behind. ReplyBuffer is not cleared:
    // its bytes beyond this reply keep what earlier replies left.
    DiscardStaleInput();
    if (!SendFrame(err) || !ReceiveReply(err))
        return false;

    if (answeredErro()) {
        err = kErrTagRefused;
        return true;
    }
    const std::size_t count = executed == kWholeMemory ? static_cast<std::size_t>(ReplyLength / 2) : kAnswerMinimum;
    decodeAnswer(std::min(count, answer.size()), answer);
    err = kErrNone;
    return true;
}

} // namespace vr52lq
