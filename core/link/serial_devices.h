#pragma once
#include <string>
#include <vector>

namespace vr52lq {

struct SerialDevice {
    std::string path;   // what a binding holds: "/dev/serial/by-id/usb-...", "/dev/ttyUSB0"
    std::string target; // for a by-id name, the device it leads to now; else empty
};

// The folder searched for serial devices: VR52LQ_DEV_DIR when it is set (a
// test's stand-in for /dev), else "/dev".
std::string SerialDeviceFolder();

// The serial devices present: on Windows the COM ports the system names
// (\\.\COM1...); under `folder` the names in serial/by-id first,
// as they survive re-plugging, then ttyUSB*, ttyACM* and ttyS*, each group in
// numeric order (ttyS2 before ttyS10). A name whose device is gone (a by-id
// link left dangling) is not listed. Under the real /dev, a ttyS* that the
// kernel reports without a UART behind it is left out.
std::vector<SerialDevice> FindSerialDevices(const std::string& folder);

} // namespace vr52lq
