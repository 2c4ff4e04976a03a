#pragma once
#include <QObject>

#include <cstdint>
#include <memory>

#include "link/port_state.h"

class QLabel;
class QSocketNotifier;
class QStatusBar;
class QTimer;
namespace vr52lq::platform {
class DeviceWatch;
}

// The line at the foot of the window that keeps the connection in sight: the
// chosen COM number, the device it opens (and where a by-id link leads now),
// and whether it is there, open, held by another program or refused. It is
// refreshed on what changes it: a device name that comes or goes (inotify on
// Linux; on Windows the COM names are asked again at most every 500 ms), each
// open and close of the port, and a new choice of port or device (the form
// calls RefreshSoon).
class PortStateBar : public QObject {
public:
    PortStateBar(QStatusBar* bar, const int32_t& portNumber);
    ~PortStateBar() override;
    PortStateBar(const PortStateBar&) = delete;
    PortStateBar& operator=(const PortStateBar&) = delete;

    // lbESTADO: "COM 1 (/dev/serial/by-id/...-port0 -> /dev/ttyUSB0): conectado".
    QLabel* Label() const { return label_; }

    // Once the window's events run; several asks make one refresh.
    void RefreshSoon();
    void Refresh();

private:
    void DevicesChanged();

    const int32_t& portNumber_;
    QLabel* label_ = nullptr;
    vr52lq::PortStateView view_;
    std::unique_ptr<vr52lq::platform::DeviceWatch> watch_;
    QSocketNotifier* watchReady_ = nullptr;
    QTimer* recheck_ = nullptr;
    bool refreshAsked_ = false;
};
