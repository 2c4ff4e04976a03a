// Replies to the reader commands, from a scripted line: byERR, the result
// and the answer each command gives, against a plain reading of the reply
// bytes; the request each command wrote, against the frame format.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "exchange/frame_exchange.h"
#include "exchange/protocol_state.h"
#include "fuzz_check.h"
#include "link/serial_link.h"
#include "reader/reader_commands.h"
#include "reader/tag_list_transfer.h"
#include "scripted_platform.h"

namespace {
using Buffer = std::array<uint8_t, 512>;

// Reads the next reply from `bytes` at `at` the way the reader's replies are
// specified, into `buffer`; returns its byERR code. A header that does not
// come whole means the line has nothing more (all of a reply comes at once).
uint8_t nextReply(const std::vector<uint8_t>& bytes, std::size_t& at, uint8_t head, Buffer& buffer)
{
    // The result codes depend on the order of these tests: a header wrong in both its marks and
    // its head gives 6, not 5.
    const std::size_t left = bytes.size() - at;
    if (left < 4) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), left, buffer.begin());
        at = bytes.size();
        return 7;
    }
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 4, buffer.begin());
    at += 4;
    if (buffer[0] != 0x02 || buffer[2] != 0x1E)
        return 6;
    if (buffer[1] != head)
        return 5;
    const std::size_t length = buffer[3] == 255 ? 256 : buffer[3];
    // Four bytes go with the data: one before it and three after. With length 2 the data is bytes
    // 5 and 6, the sum runs over bytes 0 to 7 and is compared with byte 8; byte 9 must arrive but
    // does not affect the code.
    if (bytes.size() - at < length + 4) {
        at = bytes.size();
        return 4;
    }
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), length + 4, buffer.begin() + 4);
    at += length + 4;
    unsigned sum = 0;
    for (std::size_t i = 0; i < length + 6; ++i)
        sum += buffer[i];
    return static_cast<uint8_t>(sum) == buffer[length + 6] ? 0 : 8;
}

// Two hex characters make one byte: "4" and "1" give 0x41. Hex skips other characters, so "G5"
// gives 5.
uint8_t pair(const Buffer& buffer, std::size_t at)
{
    return static_cast<uint8_t>(reference::Hex(std::string_view(reinterpret_cast<const char*>(&buffer[at]), 2)) & 0xFF);
}

// Selects how the run is judged: by the code alone, by an "OK" in the reply, or by the one byte,
// two bytes or 128 bytes the command hands back.
enum class Kind { Exchange, Write, Byte, Word, Block };

using Run = std::function<bool(uint8_t& err, int32_t& answer, std::array<uint8_t, 128>& block)>;

struct Command {
    Kind kind;
    bool genericHead; // sent to 0xAA whatever head is chosen
    Run run;
};

// Fits a reader of one byte to the common Run shape. The value is passed on even after a failure,
// as the caller compares it only when the command succeeds.
Run byteAnswer(bool (*read)(uint8_t& value, uint8_t& err))
{
    return [read](uint8_t& err, int32_t& answer, auto&) {
        uint8_t value = 0;
        const bool ok = read(value, err);
        answer = value;
        return ok;
    };
}

// The first input byte picks an entry by position, so adding or reordering entries changes which
// command a stored input runs. For example, 0x2C >> 2 is 11, the block read.
const std::vector<Command>& commands()
{
    static const std::vector<Command> all = {
        {Kind::Exchange, false, [](uint8_t& e, int32_t&, auto&) { return vr52lq::CmdBeep(e); }},
        {Kind::Exchange, false, [](uint8_t& e, int32_t&, auto&) { return vr52lq::CmdSetRelay(true, e); }},
        {Kind::Exchange, false, [](uint8_t& e, int32_t&, auto&) { return vr52lq::CmdPulseRelay(200, e); }},
        {Kind::Exchange, false, [](uint8_t& e, int32_t&, auto&) { return vr52lq::CmdAcknowledge(e); }},
        {Kind::Write, false, [](uint8_t& e, int32_t&, auto&) { return vr52lq::CmdWriteFacilityCode(0x12, e); }},
        {Kind::Write, false, [](uint8_t& e, int32_t&, auto&) { return vr52lq::CmdWriteListCount(600, e); }},
        {Kind::Byte, false, byteAnswer(vr52lq::CmdReadFacilityCode)},
        {Kind::Byte, false, byteAnswer(vr52lq::CmdReadSupplyDelay)},
        {Kind::Byte, true, byteAnswer(vr52lq::CmdReadHeadAddress)},
        {Kind::Word, false, [](uint8_t& e, int32_t& a, auto&) { return vr52lq::CmdReadListCount(a, e); }},
        {Kind::Word, false, [](uint8_t& e, int32_t& a, auto&) { return vr52lq::CmdReadListAddress(a, e); }},
        {Kind::Block, false,
         [](uint8_t& e, int32_t&, auto& b) { return vr52lq::CmdReadListBlock(0xB000, b, e); }},
    };
    return all;
}

// The request on the line: STX head RS command L FS data ETX sum EOT.
void checkRequest(const std::vector<uint8_t>& written, uint8_t head)
{
    // The size is tested before any index is used; a request without data is 9 bytes. The exact
    // match that follows also rules out a second frame, so the block read has to get its eight
    // replies from one request.
    FUZZ_CHECK(written.size() >= 9);
    const std::size_t length = written[4];
    FUZZ_CHECK(written.size() == length + 9);
    FUZZ_CHECK(written[0] == 0x02 && written[1] == head && written[2] == 0x1E && written[5] == 0x1C);
    FUZZ_CHECK(written[length + 6] == 0x03 && written[length + 8] == 0x04);
    unsigned sum = 0;
    for (std::size_t i = 0; i < length + 7; ++i)
        sum += written[i];
    FUZZ_CHECK(static_cast<uint8_t>(sum) == written[length + 7]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    scripted::Script script = scripted::Parse({data, size});
    script.unprompted = false; // replies follow requests
    const Command& command = commands()[(data[0] >> 2) % commands().size()];
    // Bit 7 is also part of the command choice above. Input byte 0x80 gives 32 % 12 = 8, the head
    // address read, so that request must carry 0xAA while HeadAddress stays 0x80.
    const uint8_t chosenHead = data[0] & 0x80 ? 0x80 : 0xAA;
    // One request releases one chunk, so only the first can hold reply bytes; the later ones are
    // never sent.
    const std::vector<uint8_t> reply = script.chunks.empty() ? std::vector<uint8_t>() : script.chunks[0];
    // With no chunks the line has already ended before the request, so a hang-up makes the write
    // itself fail. With a chunk waiting, the write goes through.
    const bool writeFails = script.chunks.empty() && script.hangUp;

    // The protocol state is global and outlives this call, so it is reset for each input, and the
    // head is set only afterwards.
    vr52lq::ResetProtocolState();
    scripted::Load(script);
    FUZZ_CHECK(vr52lq::OpenPortByNumber(1));
    vr52lq::HeadAddress = chosenHead;
    const uint8_t head = command.genericHead ? 0xAA : chosenHead;

    // 0xEE is no code of the frame exchange, so a command that leaves err untouched shows up as a
    // mismatch.
    uint8_t err = 0xEE;
    int32_t answer = -1;
    std::array<uint8_t, 128> block{};
    const bool ok = command.run(err, answer, block);
    // A command sent to 0xAA must put the chosen head back, even when its write failed, so this
    // comes before the early return.
    FUZZ_CHECK(vr52lq::HeadAddress == chosenHead);

    if (writeFails) {
        FUZZ_CHECK(!ok && err == 2 && vr52lq::PortHungUp());
        return 0;
    }
    checkRequest(scripted::Written(), head);

    Buffer buffer{};
    std::size_t at = 0;
    uint8_t code = nextReply(reply, at, head, buffer);
    std::array<uint8_t, 128> expectedBlock{};
    // Eight replies carry 16 bytes each as 32 hex characters from byte 5 on; the first pair of the
    // second reply becomes block byte 16. The first bad reply ends the loop, and its code is the
    // one expected. Nothing is read after the eighth.
    if (command.kind == Kind::Block) {
        for (std::size_t k = 0; k < 8 && code == 0; ++k) {
            for (std::size_t i = 0; i < 16; ++i)
                expectedBlock[k * 16 + i] = pair(buffer, 5 + 2 * i);
            if (k < 7)
                code = nextReply(reply, at, head, buffer);
        }
    }
    FUZZ_CHECK(err == code);
    switch (command.kind) {
    case Kind::Exchange: FUZZ_CHECK(ok == (code == 0)); break;
    // A sound reply that does not say "OK" gives false with err still 0, so callers cannot go by
    // err alone.
    case Kind::Write: FUZZ_CHECK(ok == (code == 0 && buffer[5] == 'O' && buffer[6] == 'K')); break;
    case Kind::Byte:
        FUZZ_CHECK(ok == (code == 0));
        if (ok)
            FUZZ_CHECK(answer == pair(buffer, 5));
        break;
    case Kind::Word:
        FUZZ_CHECK(ok == (code == 0));
        if (ok)
            FUZZ_CHECK(answer == (pair(buffer, 5) << 8 | pair(buffer, 7)));
        break;
    case Kind::Block:
        FUZZ_CHECK(ok == (code == 0));
        if (ok)
            FUZZ_CHECK(block == expectedBlock);
        break;
    }
    // All 512 bytes are compared, so the zeros beyond the reply count too. In a block read, a
    // shorter later reply leaves the tail of an earlier one in both buffers.
    if (ok)
        FUZZ_CHECK(std::equal(buffer.begin(), buffer.end(), vr52lq::ReplyBuffer.begin()));
    return 0;
}
