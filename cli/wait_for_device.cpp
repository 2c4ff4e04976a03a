#include "wait_for_device.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "cli_command.h"
#include "link/deadline.h"
#include "link/serial_link.h"
#include "stop_on_interrupt.h"

namespace vr52lq::cli {
namespace {
// Twice a second finds a device within a second of its return, at the cost
// of an open that fails on a name that is not there.
constexpr uint32_t kRetryMs = 500;
// With no port to wait on, Ctrl+C is looked at this often between attempts.
constexpr uint32_t kLookMs = 100;

bool stopAsked(const std::function<bool()>& giveUp)
{
    return StopOnInterrupt::Requested() || (giveUp && giveUp());
}

// The pause between two attempts; false when a stop cut it short.
bool pauseBeforeRetry(const std::function<bool()>& giveUp)
{
    const Deadline next = Deadline::In(kRetryMs);
    for (uint32_t left = next.LeftMs(); left > 0; left = next.LeftMs()) {
        if (stopAsked(giveUp))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kLookMs, left)));
    }
    return !stopAsked(giveUp);
}
} // namespace

bool TakeReconnect(std::vector<std::string>& args)
{
    const auto at = std::find(args.begin(), args.end(), "--reconnect");
    if (at == args.end())
        return false;
    args.erase(at);
    return true;
}

bool WaitForDeviceBack(const std::function<bool()>& giveUp)
{
    const std::string device = OpenDevicePath();
    PrintError("dispositivo desconectado: aguardando que volte (" + device + ")");
    ClosePortIfOpen();
    // A failed open also clears the hang-up, so a stop while waiting ends
    // the run as a stop, not as a lost device.
    while (!OpenPortByNumber(SelectedPort())) {
        if (!pauseBeforeRetry(giveUp)) {
            ClosePortIfOpen();
            return false;
        }
    }
    PrintError("dispositivo de volta (" + OpenDevicePath() + ")");
    return true;
}

} // namespace vr52lq::cli
