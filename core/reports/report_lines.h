#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The result lines that the window logs and the command-line tool prints,
// built in one place so both show the same thing.
//
// Every line returned here is UTF-8. Texts that came from the reader (tag
// text, frame text) are Windows-1252 bytes and are converted on the way in,
// control characters included (a frame's STX stays U+0002).
namespace vr52lq {

// "Hexa: 0012345678 - Decimal: 305419896"
std::string ReadTagLine(std::string_view tagText, int32_t value);

// "E1: 1", "E2: 0", "E3: 1", "RELÉ: 0"
std::vector<std::string> InputLines(bool e1, bool e2, bool e3, bool relay);

// frame + " - TAG: " + tag + " - Decimal: " + value
std::string CaptureLine(std::string_view frameText, std::string_view tagText, int32_t value);

// The answer bytes as two hexadecimal digits each: instructions 1, 2, 5, 6, 7
// show the first 4 and 3, 4 the first 8, joined by "."; instruction 0 shows
// ReplyLength div 2 bytes, each followed by "." (empty when there are none).
std::string ActiveTagAnswerLine(uint8_t instruction, std::span<const uint8_t> answer, int32_t replyLength);

// "Erro de comunicação!! byERR = 07"
std::string CommErrorText(uint8_t err);

// "Tempo: 12 mS"
std::string TimeLine(uint32_t ms);

// "Velocidade da comunicação: 9600bps"
std::string SpeedLine(int32_t baud);

} // namespace vr52lq
