// Frames the reader sends by itself in master mode, read call after call
// from a scripted line: each call's code, frame, tag text and value against
// a plain reading of the byte stream.
#include <string>
#include <vector>

#include "exchange/protocol_state.h"
#include "fuzz_check.h"
#include "link/serial_link.h"
#include "reader/captured_tag.h"
#include "scripted_platform.h"

namespace {
struct Expected {
    uint8_t code = 0;
    std::string frame, tag;
    int32_t value = 0;
};

// One call: no byte is 10; a byte other than STX is dropped with 11; a frame
// whose tail is not all there is 11 with the tail left for the next calls.
Expected nextFrame(const std::vector<uint8_t>& bytes, std::size_t& at, uint8_t protocol)
{
    Expected e;
    if (at == bytes.size()) {
        e.code = 10;
        return e;
    }
    if (bytes[at++] != 0x02) {
        e.code = 11;
        return e;
    }
    const std::size_t tail = protocol == 0 ? 13 : 22;
    if (bytes.size() - at < tail) {
        e.code = 11;
        return e;
    }
    e.frame.assign(1, '\x02');
    e.frame.append(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + tail));
    e.tag = e.frame.substr(protocol == 0 ? 1 : 6, 10);
    e.value = static_cast<int32_t>(static_cast<uint32_t>(reference::Hex(e.tag)));
    at += tail;
    return e;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    scripted::Script script = scripted::Parse({data, size});
    script.unprompted = true;
    script.chunks.resize(1); // nothing is written, so nothing more comes
    const std::vector<uint8_t> stream = script.chunks[0];
    const auto protocol = static_cast<uint8_t>((data[0] >> 2) % 3);

    vr52lq::ResetProtocolState();
    scripted::Load(script);
    FUZZ_CHECK(vr52lq::OpenPortByNumber(1));

    std::size_t at = 0;
    for (std::size_t call = 0; call <= stream.size() + 1; ++call) {
        const Expected expected = nextFrame(stream, at, protocol);
        std::string frame = "x", tag = "x";
        int32_t value = -1;
        uint8_t err = 0xEE;
        const bool ok = vr52lq::ReadCapturedTag(protocol, frame, tag, value, err);
        FUZZ_CHECK(err == expected.code);
        FUZZ_CHECK(ok == (expected.code == 0));
        if (ok)
            FUZZ_CHECK(frame == expected.frame && tag == expected.tag && value == expected.value);
        else
            FUZZ_CHECK(frame.empty() && tag.empty() && value == 0);
        if (expected.code == 10)
            break;
    }
    return 0;
}
