#pragma once
#include <string>
#include <vector>

#include "link/port_names.h"

namespace vr52lq {

// The COM numbers the window offers ("COM 1" to "COM 8").
inline constexpr int kPortCount = 8;

// What COM `number` opens now, and whether that device is there. A saved
// device that was unplugged is shown as missing; opening it fails then, with
// the port's usual message.
struct PortBinding {
    int number = 0;
    PortDevice device;
    bool present = false;
};

// COM 1 to COM 8 as the program would open them now.
std::vector<PortBinding> PortBindings();

// Puts the bindings saved in the settings file (PortSettingsPath) in force for
// this run. An absent or unreadable file leaves every port at its default.
void LoadSavedPortBindings();

// Saves the binding of COM `number` (1 to kPortCount) to `device`, or removes
// it when `device` is empty, and puts it in force. Throws FileError.
void SavePortBinding(int number, const std::string& device);

// Why `device` cannot be bound, in the technician's words; empty when it can.
// A binding is an absolute path of printable characters.
std::string PortDeviceRefusal(const std::string& device);

} // namespace vr52lq
