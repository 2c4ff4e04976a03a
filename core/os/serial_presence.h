#pragma once
#include <string>
#include <vector>

// Which serial devices are there, one source per system
// (serial_presence_posix.cpp, serial_presence_win32.cpp). Nothing is opened:
// opening a port may move its modem lines under the reader.
namespace vr52lq::platform {

// Whether the device `path` names is there now. On POSIX the file exists (a
// link left dangling by an unplugged adapter is gone); on Windows the system
// names the port (\\.\COM1, COM1) or the file exists.
bool DevicePresent(const std::string& path);

// The COM ports the system names now ("\\.\COM1"...), in numeric order.
// Empty on POSIX, where serial devices are files under /dev.
std::vector<std::string> SystemSerialPorts();

} // namespace vr52lq::platform
