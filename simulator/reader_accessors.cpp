// The test's view of the reader's state: every accessor takes the reader's
// lock, since the worker thread changes the same state while it serves.
#include <stdexcept>

#include "reader_impl.h"

namespace vr52sim {


uint8_t SimulatedReader::headAddress() const
{
    const auto lock = impl_->Lock();
    return impl_->state.headAddress();
}

// Takes no lock of its own: setParameter locks, and the mutex is not recursive.
void SimulatedReader::setHeadAddress(uint8_t address)
{
    setParameter(param::kHeadAddress, {address});
}

// Looks up with find, so asking for a number that is not stored gives an empty vector and creates
// no entry.
std::vector<uint8_t> SimulatedReader::parameter(uint8_t number) const
{
    const auto lock = impl_->Lock();
    const auto it = impl_->state.parameters.find(number);
    return it == impl_->state.parameters.end() ? std::vector<uint8_t>{} : it->second;
}

void SimulatedReader::setParameter(uint8_t number, std::vector<uint8_t> bytes)
{
    // Keeps the state's headAddress() and facility() working, since both read byte 0 of their
    // entry. A number of unknown width (0) is stored at any length; a two-byte head address throws
    // before the state is touched.
    const std::size_t width = ParameterWidth(number);
    if (width != 0 && bytes.size() != width)
        throw std::invalid_argument("reader parameter " + std::to_string(number) + " takes "
            + std::to_string(width) + " bytes");
    const auto lock = impl_->Lock();
    impl_->state.parameters[number] = std::move(bytes);
}

uint8_t SimulatedReader::supplyDelay() const
{
    const auto lock = impl_->Lock();
    return impl_->state.supplyDelay;
}

void SimulatedReader::setSupplyDelay(uint8_t units)
{
    const auto lock = impl_->Lock();
    impl_->state.supplyDelay = units;
}

// An empty optional takes the tag away. The length is not checked here.
void SimulatedReader::setTag(std::optional<std::string> tenCharacters)
{
    const auto lock = impl_->Lock();
    impl_->state.tag = std::move(tenCharacters);
}

// All three change under one lock, so the worker never serves a request with a mix of old and new
// inputs.
void SimulatedReader::setInputs(bool e1, bool e2, bool e3)
{
    const auto lock = impl_->Lock();
    impl_->state.e1 = e1;
    impl_->state.e2 = e2;
    impl_->state.e3 = e3;
}

bool SimulatedReader::relay() const
{
    const auto lock = impl_->Lock();
    return impl_->state.relay;
}

void SimulatedReader::setRelay(bool on)
{
    const auto lock = impl_->Lock();
    impl_->state.relay = on;
}

// The copy is made while the lock is still held, because the local lock is destroyed only after
// the return value exists.
std::vector<std::string> SimulatedReader::pulses() const
{
    const auto lock = impl_->Lock();
    return impl_->state.pulses;
}

int SimulatedReader::acknowledgements() const
{
    const auto lock = impl_->Lock();
    return impl_->state.acknowledgements;
}

int SimulatedReader::beeps() const
{
    const auto lock = impl_->Lock();
    return impl_->state.beeps;
}

std::vector<uint8_t> SimulatedReader::memory(uint16_t address, std::size_t size) const
{
    const auto lock = impl_->Lock();
    std::vector<uint8_t> bytes(size);
    // The cast wraps at 64 KiB, so each index stays inside the memory: four bytes from 0xFFFE come
    // from 0xFFFE, 0xFFFF, 0x0000 and 0x0001.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = impl_->state.memory[static_cast<uint16_t>(address + i)];
    return bytes;
}

// Wraps like memory(), so data longer than 64 KiB overwrites its own beginning.
void SimulatedReader::setMemory(uint16_t address, const std::vector<uint8_t>& bytes)
{
    const auto lock = impl_->Lock();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        impl_->state.memory[static_cast<uint16_t>(address + i)] = bytes[i];
}

ActiveTagState SimulatedReader::activeTag() const
{
    const auto lock = impl_->Lock();
    return impl_->state.activeTag;
}

void SimulatedReader::setActiveTag(const ActiveTagState& state)
{
    const auto lock = impl_->Lock();
    impl_->state.activeTag = state;
}

void SimulatedReader::StartMaster(int protocol, std::string tagText, int intervalMs, int count)
{
    StartMaster(protocol, {MasterTag{std::move(tagText), std::chrono::milliseconds(intervalMs), count}});
}

// The worker may be asleep with no timeout, or with one worked out before these tags existed, so
// it has to be woken. The lock is released first so that it does not wake only to wait for it.
void SimulatedReader::StartMaster(int protocol, std::vector<MasterTag> tags)
{
    {
        const auto lock = impl_->Lock();
        impl_->master.Start(protocol, std::move(tags), Impl::Clock::now());
    }
    impl_->Wake();
}

// Counts a frame when it is handed to the line, so it can run ahead of framesSent(), which waits
// for the last byte to be written.
int SimulatedReader::framesOf(const std::string& tagText) const
{
    const auto lock = impl_->Lock();
    return impl_->master.FramesOf(tagText);
}

// Needs no wake: at worst the worker wakes at the old time and finds no tag. A frame already
// queued still goes out.
void SimulatedReader::StopMaster()
{
    const auto lock = impl_->Lock();
    impl_->master.Stop();
}

int SimulatedReader::framesSent() const
{
    const auto lock = impl_->Lock();
    return impl_->framesSent;
}

// The wait releases the lock so that the worker can go on, and gives false on timeout. StartMaster
// does not reset the count, so `n` includes frames of earlier runs.
bool SimulatedReader::WaitForFramesSent(int n, std::chrono::milliseconds timeout) const
{
    auto lock = impl_->Lock();
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->framesSent >= n; });
}

// An idle line passes at once, so a call made before the worker has queued its reply does not wait
// for that reply.
bool SimulatedReader::WaitUntilSent(std::chrono::milliseconds timeout) const
{
    auto lock = impl_->Lock();
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->line.Idle(); });
}

// The bytes join the end of the queue as given, without passing through the fault plan.
void SimulatedReader::SendRaw(const std::vector<uint8_t>& bytes)
{
    {
        const auto lock = impl_->Lock();
        impl_->line.Send(Transmission{bytes}, Impl::Clock::now());
    }
    impl_->Wake();
}


} // namespace vr52sim
