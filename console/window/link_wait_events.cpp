#include "link_wait_events.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <optional>

#include "link/serial_link_wait.h"

namespace console {
namespace {
// A handle that is no descriptor (a Windows port) cannot be watched by the
// event loop: the loop runs for a short while at a time and the link asks
// the port in between.
constexpr int kUnwatchedSliceMs = 15;

void waitWithEventsRunning(int descriptor, bool forOutput, int timeoutMs)
{
    QEventLoop loop;
    std::optional<QSocketNotifier> ready;
    if (vr52lq::platform::kHandleIsDescriptor) {
        ready.emplace(static_cast<qintptr>(descriptor), forOutput ? QSocketNotifier::Write : QSocketNotifier::Read);
        QObject::connect(&*ready, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    } else {
        timeoutMs = std::min(timeoutMs, kUnwatchedSliceMs);
    }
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
