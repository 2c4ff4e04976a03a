#include "link_wait_events.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

#include "link/serial_link_wait.h"

namespace console {
namespace {
#ifdef Q_OS_WIN
// A Windows port is no descriptor the event loop can watch: the loop runs for
// a short while at a time and the link asks the port in between.
constexpr int kWindowsSliceMs = 15;
#endif

void waitWithEventsRunning([[maybe_unused]] int descriptor, [[maybe_unused]] bool forOutput, int timeoutMs)
{
    QEventLoop loop;
#ifdef Q_OS_WIN
    timeoutMs = std::min(timeoutMs, kWindowsSliceMs);
#else
    QSocketNotifier ready(static_cast<qintptr>(descriptor),
                          forOutput ? QSocketNotifier::Write : QSocketNotifier::Read);
    QObject::connect(&ready, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
#endif
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    loop.exec();
}
} // namespace

LinkWaitKeepsWindowAlive::LinkWaitKeepsWindowAlive()
{
    vr52lq::SetLinkWait(waitWithEventsRunning);
}

LinkWaitKeepsWindowAlive::~LinkWaitKeepsWindowAlive()
{
    vr52lq::SetLinkWait({});
}

} // namespace console
