#include "wait_for_device.h"

#include <algorithm>

#include "cli_command.h"
#include "link/deadline.h"
#include "link/port_state.h"
#include "link/serial_link.h"
#include "os/device_watch.h"
#include "stop_on_interrupt.h"

namespace vr52lq::cli {
namespace {
// Twice a second at most, when no name came or went meanwhile: finds a
// device within a second of its return even where nothing tells.
constexpr uint32_t kRetryMs = 500;

bool stopAsked(const std::function<bool()>& giveUp)
{
    return StopOnInterrupt::Requested() || (giveUp && giveUp());
}

// Until a name comes or goes where the device lives (an adapter plugged
// back), or kRetryMs pass; false when a stop was asked meanwhile.
bool pauseBeforeRetry(platform::DeviceWatch& watch, const std::function<bool()>& giveUp)
{
    const Deadline next = Deadline::In(kRetryMs);
    while (!stopAsked(giveUp) && next.LeftMs() > 0)
        if (watch.WaitForEvent(static_cast<int>(next.LeftMs())))
            break;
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
    platform::DeviceWatch watch;
    // A failed open also clears the hang-up, so a stop while waiting ends
    // the run as a stop, not as a lost device.
    while (!OpenPortByNumber(SelectedPort())) {
        // Again each time: a folder that was gone (the last adapter's by-id
        // folder) may be back.
        watch.Watch(FoldersToWatch(PortStateOf(SelectedPort())));
        if (!pauseBeforeRetry(watch, giveUp)) {
            ClosePortIfOpen();
            return false;
        }
    }
    PrintError("dispositivo de volta (" + OpenDevicePath() + ")");
    return true;
}

} // namespace vr52lq::cli
