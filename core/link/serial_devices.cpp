#include "link/serial_devices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "host/environment.h"
#include "os/device_presence.h"

namespace vr52lq {
namespace {
namespace fs = std::filesystem;

// "ttyUSB10" sorts after "ttyUSB9": the name without its trailing digits, then their value.
bool numericLess(const std::string& a, const std::string& b)
{
    // Compares the digit count before the digits, which orders numbers without converting them, so
    // a long run cannot overflow. "ttyUSB9" becomes ("ttyUSB", (1, "9")) and sorts before
    // ("ttyUSB", (2, "10")).
    const auto split = [](const std::string& name) {
        std::size_t digits = name.size();
        while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
            --digits;
        const std::string number = name.substr(digits);
        return std::make_pair(name.substr(0, digits), std::make_pair(number.size(), number));
    };
    return split(a) < split(b);
}

// Names in `folder` starting with `prefix`, in numeric order.
std::vector<std::string> namesIn(const fs::path& folder, std::string_view prefix)
{
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder sets the error and yields no names; an error midway ends the scan with the
    // names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), numericLess);
    return names;
}

// serial_core shows the UART type of each ttyS line; 0 means none is there.
bool hasUart(const std::string& name)
{
    std::ifstream type("/sys/class/tty/" + name + "/type");
    int value = -1;
    // Only a type that reads as 0 rules a port out. Where the file is absent or holds no number,
    // the port is kept.
    return !(type >> value) || value != 0;
}

bool isThere(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error); // follows a link: a dangling one is gone
}
} // namespace

std::string SerialDeviceFolder()
{
    const std::string folder = platform::EnvironmentValue("VR52LQ_DEV_DIR");
    return folder.empty() ? "/dev" : folder;
}

std::vector<SerialDevice> FindSerialDevices(const std::string& folder)
{
    std::vector<SerialDevice> devices;
    // Windows names its ports itself; there is no /dev to search.
    for (const auto& port : platform::SystemSerialPorts())
        devices.push_back({port, {}});
    const fs::path root(folder);
    const fs::path byId = root / "serial" / "by-id";
    for (const auto& name : namesIn(byId, "")) {
        if (!isThere(byId / name))
            continue;
        std::error_code error;
        const fs::path target = fs::canonical(byId / name, error);
        devices.push_back({(byId / name).string(), error ? std::string{} : target.string()});
    }
    const bool realDev = fs::path(folder).lexically_normal() == "/dev";
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        for (const auto& name : namesIn(root, prefix)) {
            if (realDev && std::string_view(prefix) == "ttyS" && !hasUart(name))
                continue;
            if (isThere(root / name))
                devices.push_back({(root / name).string(), {}});
        }
    }
    return devices;
}

} // namespace vr52lq
