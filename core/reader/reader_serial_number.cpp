#include "reader/reader_serial_number.h"

#include "reader/command_steps.h"
#include "reader/reader_commands.h"
#include "text/decimal_text.h"

namespace vr52lq {

bool CmdWriteSerialNumber(std::string_view serialText, uint8_t& err)
{
    // Converted before anything is filled or sent: text that is not a number
    // must leave the line untouched.
    const int32_t serial = StrToInt(serialText);
    // Only 24 bits fit the parameter; a negative number keeps the bytes of its
    // truncated quotients, which is what the reader has always been sent.
    const auto b1 = static_cast<uint8_t>((serial / 65536) & 0xFF);
    const auto b2 = static_cast<uint8_t>((serial / 256) & 0xFF);
    const auto b3 = static_cast<uint8_t>(serial & 0xFF);
    FillCommand('F', {'G', kParamSerialNumber, b1, b2, b3});
    return RunWrite(err);
}

} // namespace vr52lq
