#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The reader's master-mode settings (relay time, read timeout, supply delay),
// each run on the open port and told in one way for the window and the
// command-line tool: the lines of a success or the one text of a failure.
// These settings fail with a fixed text of their own, never with byERR.
// What the technician typed is refused before the port is opened, by the
// Refusal functions of input_conversions.h.
namespace vr52lq {

struct SettingReport {
    bool done = false;
    std::vector<std::string> lines; // UTF-8, on success
    std::string failure;            // UTF-8, on failure
};

// "Tempo de relé gravado com sucesso!!", "Tempo = 500 ms." for 2 counts of 250 ms.
SettingReport WriteRelayTimeReport(int32_t count, uint8_t& err);
// "Tempo gravado com sucesso!!"
SettingReport WriteReadTimeoutReport(int32_t seconds, uint8_t& err);
// "Tempo: 45"; `seconds` as read.
SettingReport ReadReadTimeoutReport(uint8_t& seconds, uint8_t& err);
// "Delay gravado!!", the text of the window's message box.
SettingReport WriteSupplyDelayReport(int32_t ms, uint8_t& err);
// "Tempo de delay: 300 ms"; `ms` as read, a multiple of 100.
SettingReport ReadSupplyDelayReport(int32_t& ms, uint8_t& err);

} // namespace vr52lq
