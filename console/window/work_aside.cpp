#include "work_aside.h"

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <thread>

#include "window_services.h"

namespace console {
namespace {
bool workAside = false;

class WorkAside {
public:
    explicit WorkAside(WindowServices& window) : window_(window), work_(window)
    {
        workAside = true;
        cursorWasShown_ = window_.BusyCursorShown();
        window_.SetBusyCursor(true, Qt::BusyCursor);
    }
    ~WorkAside()
    {
        if (!cursorWasShown_)
            window_.SetBusyCursor(false);
        workAside = false;
    }
    WorkAside(const WorkAside&) = delete;
    WorkAside& operator=(const WorkAside&) = delete;

private:
    WindowServices& window_;
    PortWork work_;
    bool cursorWasShown_ = false;
};
} // namespace

bool RunAside(WindowServices& window, const std::function<void()>& work)
{
    if (workAside)
        return false;
    const WorkAside aside(window);
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Posted: it ends the loop once the loop runs, even if the work was
        // done before it started.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

} // namespace console
