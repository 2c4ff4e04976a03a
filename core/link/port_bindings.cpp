#include "link/port_bindings.h"

#include "formats/port_settings_file.h"
#include "os/device_presence.h"

namespace vr52lq {

std::vector<PortBinding> PortBindings()
{
    std::vector<PortBinding> bindings;
    for (int number = 1; number <= kPortCount; ++number) {
        PortBinding binding{number, DeviceForPort(number), false};
        // Asked of the system without opening it (a COM name on Windows).
        binding.present = platform::DevicePresenceOf(binding.device.path) != platform::DevicePresence::Missing;
        bindings.push_back(std::move(binding));
    }
    return bindings;
}

void LoadSavedPortBindings()
{
    SetSavedPortDevices(ReadPortBindings(PortSettingsPath()));
}

void SavePortBinding(int number, const std::string& device)
{
    const std::string file = PortSettingsPath();
    WritePortBinding(file, number, device);
    // Reached only when the write did not throw, so a failed save leaves the bindings in force as
    // they were.
    SetSavedPortDevices(ReadPortBindings(file));
}

std::string PortDeviceRefusal(const std::string& device)
{
    if (device.empty() || device[0] != '/')
        return "o dispositivo deve ser um caminho absoluto, como /dev/ttyUSB0";
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and mistaken for control
    // characters.
    for (unsigned char c : device)
        if (c < 0x20 || c == 0x7F)
            return "o caminho do dispositivo tem um caractere de controle";
    return {};
}

} // namespace vr52lq
