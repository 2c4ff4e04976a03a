// The worker thread: reads what the host writes, answers it, and sends the
// master-mode frames and every queued byte at its due time.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "command_set.h"
#include "reader_impl.h"
#include "reply_faults.h"

namespace vr52sim {
namespace {

constexpr std::chrono::seconds kLateTail{6};
constexpr std::array<uint8_t, 3> kNoise{0x41, 0x7E, 0xFF};

bool IsConfirmation(uint8_t command)
{
    return command == 'I' || command == 'C' || command == 'H';
}

// A time already past gives zero, because ppoll rejects a negative timeout and Run would then end
// the thread. 1.5 s left becomes 1 s and 500,000,000 ns.
timespec Until(std::chrono::steady_clock::time_point when, std::chrono::steady_clock::time_point now)
{
    const auto left = std::max(when - now, std::chrono::steady_clock::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

template <typename T>
void Earliest(std::optional<T>& soonest, const std::optional<T>& candidate)
{
    if (candidate && (!soonest || *candidate < *soonest))
        soonest = candidate;
}

} // namespace

// Takes no lock, so a caller may already hold the mutex, as Replay does.
void SimulatedReader::Impl::Wake() const
{
    const uint64_t one = 1;
    const ssize_t n = ::write(wakeFd, &one, sizeof one);
    (void)n; // the counter only overflows when the worker is already awake
}

bool SimulatedReader::Impl::Addressed(uint8_t address) const
{
    return address == state.headAddress() || address == wire::kGenericAddress;
}

// Reads shared state, so the caller must hold the mutex. Empty means nothing is timed and the
// worker may sleep until a descriptor wakes it.
std::optional<SimulatedReader::Impl::Clock::time_point> SimulatedReader::Impl::NextWake() const
{
    std::optional<Clock::time_point> soonest = line.NextDue();
    Earliest(soonest, assembler.StaleAt());
    // A master frame that is due while the line is busy cannot go out yet; counting it would give
    // a zero timeout again and again and keep the worker spinning.
    if (line.Idle())
        Earliest(soonest, master.NextDue());
    return soonest;
}

// Each round works out the next deadline under the lock, sleeps without it so that other threads
// can use the reader, then takes it again to serve. Since `stopping` may change during the sleep,
// it is checked on both sides.
void SimulatedReader::Impl::Run()
{
    for (;;) {
        std::optional<Clock::time_point> wake;
        // A negative descriptor is passed over by poll: no replay waiting.
        std::array<pollfd, 3> fds{{{pty.master(), POLLIN, 0}, {wakeFd, POLLIN, 0}, {-1, POLLIN, 0}}};
        {
            std::lock_guard lock(mutex);
            if (stopping)
                return;
            wake = NextWake();
            fds[2].fd = openWatch;
        }
        timespec timeout{};
        if (wake)
            timeout = Until(*wake, Clock::now());
        if (::ppoll(fds.data(), fds.size(), wake ? &timeout : nullptr, nullptr) < 0 && errno != EINTR)
            return;
        // The counter has to be read, or the descriptor would stay readable and every later poll
        // would return at once.
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            const ssize_t n = ::read(wakeFd, &count, sizeof count);
            (void)n;
        }
        std::lock_guard lock(mutex);
        if (stopping)
            return;
        if (fds[2].fd >= 0 && (fds[2].revents & POLLIN))
            OnPortOpened(Clock::now());
        Serve((fds[0].revents & POLLIN) != 0);
    }
}

// Input comes first, so that a reply queued for it occupies the line before a master frame is
// considered. The clock is read again for writing, to include bytes that fell due meanwhile. Runs
// with the mutex held.
void SimulatedReader::Impl::Serve(bool readable)
{
    const Clock::time_point now = Clock::now();
    if (readable)
        ServeInput(now);
    assembler.DropIfStale(now);
    SendMasterFrames(now);
    const int frames = line.WriteDue(pty.master(), Clock::now());
    framesSent += frames;
    if (frames > 0 || line.Idle())
        changed.notify_all();
}

// Reads until nothing is left, which relies on the master descriptor being non-blocking: a read
// that waited here would hold the mutex and stop everything.
void SimulatedReader::Impl::ServeInput(Clock::time_point now)
{
    std::array<uint8_t, 512> buffer{};
    for (;;) {
        const ssize_t n = ::read(pty.master(), buffer.data(), buffer.size());
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i)
            OnByte(buffer[static_cast<std::size_t>(i)], now);
    }
}

// The assembler gets the time of reading, while replies are timed from `arrived`, which a paced
// line can put later. Received is called even for bytes that complete nothing, since each one
// takes its share of line time.
void SimulatedReader::Impl::OnByte(uint8_t byte, Clock::time_point now)
{
    received.push_back(byte);
    const Clock::time_point arrived = line.Received(now);
    auto event = assembler.Feed(byte, now);
    if (!event)
        return;
    if (event->kind == RequestAssembler::Event::Kind::LoneByte)
        OnLoneByte(event->byte, arrived);
    else
        OnFrame(std::move(event->frame), arrived);
}

void SimulatedReader::Impl::OnLoneByte(uint8_t byte, Clock::time_point arrived)
{
    if (AnswerFromTrace({byte}, arrived))
        return;
    // A lone byte naming this head (or every head) is the address handshake.
    if (!Addressed(byte))
        return;
    // Taken only after the address check, so a byte for another head does not use up an injected
    // fault.
    const Fault fault = faults.Take(kHandshakeFaults);
    if (fault == Fault::NoHandshakeEcho)
        return;
    // The right echo is the complement: 0x05 gives 0xFA. The wrong one differs in the lowest bit,
    // 0xFB.
    const uint8_t echo = static_cast<uint8_t>(byte ^ (fault == Fault::WrongHandshakeEcho ? 0xFE : 0xFF));
    line.Send(Transmission{{echo}}, arrived);
}

// The frame is parsed before being moved into the log. It is logged even when it is malformed or
// meant for another head, and the trace is consulted before either check.
void SimulatedReader::Impl::OnFrame(wire::Bytes frame, Clock::time_point arrived)
{
    const auto request = wire::ParseRequest(frame);
    requests.push_back(std::move(frame));
    changed.notify_all();
    if (AnswerFromTrace(requests.back(), arrived))
        return;
    if (request && Addressed(request->address))
        Answer(*request, arrived);
}

void SimulatedReader::Impl::Answer(const wire::Request& request, Clock::time_point arrived)
{
    if (IsConfirmation(request.command))
        master.Confirmed(arrived);
    const RequestKind kind = Classify(request);
    Fault refusal = Fault::None;
    // The test that refusedSetting holds a value matters, because two empty optionals compare
    // equal. A refusal made here leaves any injected NotOk waiting for a later write.
    if (kind == RequestKind::Write && refusedSetting && WrittenSetting(request) == refusedSetting)
        refusal = Fault::NotOk;
    else if (kind == RequestKind::Write)
        refusal = faults.Take(std::array{Fault::NotOk});
    else if (kind == RequestKind::BlockWrite)
        refusal = faults.Take(std::array{Fault::NotOk, Fault::BlockNotAcknowledged});
    const bool loseFifth = kind == RequestKind::BlockRead
        && faults.Take(std::array{Fault::ReplyFrameMissing}) == Fault::ReplyFrameMissing;

    // A refused write never reaches Execute, so the reader's state stays as it was.
    std::vector<wire::Bytes> replies = refusal == Fault::None ? Execute(state, request)
                                                              : std::vector<wire::Bytes>{Refusal()};
    // Index 4 is the fifth frame: eight replies become seven, and a shorter answer is left whole.
    if (loseFifth && replies.size() > 4)
        replies.erase(replies.begin() + 4);
    // Leaving before the next Take keeps a reply fault waiting for a request that does get an
    // answer.
    if (replies.empty())
        return;
    // Taken once per request, so a single injected fault shapes every frame of a multi-frame
    // answer.
    const Fault fault = faults.Take(kReplyFaults);
    for (wire::Bytes& data : replies) {
        if (auto reply = ShapeReply(request.address, std::move(data), fault))
            line.Send(*reply, arrived);
    }
}

// Queues at most one frame per call; the next has to wait until this one has left the line.
void SimulatedReader::Impl::SendMasterFrames(Clock::time_point now)
{
    // A frame waits for the line to be free, as the reader's own UART would.
    if (!line.Idle())
        return;
    auto frame = master.TakeFrame(state.facility(), now);
    if (!frame)
        return;
    const Fault fault = faults.Take(kMasterFrameFaults);
    // Sent as a transmission of its own, without the masterFrame mark, so the noise is not counted
    // as a frame.
    if (fault == Fault::NoiseBeforeFrame)
        line.Send(Transmission{wire::Bytes(kNoise.begin(), kNoise.end())}, now);
    Transmission transmission{std::move(*frame)};
    transmission.masterFrame = true;
    if (fault == Fault::LateTail) {
        // A 23-byte frame is split at 11. The held bytes keep the line busy, so no other master
        // frame slips in before the tail.
        transmission.holdAt = transmission.bytes.size() / 2;
        transmission.hold = kLateTail;
    }
    line.Send(transmission, now);
}

} // namespace vr52sim
