#pragma once
#include <string>

namespace vr52lq {

// Turns a port name into a device path.
//  - "COMn": the device mapped to it in this process (SetPortDevice), else the
//    environment variable VR52LQ_COMn, else the platform's own device for
//    port n (/dev/ttyS<n-1>; \\.\COMn on Windows).
//  - a name holding '/' or '\' is a path and is used as it stands.
std::string DevicePathForName(const std::string& name);

// Maps port number `number` to `path` for the rest of the run (the command-line
// tool's --device, the tests). An empty path removes the mapping.
void SetPortDevice(int number, const std::string& path);

} // namespace vr52lq
