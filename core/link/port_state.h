#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the window shows of the chosen COM number all the time: the device it
// opens, where that device's link leads now (a by-id name survives
// re-plugging; the ttyUSB number behind it may not), and whether it is there.
// Asked without opening the device, from the link's own state and the
// device's name: only an open can tell that another program holds a port.
namespace vr52lq {

enum class PortPresence {
    Connected, // the port is open and its device still there
    Waiting,   // the device is not there (unplugged, its by-id link removed)
    Busy,      // the last open found another program holding it
    Denied,    // this user may not open it
    Failed,    // the last open failed for another reason (PortState::reason)
    Available, // there and closed; the next open should work
};

struct PortState {
    int number = 0;
    std::string device; // what COM n opens: "/dev/serial/by-id/usb-...-port0", "\\.\COM3"
    std::string target; // where the device's link leads now, "/dev/ttyUSB0"; else empty
    PortPresence presence = PortPresence::Available;
    std::string reason; // the failed open's own words (LastPortError); else empty
};

// The state of COM `number` now. A failed open of its device counts until
// the next open, unless it is attempt `outlived` (see PortStateView).
PortState PortStateOf(int number, uint64_t outlived = 0);

// "conectado", "desconectado: aguardando o dispositivo", "porta ocupada",
// "sem permissão", "falha ao abrir", "disponível".
std::string PortPresenceText(PortPresence presence);

// "COM 1 (/dev/serial/by-id/usb-...-port0 -> /dev/ttyUSB0): conectado"; a
// failure of another kind adds its words. On Windows "COM 3 (COM3): ...".
std::string PortStateLine(const PortState& state);

// The folders in which a name coming or going changes `state`: the serial
// devices' folder (SerialDeviceFolder) with serial/ and serial/by-id/ in it,
// and those of the device and of its link's target.
std::vector<std::string> FoldersToWatch(const PortState& state);

// One display's view across refreshes: a failed open stays the device's
// state until the device goes away (whoever held it then lost it too) or the
// next open, so an adapter plugged back is not shown as still held.
class PortStateView {
public:
    PortState Refresh(int number);

private:
    uint64_t outlived_ = 0;
};

} // namespace vr52lq
