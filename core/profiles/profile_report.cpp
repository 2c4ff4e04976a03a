#include "profiles/profile_report.h"

#include <iterator>

#include "text/hex_text.h"
#include "text/messages.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {
constexpr const char* kNoReadCommand = "o leitor não tem comando que o leia";
} // namespace

std::string ProfileLineText(const ProfileLine& line)
{
    const std::string head = line.setting + ": ";
    switch (line.step) {
    case ProfileStep::Read: return head + line.reader;
    case ProfileStep::Given: return head + line.profile + " (" + line.note + ")";
    case ProfileStep::Same: return head + line.reader + " (igual)";
    case ProfileStep::Different: return head + "perfil " + line.profile + ", leitor " + line.reader;
    case ProfileStep::Written: return head + line.profile + " (gravado)";
    case ProfileStep::Checked: return head + line.profile + " (gravado e conferido)";
    case ProfileStep::WrittenUncheckable:
        return head + line.profile + " (gravado; não pode ser conferido: " + kNoReadCommand + ")";
    case ProfileStep::Uncheckable:
        return head + "perfil " + line.profile + " (não pode ser conferido no leitor: " + kNoReadCommand + ")";
    case ProfileStep::NotWritten: return head + line.profile + " (não gravado)";
    case ProfileStep::CheckFailed: return head + line.profile + " (gravado; a conferência falhou: " + line.note + ")";
    case ProfileStep::Unanswered:
        return head + line.profile + " (sem resposta: o leitor pode tê-lo gravado; " + line.note + ")";
    case ProfileStep::Failed:
        return head + line.profile + (line.profile.empty() ? "(falhou: " : " (falhou: ") + line.note + ")";
    case ProfileStep::Told: break;
    }
    return head + line.note;
}

const char* ProfileStepText(ProfileStep step)
{
    switch (step) {
    case ProfileStep::Read: return "lido";
    case ProfileStep::Given: return "dado pelo técnico";
    case ProfileStep::Same: return "igual";
    case ProfileStep::Different: return "diferente";
    case ProfileStep::Written: return "gravado";
    case ProfileStep::Checked: return "gravado e conferido";
    case ProfileStep::WrittenUncheckable: return "gravado, não conferível";
    case ProfileStep::Uncheckable: return "não conferível";
    case ProfileStep::NotWritten: return "não gravado";
    case ProfileStep::CheckFailed: return "gravado, conferência falhou";
    case ProfileStep::Unanswered: return "sem resposta, talvez gravado";
    case ProfileStep::Failed: return "falhou";
    case ProfileStep::Told: break;
    }
    return "informação";
}

std::vector<std::string> ProfileResultLines(const ProfileResult& result)
{
    std::vector<std::string> lines;
    lines.reserve(result.lines.size() + 1);
    for (const ProfileLine& line : result.lines)
        lines.push_back(ProfileLineText(line));
    if (!result.failure.empty())
        lines.push_back(result.failure);
    return lines;
}

namespace profile_text {

// Appended rather than `"$" + text`, which GCC 12 takes for an overlapping copy.
std::string Byte(uint8_t value)
{
    std::string text = "$";
    return text.append(ByteToHex(value));
}

std::string Address(int32_t value)
{
    std::string text = "$";
    return text.append(ByteToHex(static_cast<uint8_t>(value >> 8))).append(ByteToHex(static_cast<uint8_t>(value)));
}

std::string Protocol(int index)
{
    if (index >= 0 && index < static_cast<int>(std::size(msg::kProtocolNames)))
        return msg::kProtocolNames[index];
    return std::to_string(index);
}

std::string YesNo(bool value)
{
    return value ? "sim" : "não";
}

std::string Seconds(int32_t value)
{
    return std::to_string(value) + " s";
}

std::string Milliseconds(int32_t value)
{
    return std::to_string(value) + " ms";
}

std::string Record(const TagRecord& record)
{
    std::string description(record.begin() + kTagBytes, record.end());
    description.erase(description.find_last_not_of(' ') + 1);
    // A byte below the blank (the zeros of memory never written) would cut
    // or garble a line; it shows as "." as in the frame monitor.
    for (char& c : description) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '.';
    }
    return ByteToHex(record[0]) + ByteToHex(record[1]) + ByteToHex(record[2]) + " \"" + Win1252ToUtf8(description) +
           "\"";
}

std::string RecordName(std::size_t index)
{
    return "Lista: registro " + std::to_string(index + 1);
}

} // namespace profile_text

} // namespace vr52lq
