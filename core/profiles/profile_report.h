#pragma once
#include <optional>
#include <string>
#include <vector>

#include "formats/reader_profile.h"

// What a reader profile operation (profile_operations.h) tells, one line per
// setting, the same in the window's result dialog and the command-line tool.
// Every text here is UTF-8.
namespace vr52lq {

enum class ProfileStep {
    Read,                // save: read from the reader
    Given,               // save: given by the technician, the reader cannot say it
    Same,                // compare
    Different,           // compare, or an apply's check
    Written,             // apply without the check
    Checked,             // apply: written and read back alike
    WrittenUncheckable,  // apply: written; the reader has no command that reads it
    Uncheckable,         // compare: the reader has no command that reads it
    NotWritten,          // apply: stopped before it
    CheckFailed,         // apply: written and acknowledged, but reading it back failed
    Unanswered,          // apply: sent, its reply never came whole: the reader may hold it
    Failed,              // where the operation stopped
    Told,                // said, never applied: the reader's serial number, unknown keys
};

struct ProfileLine {
    std::string setting; // "Facility code"
    std::string profile; // the profile's value, "$3C"; empty when it has none
    std::string reader;  // the reader's value, "$11"; empty when not read
    ProfileStep step = ProfileStep::Told;
    std::string note;    // why it failed, or what a told line says

    bool operator==(const ProfileLine&) const = default;
};

// What the operation did, setting by setting.
struct ProfileResult {
    bool done = false;      // every step ran
    bool differs = false;   // a setting or record differs (compare, or an apply's check)
    bool cancelled = false; // stopped by the technician
    std::string failure;    // where it stopped and why, and what the reader was left with
    std::vector<ProfileLine> lines;
};

// "Facility code: perfil $3C, leitor $11", "Cabeça: $80 (gravado e conferido)".
std::string ProfileLineText(const ProfileLine& line);
// The step in a word or two, for a column: "igual", "diferente", "gravado e conferido".
const char* ProfileStepText(ProfileStep step);
// Every line's text, then the failure when there is one.
std::vector<std::string> ProfileResultLines(const ProfileResult& result);

// Setting names and values as the lines show them.
namespace profile_text {
inline constexpr const char* kSerialNumber = "Número de série";
inline constexpr const char* kHead = "Cabeça";
inline constexpr const char* kProtocol = "Protocolo do modo master";
inline constexpr const char* kSendAlways = "Enviar o tempo todo";
inline constexpr const char* kFacility = "Facility code";
inline constexpr const char* kReadTimeout = "Timeout de leitura";
inline constexpr const char* kSupplyDelay = "Delay p/ fonte de 24v";
inline constexpr const char* kRelayTime = "Tempo do relé";
inline constexpr const char* kListAddress = "Lista: endereço";
inline constexpr const char* kListCount = "Lista: registros";
inline constexpr const char* kList = "Lista";

std::string Byte(uint8_t value);                 // "$3C"
std::string Address(int32_t value);              // "$B000"
std::string Protocol(int index);                 // "VR52LQ"; a number the reader gave as it is
std::string YesNo(bool value);                   // "sim", "não"
std::string Seconds(int32_t value);              // "45 s"
std::string Milliseconds(int32_t value);         // "300 ms"
std::string Record(const TagRecord& record);     // 9BEA85 "Portão norte"
std::string RecordName(std::size_t index);       // "Lista: registro 12" for index 11
} // namespace profile_text

} // namespace vr52lq
