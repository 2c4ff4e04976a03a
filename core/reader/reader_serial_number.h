#pragma once
#include <cstdint>
#include <string_view>

namespace vr52lq {

// The reader's own serial number, not a tag's: the numbers of the "Número de
// Série" tab go into the tags' factory IDs (numbering/serial_numbering.h).
// Writes reader parameter 0 from decimal text (StrToInt: throws
// ConversionError before anything is sent); the low 24 bits go out, most
// significant byte first.
bool CmdWriteSerialNumber(std::string_view serialText, uint8_t& err);

} // namespace vr52lq
