#pragma once
#include <map>
#include <string>

// The devices of the COM numbers. Kept here for the run, in port_names.cpp:
// the program's own mappings (SetPortDevice; an empty path removes one) and
// the saved bindings in force (SetSavedPortDevices; an empty map clears
// them). ResetProtocolState leaves both as they are.
namespace vr52lq {

// Where the device of a COM number comes from, strongest first.
enum class PortSource {
    Program,     // SetPortDevice: the command-line tool's --device, the tests
    Environment, // VR52LQ_COMn
    Saved,       // the technician's saved binding (SetSavedPortDevices)
    Default,     // the platform's own device: /dev/ttyS<n-1>; \\.\COMn on Windows
};

struct PortDevice {
    std::string path;
    PortSource source = PortSource::Default;
};

// The device that COM `number` opens and where that choice comes from.
PortDevice DeviceForPort(int number);

// Turns a port name into a device path.
//  - "COMn": DeviceForPort(n).path.
//  - a name holding '/' or '\' is a path and is used as it stands.
std::string DevicePathForName(const std::string& name);

// Maps port number `number` to `path` for the rest of the run (the command-line
// tool's --device, the tests). An empty path removes the mapping.
void SetPortDevice(int number, const std::string& path);

// The saved bindings in force for this run, replacing any held before; a
// program loads them from the settings file at start (LoadSavedPortBindings).
void SetSavedPortDevices(const std::map<int, std::string>& devices);

// The environment variable that overrides COM `number`: "VR52LQ_COM3".
std::string PortEnvironmentName(int number);

// The source in the technician's words, for lists and the window:
// "ambiente (VR52LQ_COM3)", "salvo", "padrão", "opção --device".
std::string PortSourceText(int number, PortSource source);

} // namespace vr52lq
