/*
 * Carries out the reader's commands on a ReaderState and gives the data of each reply. Execute
 * picks a handler by the command letter, and the handlers mostly tell a write ('G') from a read
 * ('L') by the first data byte. A request that does not fit is answered with Refusal() and changes
 * nothing. Classify and WrittenSetting only look at a request, without running it or judging
 * whether it is valid.
 */
#include "command_set.h"

#include <algorithm>

#include "active_tag_radio.h"

namespace vr52sim {
namespace {

using wire::Bytes;
using Replies = std::vector<Bytes>;

constexpr std::size_t kRecordSize = 16;
constexpr std::size_t kRecordsPerBlock = 8;
constexpr std::size_t kBlockSize = kRecordSize * kRecordsPerBlock;

Replies Ok() { return {wire::Text("OK")}; }
Replies No() { return {Refusal()}; }

// The size counts the letter itself and must match exactly; testing it first keeps data[0] from
// being read in an empty request.
bool Is(const Bytes& data, char letter, std::size_t size)
{
    return data.size() == size && data[0] == static_cast<uint8_t>(letter);
}

bool AcceptableHead(uint8_t address)
{
    // STX would be mistaken for the start of a frame, 0xAA is every head's.
    return address != wire::kStx && address != wire::kGenericAddress;
}

// The data is 'G', the parameter's number and its value, which must be exactly as wide as
// ParameterWidth says; width 0 marks a number that does not exist. The caller has made sure of the
// first two bytes.
Replies WriteParameter(ReaderState& state, const Bytes& data)
{
    const uint8_t number = data[1];
    const std::size_t width = ParameterWidth(number);
    if (width == 0 || data.size() != 2 + width)
        return No();
    if (number == param::kHeadAddress && !AcceptableHead(data[2]))
        return No();
    state.parameters[number] = Bytes(data.begin() + 2, data.end());
    return Ok();
}

Replies ParameterCommand(ReaderState& state, const Bytes& data)
{
    if (data.size() >= 2 && data[0] == 'G')
        return WriteParameter(state, data);
    // at() throws for a missing key, so the state must hold a value for every number that has a
    // width.
    if (Is(data, 'L', 2) && ParameterWidth(data[1]) != 0)
        return {wire::HexText(state.parameters.at(data[1]))};
    return No();
}

Replies SupplyDelayCommand(ReaderState& state, const Bytes& data)
{
    if (Is(data, 'G', 2)) {
        state.supplyDelay = data[1];
        return Ok();
    }
    if (Is(data, 'L', 1))
        return {wire::HexText(&state.supplyDelay, 1)};
    return No();
}

// High byte first: 0x01, 0x80 is address 0x0180.
uint16_t AddressOf(const Bytes& data)
{
    return static_cast<uint16_t>(data[1] << 8 | data[2]);
}

Replies ListCommand(ReaderState& state, const Bytes& data)
{
    if (Is(data, 'G', 3 + kBlockSize)) {
        const uint16_t address = AddressOf(data);
        // The cast wraps the address at 64 KB: a block written at 0xFFF0 puts its first 16 bytes
        // there and goes on at 0x0000.
        for (std::size_t i = 0; i < kBlockSize; ++i)
            state.memory[static_cast<uint16_t>(address + i)] = data[3 + i];
        return Ok();
    }
    if (!Is(data, 'L', 3))
        return No();
    // One read request gives eight replies, one for each 16-byte record, where a write sends the
    // whole block of 128 bytes at once.
    Replies records;
    const uint16_t address = AddressOf(data);
    for (std::size_t k = 0; k < kRecordsPerBlock; ++k) {
        Bytes record(kRecordSize);
        for (std::size_t i = 0; i < kRecordSize; ++i)
            record[i] = state.memory[static_cast<uint16_t>(address + k * kRecordSize + i)];
        records.push_back(wire::HexText(record));
    }
    return records;
}

Replies Inputs(const ReaderState& state)
{
    // The states go out as the characters '0' and '1': with only e1 and the relay on, the reply is
    // "1001".
    const auto flag = [](bool set) { return static_cast<uint8_t>(set ? '1' : '0'); };
    return {{flag(state.e1), flag(state.e2), flag(state.e3), flag(state.relay)}};
}

Replies SetRelay(ReaderState& state, const Bytes& data)
{
    if (data.size() != 1 || (data[0] != 'S' && data[0] != 'C'))
        return No();
    state.relay = data[0] == 'S';
    return Ok();
}

Replies Pulse(ReaderState& state, const Bytes& data)
{
    if (data.size() != 5)
        return No();
    // Kept as received, for whoever inspects the state; the relay flag does not change.
    state.pulses.emplace_back(data.begin(), data.end());
    return Ok();
}

Replies ReadTag(const ReaderState& state)
{
    // No tag means no reply at all, which is different from a refusal.
    if (!state.tag)
        return {};
    return {wire::Text(*state.tag)};
}

} // namespace

Bytes Refusal()
{
    return wire::Text("NO");
}

// Goes by the command and first byte alone, so a write of the wrong length still counts as a write
// although Execute refuses it.
RequestKind Classify(const wire::Request& request)
{
    const Bytes& data = request.data;
    const bool write = !data.empty() && data[0] == 'G';
    switch (request.command) {
    case 'F':
    case 'J':
        return write ? RequestKind::Write : RequestKind::Plain;
    case 'G':
        if (write)
            return RequestKind::BlockWrite;
        return !data.empty() && data[0] == 'L' ? RequestKind::BlockRead : RequestKind::Plain;
    default:
        return RequestKind::Plain;
    }
}

std::optional<int> WrittenSetting(const wire::Request& request)
{
    const Bytes& data = request.data;
    if (data.empty() || data[0] != 'G')
        return std::nullopt;
    if (request.command == 'J')
        return kSupplyDelaySetting;
    // The number is given even if no such parameter exists: 'G' followed by 5 gives 5.
    if (request.command == 'F' && data.size() >= 2)
        return data[1];
    return std::nullopt;
}

std::vector<Bytes> Execute(ReaderState& state, const wire::Request& request)
{
    switch (request.command) {
    case 'H':
        ++state.beeps;
        return Ok();
    case 'I':
        ++state.acknowledgements;
        return Ok();
    case 'D':
        return SetRelay(state, request.data);
    case 'C':
        return Pulse(state, request.data);
    case 'B':
        return ReadTag(state);
    case 'E':
        return Inputs(state);
    case 'F':
        return ParameterCommand(state, request.data);
    case 'J':
        return SupplyDelayCommand(state, request.data);
    case 'G':
        return ListCommand(state, request.data);
    case 'W':
        return {RunActiveTagPacket(state.activeTag, request.data)};
    default:
        return No();
    }
}

} // namespace vr52sim
