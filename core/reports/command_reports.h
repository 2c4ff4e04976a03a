#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The reader's timed slave-mode commands (tag, inputs, serial number and the
// one-byte settings), each run on the open port and told in one way for the
// window and the command-line tool: the result lines of a success and the
// time the exchange took. A failure has no lines; its byERR code is left in
// `err` for the caller's error message.
namespace vr52lq {

struct CommandReport {
    bool done = false;
    std::vector<std::string> lines; // UTF-8, on success
    // "Tempo: 12 mS", on success: kept apart from `lines` so that a caller
    // may show lines of its own between the two.
    std::string timeLine;
};

// The reader's one-byte settings, read and written alike.
enum class ByteSetting { HeadAddress, FacilityCode, Protocol };

// "Hexa: 0012345678 - Decimal: 305419896"; the tag as read.
CommandReport ReadTagReport(bool verifyE1, std::string& tagText, int32_t& tagValue, uint8_t& err);
// "E1: 1", "E2: 0", "E3: 1", "RELÉ: 0"
CommandReport ReadInputsReport(uint8_t& err);
// The reader's own serial number (parameter 0; a tag's factory ID is another
// thing, see serial_numbering.h): "Leitura concluída!: 123456"; `serialText`
// as read, decimal digits.
CommandReport ReadReaderSerialReport(std::string& serialText, uint8_t& err);
// "Gravação concluída!". The text is converted by the command: one that is not
// a number throws ConversionError before anything is sent.
CommandReport WriteReaderSerialReport(std::string_view serialText, uint8_t& err);
// "Leitura concluída!: $12", the facility code as "Leitura concluída: $12";
// `value` as read.
CommandReport ReadByteSettingReport(ByteSetting setting, uint8_t& value, uint8_t& err);
// "Gravação concluída!"
CommandReport WriteByteSettingReport(ByteSetting setting, uint8_t value, uint8_t& err);

} // namespace vr52lq
