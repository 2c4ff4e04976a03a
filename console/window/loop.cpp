#include "loop.h"

#include <QPushButton>
#include <QTimer>

#include "link/serial_link.h"
#include "window_services.h"

namespace console {

namespace {
// A device that is back is found within a second, at the cost of one open
// attempt (a file that is not there) twice a second.
constexpr int kReopenIntervalMs = 500;
constexpr const char* kWaiting = "Dispositivo desconectado: aguardando que volte...";
constexpr const char* kBack = "Dispositivo de volta.";
} // namespace

Loop::Loop(WindowServices& window, LoopSettings settings)
    : window_(window), s_(std::move(settings)), intervalMs_(s_.timer->interval())
{
    // The lambda holds `this`, so the loop must stay alive for as long as the timer can fire.
    QObject::connect(s_.timer, &QTimer::timeout, s_.timer, [this] { WindowServices::RunGuarded([this] { Tick(); }); });
}

void Loop::Click()
{
    if (s_.button->text() == QString::fromUtf8(s_.startCaption)) {
        Start();
        return;
    }
    *s_.running = false;
    // Between two attempts to reopen there is no tick under way to end it.
    if (reopening_) {
        s_.timer->stop();
        End();
    }
}

void Loop::Start()
{
    const PortWork work(window_);
    if (s_.prepare)
        s_.prepare();
    if (!window_.OpenPort()) {
        window_.ShowMessage(s_.openFailureText);
        if (s_.unprepare)
            s_.unprepare();
        return;
    }
    if (s_.firstExchange && !s_.firstExchange()) {
        vr52lq::ClosePortIfOpen();
        return;
    }
    // Taken only once the port is open and the first exchange has passed, so a failed start has
    // nothing to release.
    TakePort();
    s_.button->setText(QString::fromUtf8(s_.stopCaption));
    *s_.running = true;
    s_.timer->start();
    if (s_.started)
        s_.started();
}

void Loop::Tick()
{
    // Stopped first so that a slow exchange which lets events run cannot be entered again by its
    // own timer.
    s_.timer->stop();
    const PortWork work(window_);
    if (reopening_) {
        TryReopen();
        return;
    }
    try {
        s_.tick();
    } catch (...) {
        *s_.running = false;
        End();
        throw;
    }
    if (vr52lq::PortHungUp())
        DeviceGone();
    else if (*s_.running)
        s_.timer->start();
    else
        End();
}

// Every later exchange on a vanished device would fail at once: the loop
// says so once, lets the port go and waits for the device, still holding
// the port against the other controls.
void Loop::DeviceGone()
{
    if (s_.log)
        WindowServices::AddLine(s_.log, vr52lq::LastPortError());
    vr52lq::ClosePortIfOpen();
    if (!*s_.running) {
        End();
        return;
    }
    SetWaiting(true);
    if (s_.log)
        WindowServices::AddLine(s_.log, kWaiting);
    s_.timer->start(kReopenIntervalMs);
}

void Loop::TryReopen()
{
    if (!*s_.running) {
        End();
        return;
    }
    if (!window_.OpenPort()) {
        s_.timer->start(kReopenIntervalMs);
        return;
    }
    SetWaiting(false);
    if (s_.log)
        WindowServices::AddLine(s_.log, kBack);
    s_.timer->start(intervalMs_);
}

void Loop::SetWaiting(bool waiting)
{
    reopening_ = waiting;
    s_.button->setToolTip(waiting ? QString::fromUtf8(kWaiting) : QString());
}

void Loop::End()
{
    SetWaiting(false);
    s_.timer->setInterval(intervalMs_);
    s_.button->setText(QString::fromUtf8(s_.startCaption));
    vr52lq::ClosePortIfOpen();
    ReleasePort();
    if (s_.ended)
        s_.ended();
}

void Loop::Abandon()
{
    s_.timer->stop();
    s_.timer->setInterval(intervalMs_);
    SetWaiting(false);
    *s_.running = false;
    ReleasePort();
}

void Loop::TakePort()
{
    // The flag pairs the notices: the window hears of one release for each take, even if End and
    // Abandon both run.
    if (!holdsPort_) {
        holdsPort_ = true;
        window_.LoopTookPort(s_.button);
    }
}

void Loop::ReleasePort()
{
    if (holdsPort_) {
        holdsPort_ = false;
        window_.LoopReleasedPort(s_.button);
    }
}

} // namespace console
