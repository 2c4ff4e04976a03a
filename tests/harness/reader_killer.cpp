/*
 * Destroys the simulated reader on a second thread once the given wait returns, and notes the
 * time. Asking for that time joins the thread first, so killedAt_ is not read while it may still
 * be written.
 */
#include "reader_killer.h"

ReaderKiller::ReaderKiller(std::unique_ptr<vr52sim::SimulatedReader>& sim,
                           std::function<void(vr52sim::SimulatedReader&)> ready)
    : thread_([this, &sim, ready = std::move(ready)] {
          ready(*sim);
          sim.reset();
          // Taken after the reset, so the reader's own shutdown does not count as waiting time.
          killedAt_ = Clock::now();
      })
{
}

ReaderKiller::~ReaderKiller()
{
    if (thread_.joinable())
        thread_.join();
}

ReaderKiller::Clock::time_point ReaderKiller::KilledAt()
{
    if (thread_.joinable())
        thread_.join();
    return killedAt_;
}

long ReaderKiller::MsSinceKill()
{
    const auto at = KilledAt();
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - at).count());
}

std::function<void(vr52sim::SimulatedReader&)> ReaderKiller::AfterRequests(std::size_t n)
{
    return [n](vr52sim::SimulatedReader& reader) { reader.WaitForRequests(n, std::chrono::seconds(60)); };
}
