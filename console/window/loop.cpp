#include "loop.h"

#include <QPushButton>
#include <QTimer>

#include "serial_link.h"
#include "window_services.h"

namespace console {

Loop::Loop(WindowServices& window, LoopSettings settings) : window_(window), s_(std::move(settings))
{
    QObject::connect(s_.timer, &QTimer::timeout, s_.timer, [this] { WindowServices::RunGuarded([this] { Tick(); }); });
}

void Loop::Click()
{
    if (s_.button->text() == QString::fromUtf8(s_.startCaption))
        Start();
    else
        *s_.running = false;
}

void Loop::Start()
{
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
    TakePort();
    s_.button->setText(QString::fromUtf8(s_.stopCaption));
    *s_.running = true;
    s_.timer->start();
    if (s_.started)
        s_.started();
}

void Loop::Tick()
{
    s_.timer->stop();
    try {
        s_.tick();
    } catch (...) {
        *s_.running = false;
        End();
        throw;
    }
    if (*s_.running)
        s_.timer->start();
    else
        End();
}

void Loop::End()
{
    s_.button->setText(QString::fromUtf8(s_.startCaption));
    vr52lq::ClosePortIfOpen();
    ReleasePort();
    if (s_.ended)
        s_.ended();
}

void Loop::Abandon()
{
    s_.timer->stop();
    *s_.running = false;
    ReleasePort();
}

void Loop::TakePort()
{
    if (!holdsPort_) {
        holdsPort_ = true;
        window_.LoopTookPort();
    }
}

void Loop::ReleasePort()
{
    if (holdsPort_) {
        holdsPort_ = false;
        window_.LoopReleasedPort();
    }
}

} // namespace console
