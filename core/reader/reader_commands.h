#pragma once
#include <cstdint>
#include <string>

#include "text/win1252.h"

// One typed call per slave-mode operation of the reader. Every call fills
// CommandBlock, runs one exchange and returns true on success; outputs are
// set only then. A write answered with anything but "OK" returns false with
// err 0.
namespace vr52lq {

// Reader parameter numbers ("F" "G" writes, "F" "L" reads).
enum ReaderParameter : uint8_t {
    kParamSerialNumber = 0,
    kParamHeadAddress = 5,
    kParamProtocol = 6,
    kParamFacilityCode = 8,
    kParamListAddress = 9,
    kParamListCount = 11,
    kParamRelayTime = 13,
    kParamReadTimeout = 14,
};

bool CmdBeep(uint8_t& err);
bool CmdSetRelay(bool energise, uint8_t& err);
// Sends the first five characters of the duration printed with at least five
// digits ("%.5d": 200 -> "00200", 123456 -> "12345").
bool CmdPulseRelay(int32_t durationMs, uint8_t& err);
// tagText: reply bytes 5..14 unchanged; tagNumber: low 32 bits of its hex value.
bool CmdReadTag(bool verifyE1, Win1252Text& tagText, int32_t& tagNumber, uint8_t& err);
bool CmdReadInputs(bool& e1, bool& e2, bool& e3, bool& relay, uint8_t& err);
bool CmdAcknowledge(uint8_t& err);
// The reader's own serial number (parameter 0) in decimal digits; written by
// CmdWriteSerialNumber (reader_serial_number.h).
bool CmdReadSerialNumber(std::string& serialText, uint8_t& err);
// Head address calls talk to 0xAA and put HeadAddress back on every path.
bool CmdWriteHeadAddress(uint8_t address, uint8_t& err);
bool CmdReadHeadAddress(uint8_t& address, uint8_t& err);
bool CmdWriteFacilityCode(uint8_t code, uint8_t& err);
bool CmdReadFacilityCode(uint8_t& code, uint8_t& err);
bool CmdWriteProtocol(uint8_t protocol, uint8_t& err);
bool CmdReadProtocol(uint8_t& protocol, uint8_t& err);
bool CmdWriteSupplyDelay(uint8_t delay, uint8_t& err); // units of 100 ms
bool CmdReadSupplyDelay(uint8_t& delay, uint8_t& err);
bool CmdWriteListAddress(uint16_t address, uint8_t& err);
bool CmdReadListAddress(int32_t& address, uint8_t& err);
bool CmdWriteListCount(uint16_t count, uint8_t& err);
bool CmdReadListCount(int32_t& count, uint8_t& err);
bool CmdWriteRelayTime(uint8_t time, uint8_t& err); // units of 250 ms
bool CmdWriteReadTimeout(uint8_t timeout, uint8_t& err); // seconds
bool CmdReadReadTimeout(uint8_t& timeout, uint8_t& err);

} // namespace vr52lq
