#pragma once
#include <functional>
#include <vector>

class QPushButton;
class QWidget;

namespace console {
class WindowServices;
}

// The station's window beside the form, hidden until `opener` (btEstacao on
// the "Configurações" tab) shows it. Where this build keeps no production
// record there is no station: the opener is disabled and says why.
struct StationAttachment {
    QWidget* window = nullptr;
    std::vector<QWidget*> portControls; // for WindowServices::SetPortControls
    std::function<void()> stop = [] {};    // the terminal is closing during a run: stop before the next step
    std::function<void()> abandon = [] {}; // the terminal closes with no run under way
};

StationAttachment AttachStation(QWidget* form, QPushButton* opener, console::WindowServices& window);
