#include "numbering/serial_numbering.h"

#include <cstdlib>
#include <span>

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "reader/active_tag.h"
#include "text/decimal_text.h"
#include "text/hex_text.h"
#include "text/messages.h"

namespace vr52lq {
namespace {
constexpr uint8_t kWriteFactoryId = 1;
constexpr uint8_t kReadFactoryId = 2;
constexpr uint8_t kWriteBits = 60; // control, six data bytes, check
constexpr uint8_t kReadBits = 12;  // control and check only
constexpr std::size_t kAnswerBytes = 128;
// The tag is still storing the ID right after it answered the write. Waited
// on the line, so a window keeps running and a device that goes away ends it.
constexpr uint32_t kStoreTimeMs = 200;

// The first four answer bytes as "00.07.FE.E1".
std::string idText(std::span<const uint8_t> answer)
{
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0)
            text += '.';
        text += ByteToHex(answer[i]);
    }
    return text;
}

int32_t idNumber(const std::string& id)
{
    return static_cast<int32_t>(static_cast<uint32_t>(HexTextToInt(id)));
}

std::string summaryLine(const std::string& written)
{
    return written + " - " + std::to_string(idNumber(written));
}

struct Exchange {
    bool done = false;
    uint8_t err = 0;
    std::array<uint8_t, kAnswerBytes> answer{};
    bool refused() const { return done && err == kErrTagRefused; }
};

Exchange exchange(uint8_t instruction, uint8_t bits, std::span<const uint8_t> data)
{
    Exchange result;
    result.done = CmdActiveTag(0, 0, instruction, bits, data, result.answer, result.err);
    return result;
}

// The ID the tag must hold for `serial`, formatted like W and R.
std::string askedId(int32_t serial)
{
    const std::array<uint8_t, 6> packet = FactoryIdPacket(serial);
    return idText(std::span<const uint8_t>(packet).subspan(2));
}

// Read-back after a write the tag confirmed: adds its line and the outcome.
// The tag's own word on what it wrote proves nothing: only the number asked
// for, read back, is a verified write.
SerialWriteOutcome readBack(const std::string& asked, SerialWriteReport& report)
{
    const Exchange read = exchange(kReadFactoryId, kReadBits, {});
    report.err = read.err;
    if (!read.done) {
        report.lines.push_back(msg::kCommErrorLine);
        return SerialWriteOutcome::ReadBackFailed;
    }
    if (read.refused()) {
        report.lines.push_back(msg::kTagError);
        return SerialWriteOutcome::ReadBackRefused;
    }
    report.readBack = idText(read.answer);
    const bool same = report.readBack == asked;
    report.lines.push_back(same ? msg::kTagRead : msg::kInvalidWrite);
    return same ? SerialWriteOutcome::Verified : SerialWriteOutcome::Mismatch;
}
} // namespace

std::string SerialNumberText(std::string_view week, int year, std::string_view number)
{
    const int yy = std::abs(year % 100);
    std::string text(week);
    text += static_cast<char>('0' + yy / 10);
    text += static_cast<char>('0' + yy % 10);
    text += number;
    return text;
}

bool IsProductionWeek(std::string_view week)
{
    if (week.empty() || week.size() > 2)
        return false;
    int value = 0;
    for (char c : week) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 53;
}

std::string WeekRefusal()
{
    return "Semana inválida: deve ser de 01 a 53.";
}

std::array<uint8_t, 6> FactoryIdPacket(int32_t serial)
{
    const auto bits = static_cast<uint32_t>(serial);
    return {0x97, 0x2B, static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
}

std::string NextRunningNumber(std::string_view numberText)
{
    const int64_t next = int64_t{StrToInt(numberText)} + 1;
    std::string digits = std::to_string(next < 0 ? -next : next);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return (next < 0 ? "-" : "") + digits;
}

SerialWriteReport WriteAndVerifySerialNumber(int32_t serial)
{
    SerialWriteReport report;
    const std::array<uint8_t, 6> packet = FactoryIdPacket(serial);
    const Exchange write = exchange(kWriteFactoryId, kWriteBits, packet);
    report.err = write.err;
    if (!write.done) {
        report.lines.push_back(msg::kCommErrorLine);
        report.outcome = SerialWriteOutcome::WriteFailed;
        return report;
    }
    // A refused write leaves nothing written: the summary then shows an
    // empty ID and 0.
    std::string written;
    if (write.refused()) {
        report.lines.push_back(msg::kTagError);
        report.outcome = SerialWriteOutcome::WriteRefused;
    } else {
        report.lines.push_back(msg::kTagWritten);
        written = idText(write.answer);
        report.written = written;
        PauseOnLink(kStoreTimeMs);
        report.outcome = readBack(askedId(serial), report);
    }
    report.lines.push_back(summaryLine(written));
    return report;
}

SerialReadReport ReadSerialNumberBack(int32_t serial)
{
    SerialReadReport report;
    const Exchange read = exchange(kReadFactoryId, kReadBits, {});
    report.err = read.err;
    if (!read.done) {
        report.lines.push_back(msg::kCommErrorLine);
        return report;
    }
    if (read.refused()) {
        report.lines.push_back(msg::kTagError);
        report.outcome = SerialReadOutcome::TagRefused;
        return report;
    }
    report.readBack = idText(read.answer);
    report.heldSerial = idNumber(report.readBack);
    report.lines.push_back(msg::kTagRead);
    report.lines.push_back(summaryLine(report.readBack));
    report.outcome = report.readBack == askedId(serial) ? SerialReadOutcome::Holds : SerialReadOutcome::HoldsOther;
    return report;
}

} // namespace vr52lq
