#include "work_aside.h"

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <thread>

#include "window_services.h"

namespace console {

bool RunAside(WindowServices& window, const std::function<void()>& work)
{
    static bool underWay = false;
    if (underWay)
        return false;
    underWay = true;
    std::exception_ptr failure;
    {
        const PortWork portWork(window);
        const BusyCursor cursor(window, Qt::BusyCursor);
        QEventLoop loop;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            // Posted: it ends the loop once the loop runs, even if the work
            // was done before it started.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
    }
    underWay = false;
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

} // namespace console
