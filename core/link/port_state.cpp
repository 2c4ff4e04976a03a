#include "link/port_state.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "link/port_names.h"
#include "link/serial_devices.h"
#include "link/serial_link.h"
#include "os/device_presence.h"

namespace vr52lq {
namespace {
using platform::DevicePresence;
using platform::OpenFault;

// "/dev/serial/by-id/usb-...-port0" -> "/dev/ttyUSB0"; empty for a device
// that is no link, or whose link leads nowhere now.
std::string linkTarget(const std::string& device)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(device, error)))
        return {};
    const auto target = std::filesystem::canonical(device, error);
    return error ? std::string{} : target.string();
}

PortPresence presenceOfFailure(OpenFault fault)
{
    switch (fault) {
    case OpenFault::Busy: return PortPresence::Busy;
    case OpenFault::Denied: return PortPresence::Denied;
    case OpenFault::Other: return PortPresence::Failed;
    // The device is there now: what was missing has come.
    case OpenFault::Missing:
    case OpenFault::None: break;
    }
    return PortPresence::Available;
}

// "\\.\COM3" -> "COM3", the name the technician knows.
std::string shownDevice(const std::string& device)
{
    const std::string prefix = "\\\\.\\";
    return device.rfind(prefix, 0) == 0 ? device.substr(prefix.size()) : device;
}
} // namespace

PortState PortStateOf(int number, uint64_t outlived)
{
    PortState state;
    state.number = number;
    state.device = DeviceForPort(number).path;
    state.target = linkTarget(state.device);
    if (PortOpen) {
        // A device that went away while open is waited for like one unplugged.
        state.presence = PortHungUp() ? PortPresence::Waiting : PortPresence::Connected;
        return state;
    }
    const DevicePresence presence = platform::DevicePresenceOf(state.device);
    if (presence == DevicePresence::Missing) {
        state.presence = PortPresence::Waiting;
        return state;
    }
    const OpenFailure& failure = LastOpenFailure();
    const bool failedHere = failure.attempt != 0 && failure.attempt != outlived && failure.device == state.device;
    state.presence = failedHere ? presenceOfFailure(failure.fault) : PortPresence::Available;
    if (presence == DevicePresence::Denied && state.presence == PortPresence::Available)
        state.presence = PortPresence::Denied;
    if (failedHere && state.presence != PortPresence::Available)
        state.reason = LastPortError();
    return state;
}

std::string PortPresenceText(PortPresence presence)
{
    switch (presence) {
    case PortPresence::Connected: return "conectado";
    case PortPresence::Waiting: return "desconectado: aguardando o dispositivo";
    case PortPresence::Busy: return "porta ocupada";
    case PortPresence::Denied: return "sem permissão";
    case PortPresence::Failed: return "falha ao abrir";
    case PortPresence::Available: break;
    }
    return "disponível";
}

std::string PortStateLine(const PortState& state)
{
    std::string line = "COM " + std::to_string(state.number) + " (" + shownDevice(state.device);
    if (!state.target.empty())
        line += " -> " + state.target;
    line += "): " + PortPresenceText(state.presence);
    // The other states name their cause; this one only says that there was one.
    if (state.presence == PortPresence::Failed && !state.reason.empty())
        line += " (" + state.reason + ")";
    return line;
}

std::vector<std::string> FoldersToWatch(const PortState& state)
{
    const std::filesystem::path devices(SerialDeviceFolder());
    std::vector<std::string> folders{devices.string(), (devices / "serial").string(),
                                     (devices / "serial" / "by-id").string()};
    for (const std::string& path : {state.device, state.target}) {
        if (path.empty())
            continue;
        const std::string folder = std::filesystem::path(path).parent_path().string();
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

PortState PortStateView::Refresh(int number)
{
    PortState state = PortStateOf(number, outlived_);
    if (state.presence == PortPresence::Waiting)
        outlived_ = LastOpenFailure().attempt;
    return state;
}

} // namespace vr52lq
