/*
 * Sets up and tears down the simulated reader, and carries its settings and logs between callers
 * and the worker thread. The worker starts in the constructor of Impl and ends in its destructor.
 * Methods here that touch state shared with it hold the one mutex while they do, and the logs are
 * returned as copies.
 */
#include "simulated_reader.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

#include "reader_impl.h"

namespace vr52sim {

SimulatedReader::Impl::Impl(const Options& options)
    : pty(options.linkPath)
{
    wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0)
        throw std::system_error(errno, std::generic_category(), "não foi possível criar o evento do leitor (eventfd)");
    state.parameters[param::kHeadAddress] = {options.headAddress};
    line.SetPace(options.paced, options.baud);
    // Started last, so that Run finds the descriptor, head address and pace already set.
    worker = std::thread(&Impl::Run, this);
}

SimulatedReader::Impl::~Impl()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    // Wakes the worker so that it can notice stopping. The descriptors are closed only after the
    // join, when it can no longer use them.
    Wake();
    worker.join();
    ::close(wakeFd);
    if (openWatch >= 0)
        ::close(openWatch);
}

SimulatedReader::SimulatedReader(Options options)
    : impl_(std::make_unique<Impl>(options))
{
}

SimulatedReader::~SimulatedReader() = default;

const std::string& SimulatedReader::DevicePath() const
{
    return impl_->pty.path();
}

void SimulatedReader::SetPaced(bool paced, int baud)
{
    std::lock_guard lock(impl_->mutex);
    impl_->line.SetPace(paced, baud);
}

void SimulatedReader::InjectNext(Fault fault)
{
    std::lock_guard lock(impl_->mutex);
    impl_->faults.Inject(fault);
}

void SimulatedReader::SetFault(Fault fault)
{
    std::lock_guard lock(impl_->mutex);
    impl_->faults.SetStanding(fault);
}

void SimulatedReader::RefuseSettingWrite(std::optional<int> setting)
{
    std::lock_guard lock(impl_->mutex);
    impl_->refusedSetting = setting;
}

std::vector<uint8_t> SimulatedReader::ReceivedBytes() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::vector<std::vector<uint8_t>> SimulatedReader::Requests() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

bool SimulatedReader::WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(impl_->mutex);
    // Requests already logged count, so this may return at once; ClearLog starts the count again
    // from zero.
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->requests.size() >= n; });
}

void SimulatedReader::ClearLog()
{
    std::lock_guard lock(impl_->mutex);
    impl_->received.clear();
    impl_->requests.clear();
}

} // namespace vr52sim
