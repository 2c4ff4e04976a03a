#pragma once
#include <map>
#include <string>

namespace vr52lq {

// The technician's COM-number bindings, saved per user in an INI file that the
// window's settings object (QSettings, IniFormat) reads and writes as well:
//
//   [portas]
//   COM1=/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K2J3B-if00-port0
//
// Other groups and keys in the file belong to the window and are kept as they are.

// $XDG_CONFIG_HOME/vr52lq/vr52lq.ini, else $HOME/.config/vr52lq/vr52lq.ini
// (%APPDATA%\vr52lq\vr52lq.ini on Windows): where QSettings(IniFormat,
// UserScope, "vr52lq", "vr52lq") keeps it.
std::string PortSettingsPath();

// The bindings in `file`, by COM number. An absent or unreadable file holds
// none, and a line that does not parse is skipped, as the settings object does.
std::map<int, std::string> ReadPortBindings(const std::string& file);

// Sets, or with an empty device removes, the binding of COM `number` in `file`,
// creating the file and its folder when needed. Every other line stays as it
// was, and the file is written whole or not at all. `device` must pass
// PortDeviceRefusal. Throws FileError.
void WritePortBinding(const std::string& file, int number, const std::string& device);

} // namespace vr52lq
