#pragma once
#include <QString>

namespace console {

// Where the window keeps what it remembers for the user between runs (the
// monitor's place, the session log's choice): janela.ini beside the port
// bindings (~/.config/vr52lq/, %APPDATA%\vr52lq\ on Windows). Only the window
// reads and writes it.
QString WindowSettingsFile();

} // namespace console
