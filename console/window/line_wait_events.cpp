/*
 * Gives the serial link a wait function that runs a nested Qt event loop until the descriptor is
 * ready or the time is up, for as long as the installing object lives.
 */
#include "line_wait_events.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include "serial_link_wait.h"

namespace console {
namespace {
void waitWithEventsRunning(int descriptor, bool forOutput, int timeoutMs)
{
    QEventLoop loop;
    QSocketNotifier ready(static_cast<qintptr>(descriptor),
                          forOutput ? QSocketNotifier::Write : QSocketNotifier::Read);
    QObject::connect(&ready, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    // Other slots can run in here while the caller is still in the middle of its exchange. The
    // return does not tell which of the two events ended the wait.
    loop.exec();
}
} // namespace

LineWaitKeepsWindowAlive::LineWaitKeepsWindowAlive()
{
    vr52lq::SetLineWait(waitWithEventsRunning);
}

LineWaitKeepsWindowAlive::~LineWaitKeepsWindowAlive()
{
    vr52lq::SetLineWait({});
}

} // namespace console
