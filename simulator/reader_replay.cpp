// Playing a recorded trace back: the reader answers what the trace holds as
// it was answered there.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "reader_impl.h"

namespace vr52sim {

void SimulatedReader::Replay(ReplayScript script, ReplayOptions options)
{
    std::lock_guard lock(impl_->mutex);
    Impl& impl = *impl_;
    impl.replay = std::make_unique<Impl::Replaying>(std::move(script), options);
    if (impl.replay->script.unasked.empty() || impl.openWatch >= 0)
        return;
    // The frames a reader sent by itself are timed from the terminal's
    // opening of the port: the kernel says when someone opens the device.
    impl.openWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (impl.openWatch < 0 || ::inotify_add_watch(impl.openWatch, impl.pty.path().c_str(), IN_OPEN) < 0)
        throw std::system_error(errno, std::generic_category(), "não foi possível vigiar " + impl.pty.path());
    impl.Wake();
}

void SimulatedReader::Impl::OnPortOpened(Clock::time_point now)
{
    ::close(openWatch);
    openWatch = -1;
    if (replay)
        SendRecorded(replay->script.unasked, now, true);
}

bool SimulatedReader::Impl::AnswerFromTrace(const wire::Bytes& request, Clock::time_point arrived)
{
    if (!replay)
        return false;
    const RecordedExchange* exchange = replay->cursor.Match(request);
    if (!exchange)
        return replay->options.strict;
    SendRecorded(exchange->reply, arrived, !replay->options.fast);
    return true;
}

void SimulatedReader::Impl::SendRecorded(const std::vector<RecordedPart>& parts, Clock::time_point earliest,
                                         bool keepPauses)
{
    for (const RecordedPart& part : parts) {
        Transmission transmission{part.bytes};
        if (keepPauses)
            transmission.hold = part.pause;
        line.Send(transmission, earliest);
    }
}

} // namespace vr52sim
