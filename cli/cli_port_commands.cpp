// Which device each COM number opens: the list, and the bindings saved for
// the technician that the window and --port N share.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli_command.h"
#include "cli_help.h"
#include "files/file_error.h"
#include "formats/port_settings_file.h"
#include "link/port_bindings.h"
#include "link/serial_devices.h"

namespace vr52lq::cli {
namespace {
using Args = std::vector<std::string>;

std::string bindingLine(const PortBinding& binding)
{
    std::string line = "COM " + std::to_string(binding.number) + ": " + binding.device.path + " ("
                       + PortSourceText(binding.number, binding.device.source);
    // The bracket opened above is closed here, so that "ausente" lands inside it after the source
    // of the device.
    return line + (binding.present ? ")" : ", ausente)");
}

// Prints the ports first, then the devices found in the system, then where the bindings are saved.
// The two lists are independent: a device can be present without being bound to any port.
int listPorts(const Args& args)
{
    if (!args.empty())
        return UsageError("list-ports não tem argumentos");
    for (const auto& binding : PortBindings())
        PrintLine(bindingLine(binding));
    const std::vector<SerialDevice> devices = FindSerialDevices(SerialDeviceFolder());
    PrintLine(devices.empty() ? "Nenhum dispositivo serial encontrado." : "Dispositivos encontrados:");
    // The arrow and the target appear only for a device that has one recorded.
    for (const auto& device : devices)
        PrintLine("  " + device.path + (device.target.empty() ? "" : " -> " + device.target));
    PrintLine("Ligações salvas em " + PortSettingsPath());
    return kOk;
}

// The COM number of bind-port and unbind-port; 0 after a usage error was printed.
int portArgument(const std::string& name, const std::string& text)
{
    const int32_t number = NumberArgument(name, text);
    if (number < 1 || number > kPortCount) {
        UsageError(name + ": a porta deve ser de 1 a " + std::to_string(kPortCount) + ", não " + text);
        return 0;
    }
    return number;
}

// The binding is saved whatever the warnings say: the adapter may be plugged in later.
void warnAboutBinding(int number, const std::string& device)
{
    // With an error code, exists does not throw; a path that cannot be checked counts as absent
    // and only leads to the warning.
    std::error_code error;
    if (!device.empty() && !std::filesystem::exists(device, error))
        PrintError("Aviso: " + device + " não existe agora; a ligação vale quando ele aparecer.");
    const std::string variable = PortEnvironmentName(number);
    // The warning needs the variable to be set and not empty. Removing a binding passes an empty
    // device, so it gives neither warning.
    if (const char* env = std::getenv(variable.c_str()); env && *env && !device.empty())
        PrintError("Aviso: " + variable + "=" + env + " está definida e vale no lugar da ligação salva.");
}

// Shared by bind-port and unbind-port. The warnings come after the save, so a binding that could
// not be saved prints only the reason and exits with 1.
int savePort(int number, const std::string& device)
{
    try {
        SavePortBinding(number, device);
    } catch (const FileError& e) {
        PrintError(e.what());
        return kFailed;
    }
    warnAboutBinding(number, device);
    return kOk;
}

int bindPort(const Args& args)
{
    if (args.size() != 2)
        return UsageError("bind-port precisa de N e DISPOSITIVO");
    const int number = portArgument("bind-port", args[0]);
    if (number == 0)
        return kUsage;
    // An empty refusal means the device is accepted; otherwise its text becomes the usage error
    // and nothing is saved.
    if (const std::string refusal = PortDeviceRefusal(args[1]); !refusal.empty())
        return UsageError("bind-port: " + refusal);
    return savePort(number, args[1]);
}

int unbindPort(const Args& args)
{
    if (args.size() != 1)
        return UsageError("unbind-port precisa de N");
    const int number = portArgument("unbind-port", args[0]);
    // The empty device stands for no binding, which is how the saved one is undone.
    return number == 0 ? kUsage : savePort(number, "");
}
} // namespace

std::vector<Command> PortCommands()
{
    // The false in each entry keeps the port closed: these commands only read or change settings,
    // and must work when the device is absent.
    return {
        {"list-ports", "", listPorts, false},
        {"bind-port", "N DISPOSITIVO", bindPort, false},
        {"unbind-port", "N", unbindPort, false},
    };
}

} // namespace vr52lq::cli
