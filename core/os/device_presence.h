#pragma once
#include <string>
#include <vector>

// Whether a serial device is there, asked without opening it: an open would
// raise DTR on a real port, and the reader must not see the line move each
// time the window looks. One source per system (device_presence_posix.cpp,
// device_presence_win32.cpp).
namespace vr52lq::platform {

enum class DevicePresence {
    Missing, // no such device (unplugged, a by-id link gone); \\.\COMn: no such COM name
    Denied,  // there, but this user may not open it
    Present, // there; only an open tells whether another program holds it
};

DevicePresence DevicePresenceOf(const std::string& path);

// The COM ports the system names now ("\\.\COM1"...), in numeric order.
// Empty on POSIX, where serial devices are files under /dev.
std::vector<std::string> SystemSerialPorts();

} // namespace vr52lq::platform
