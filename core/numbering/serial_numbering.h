#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Numbering active tags in production: week, year and running number become
// the tag's factory ID, which is written and read back. The window's
// "Número de Série" tab and the command-line tool's serial-number command
// both go through here.
namespace vr52lq {

// Week text, the last two digits of `year`, number text, joined as typed:
// "05", 2024, "001" -> "0524001"; "5", 2024, "1" -> "5241".
std::string SerialNumberText(std::string_view week, int year, std::string_view number);

// A week as typed: one or two decimal digits naming week 1 to 53 ("05",
// "5"). Anything else ("00", "54", "-0") would go into the tag as typed.
bool IsProductionWeek(std::string_view week);
// Why a week that is not one is refused.
std::string WeekRefusal();

// The six data bytes of the factory ID write: 97 2B, then the serial number as
// a 32-bit two's complement integer, most significant byte first.
std::array<uint8_t, 6> FactoryIdPacket(int32_t serial);

// The running number after `numberText` (StrToInt, so ConversionError on text
// that is not a whole number), with at least three digits: "001" -> "002",
// "099" -> "100", "999" -> "1000", "-6" -> "-005". Counted in 64 bits, so the
// largest 32-bit number steps to a text that "Gravar" then refuses instead of
// wrapping to a negative serial number.
std::string NextRunningNumber(std::string_view numberText);

enum class SerialWriteOutcome {
    Verified,        // written and read back: the ID asked for
    WriteFailed,     // the write exchange failed; nothing read back
    WriteRefused,    // the tag answered the write with "ERRO"
    ReadBackFailed,  // the read-back exchange failed
    ReadBackRefused, // the tag answered the read-back with "ERRO"
    Mismatch,        // the tag holds another ID than the one asked for
};

struct SerialWriteReport {
    SerialWriteOutcome outcome = SerialWriteOutcome::WriteFailed;
    std::vector<std::string> lines; // UTF-8, in the order they are logged
    uint8_t err = 0;                // byERR of the last exchange
    std::string written;            // W, "00.07.FE.E1"; empty when nothing was written
    std::string readBack;           // R, formatted like W; empty when nothing was read
};

// With the port open: writes the factory ID (instruction 1, 60 bits), waits
// the 200 ms the tag needs, reads it back (instruction 2, 12 bits) and
// compares it with the ID asked for. The lines end with the summary "00.07.FE.E1 - 524001", except
// after a failed write exchange.
SerialWriteReport WriteAndVerifySerialNumber(int32_t serial);

// What a tag's factory ID, read on its own, says of a serial number.
enum class SerialReadOutcome {
    Holds,       // the tag holds the ID of the number asked about
    HoldsOther,  // the tag holds another ID: `readBack`, `heldSerial`
    NoAnswer,    // the read exchange failed: no reader, or no reply
    TagRefused,  // the reader answered, the tag did not ("ERRO")
};

struct SerialReadReport {
    SerialReadOutcome outcome = SerialReadOutcome::NoAnswer;
    std::vector<std::string> lines; // UTF-8: the read's line, then "00.07.FE.E1 - 524001" when read
    uint8_t err = 0;                // byERR of the exchange
    std::string readBack;           // R, formatted like W; empty when nothing was read
    int32_t heldSerial = 0;         // the number R holds, when read
};

// With the port open: reads the tag's factory ID (instruction 2, 12 bits) as
// "Gravar" reads it back, and compares it with the ID `serial` gives. Settles
// a write whose outcome was lost; writes nothing.
SerialReadReport ReadSerialNumberBack(int32_t serial);

} // namespace vr52lq
