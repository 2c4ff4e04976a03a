#include "link/port_names.h"

#include <cstdlib>
#include <map>
#include <string>

#include "host/environment.h"
#include "os/serial_platform.h"
#include "text/com_name.h"

namespace vr52lq {
namespace {
// A static inside a function is built on first use, so it is ready even for a call made during
// static initialization.
std::map<int, std::string>& mappedPorts()
{
    static std::map<int, std::string> ports;
    return ports;
}

std::map<int, std::string>& savedPorts()
{
    static std::map<int, std::string> ports;
    return ports;
}

} // namespace

PortDevice DeviceForPort(int number)
{
    // Uses find because operator[] would insert an empty path, which later lookups would take for
    // a mapping.
    if (auto it = mappedPorts().find(number); it != mappedPorts().end())
        return {it->second, PortSource::Program};
    // A variable set to nothing counts as unset and falls through to the saved binding.
    if (std::string env = platform::EnvironmentValue(PortEnvironmentName(number).c_str()); !env.empty())
        return {env, PortSource::Environment};
    if (auto it = savedPorts().find(number); it != savedPorts().end())
        return {it->second, PortSource::Saved};
    return {platform::DefaultDevicePath(number), PortSource::Default};
}

std::string DevicePathForName(const std::string& name)
{
    if (name.find_first_of("/\\") != std::string::npos)
        return name;
    const int number = ComNumberOf(name);
    // A name that gives no positive COM number is passed on unchanged as the path.
    if (number <= 0)
        return name;
    return DeviceForPort(number).path;
}

void SetPortDevice(int number, const std::string& path)
{
    if (path.empty())
        mappedPorts().erase(number);
    else
        mappedPorts()[number] = path;
}

void SetSavedPortDevices(const std::map<int, std::string>& devices)
{
    savedPorts() = devices;
}

std::string PortEnvironmentName(int number)
{
    return "VR52LQ_COM" + std::to_string(number);
}

std::string PortSourceText(int number, PortSource source)
{
    switch (source) {
    case PortSource::Program:
        return "opção --device";
    case PortSource::Environment:
        return "ambiente (" + PortEnvironmentName(number) + ")";
    case PortSource::Saved:
        return "salvo";
    case PortSource::Default:
        break;
    }
    return "padrão";
}

} // namespace vr52lq
