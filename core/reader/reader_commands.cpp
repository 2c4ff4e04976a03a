/*
 * Turns reader operations into a command letter with data bytes, runs them through the exchange
 * steps and decodes what comes back from ReplyBuffer position 5 on. Parameter reads and writes go
 * through the 'F' helpers at the top, while the other letters fill the block themselves. Calls
 * ending in RunWrite need "OK" in the reply; those ending in RunExchange accept a valid reply
 * whatever its data say. The buffers and HeadAddress are shared, so one call must finish before
 * the next begins.
 */
#include "reader/reader_commands.h"

#include <cstdio>
#include <string_view>

#include "exchange/frame_exchange.h"
#include "reader/command_steps.h"
#include "text/hex_text.h"

namespace vr52lq {
namespace {
// Head address settings are only reachable at the generic address; the head
// chosen in the window must come back whatever happens in the exchange.
class GenericHeadScope {
public:
    // The member is initialised before the body runs, so the old address is saved before 0xAA
    // replaces it.
    GenericHeadScope() : kept_(HeadAddress) { HeadAddress = 0xAA; }
    // Runs on early returns and when an exception passes through, so no path needs its own
    // restore.
    ~GenericHeadScope() { HeadAddress = kept_; }
    // A copy would write the kept address back a second time, at the end of its own life.
    GenericHeadScope(const GenericHeadScope&) = delete;
    GenericHeadScope& operator=(const GenericHeadScope&) = delete;

private:
    uint8_t kept_;
};

bool writeParameter(ReaderParameter number, uint8_t value, uint8_t& err)
{
    FillCommand('F', {'G', number, value});
    return RunWrite(err);
}

// 16-bit settings travel high byte first.
bool writeParameterWord(ReaderParameter number, uint16_t value, uint8_t& err)
{
    // 0x1234 goes out as 0x12, 0x34.
    FillCommand('F', {'G', number, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF)});
    return RunWrite(err);
}

bool readParameter(ReaderParameter number, uint8_t& err)
{
    FillCommand('F', {'L', number});
    return RunExchange(err);
}

// Two pairs, high byte first.
bool readParameterWord(ReaderParameter number, int32_t& value, uint8_t& err)
{
    if (!readParameter(number, err))
        return false;
    // Reply characters "0102" give 1 * 256 + 2 = 258; the result stays within 0 to 65535.
    value = (int32_t{ReplyPair(5)} << 8) | ReplyPair(7);
    return true;
}

bool readParameterByte(ReaderParameter number, uint8_t& value, uint8_t& err)
{
    if (!readParameter(number, err))
        return false;
    value = ReplyPair(5);
    return true;
}
} // namespace

bool CmdBeep(uint8_t& err)
{
    FillCommand('H', {});
    return RunExchange(err);
}

bool CmdSetRelay(bool energise, uint8_t& err)
{
    FillCommand('D', {static_cast<uint8_t>(energise ? 'S' : 'C')});
    return RunExchange(err);
}

bool CmdPulseRelay(int32_t durationMs, uint8_t& err)
{
    // An int32_t prints in at most 11 characters plus the terminator, and the five-digit minimum
    // guarantees that text[0] to text[4] are set.
    char text[16];
    std::snprintf(text, sizeof text, "%.5d", durationMs);
    const auto c = [&](int i) { return static_cast<uint8_t>(text[i]); };
    FillCommand('C', {c(0), c(1), c(2), c(3), c(4)});
    return RunExchange(err);
}

bool CmdReadTag(bool verifyE1, std::string& tagText, int32_t& tagNumber, uint8_t& err)
{
    FillCommand('B', {static_cast<uint8_t>(verifyE1 ? 'S' : 'N')});
    if (!RunExchange(err))
        return false;
    // Copied by fixed length, because the tag characters are a slice of the reply and not a
    // terminated string.
    tagText.assign(reinterpret_cast<const char*>(&ReplyBuffer[5]), 10);
    // Ten hexadecimal digits can hold 40 bits, of which the casts keep the low 32: "0100000002"
    // gives 2, and "00FFFFFFFF" gives -1.
    tagNumber = static_cast<int32_t>(static_cast<uint32_t>(HexTextToInt(tagText)));
    return true;
}

bool CmdReadInputs(bool& e1, bool& e2, bool& e3, bool& relay, uint8_t& err)
{
    FillCommand('E', {});
    if (!RunExchange(err))
        return false;
    // Each state is one character, not a hexadecimal pair; anything other than '1' reads as false.
    e1 = ReplyBuffer[5] == '1';
    e2 = ReplyBuffer[6] == '1';
    e3 = ReplyBuffer[7] == '1';
    relay = ReplyBuffer[8] == '1';
    return true;
}

bool CmdAcknowledge(uint8_t& err)
{
    FillCommand('I', {});
    return RunExchange(err);
}

bool CmdReadSerialNumber(std::string& serialText, uint8_t& err)
{
    if (!readParameter(kParamSerialNumber, err))
        return false;
    // Three pairs, high byte first, make 24 bits: "01E240" gives 123456.
    const uint32_t serial = (uint32_t{ReplyPair(5)} << 16) | (uint32_t{ReplyPair(7)} << 8) | ReplyPair(9);
    serialText = std::to_string(serial);
    return true;
}

bool CmdWriteHeadAddress(uint8_t address, uint8_t& err)
{
    // Must stand before the exchange; it is undone only after the return value has been worked
    // out.
    GenericHeadScope generic;
    // HeadAddress goes back to its former value even after a successful write, so it does not
    // follow the new address.
    return writeParameter(kParamHeadAddress, address, err);
}

bool CmdReadHeadAddress(uint8_t& address, uint8_t& err)
{
    GenericHeadScope generic;
    return readParameterByte(kParamHeadAddress, address, err);
}

bool CmdWriteFacilityCode(uint8_t code, uint8_t& err)
{
    return writeParameter(kParamFacilityCode, code, err);
}

bool CmdReadFacilityCode(uint8_t& code, uint8_t& err)
{
    return readParameterByte(kParamFacilityCode, code, err);
}

bool CmdWriteProtocol(uint8_t protocol, uint8_t& err)
{
    return writeParameter(kParamProtocol, protocol, err);
}

bool CmdReadProtocol(uint8_t& protocol, uint8_t& err)
{
    return readParameterByte(kParamProtocol, protocol, err);
}

bool CmdWriteSupplyDelay(uint8_t delay, uint8_t& err)
{
    // 'J' carries no parameter number, so the 'F' helpers do not fit here.
    FillCommand('J', {'G', delay});
    return RunWrite(err);
}

bool CmdReadSupplyDelay(uint8_t& delay, uint8_t& err)
{
    FillCommand('J', {'L'});
    if (!RunExchange(err))
        return false;
    delay = ReplyPair(5);
    return true;
}

bool CmdWriteListAddress(uint16_t address, uint8_t& err)
{
    return writeParameterWord(kParamListAddress, address, err);
}

bool CmdReadListAddress(int32_t& address, uint8_t& err)
{
    return readParameterWord(kParamListAddress, address, err);
}

bool CmdWriteListCount(uint16_t count, uint8_t& err)
{
    return writeParameterWord(kParamListCount, count, err);
}

bool CmdReadListCount(int32_t& count, uint8_t& err)
{
    return readParameterWord(kParamListCount, count, err);
}

bool CmdWriteRelayTime(uint8_t time, uint8_t& err)
{
    // One byte in steps of 250 ms: 4 is one second, and 255 gives the longest time, 63.75 s.
    return writeParameter(kParamRelayTime, time, err);
}

bool CmdWriteReadTimeout(uint8_t timeout, uint8_t& err)
{
    // The single byte limits the timeout to 255 s.
    return writeParameter(kParamReadTimeout, timeout, err);
}

bool CmdReadReadTimeout(uint8_t& timeout, uint8_t& err)
{
    return readParameterByte(kParamReadTimeout, timeout, err);
}

} // namespace vr52lq
