#pragma once
#include <functional>
#include <string>
#include <vector>

// --reconnect for the commands that run until stopped (capture, monitor): a
// device that goes away (an adapter pulled out) is waited for, not the end of
// the run.
namespace vr52lq::cli {

// Takes "--reconnect" out of `args`; true when it was there.
bool TakeReconnect(std::vector<std::string>& args);

// After a hang-up: "dispositivo desconectado: aguardando que volte" on
// stderr, then an open of the chosen port at once and every 500 ms, with
// "dispositivo de volta" once one works. Ctrl+C, or `giveUp` (a time limit),
// ends the wait with false, the port closed.
bool WaitForDeviceBack(const std::function<bool()>& giveUp = {});

} // namespace vr52lq::cli
