/*
 * Relays bytes between an external reader's serial device and a pseudo-terminal, on one thread
 * that starts in the constructor and is joined in the destructor. Both descriptors are polled
 * together: reader bytes pass through a frame scanner that decides what goes on, while bytes for
 * the reader go on unchanged. A pipe in the same poll ends the thread. The gate and the counters
 * are atomics, so other threads can set or read them while the relay runs.
 */
#include "line_tap.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace {
constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEtx = 0x03;

// Reads errno when it throws, so call it straight after the failed call.
[[noreturn]] void Fail(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

void MakeRaw(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        Fail("tcgetattr");
    ::cfmakeraw(&tio);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        Fail("tcsetattr");
}

// A short write is continued from where it stopped and EINTR is retried; any other error drops the
// rest.
void WriteAll(int fd, const uint8_t* bytes, long count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, static_cast<size_t>(count));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return; // the other side went away; the counts say so
        }
        bytes += n;
        count -= n;
    }
}
} // namespace

LineTap::LineTap(const std::string& readerDevice, int frameLength) : frameLength_(frameLength)
{
    readerFd_ = ::open(readerDevice.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (readerFd_ < 0)
        Fail("open " + readerDevice);
    MakeRaw(readerFd_);
    masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (masterFd_ < 0 || ::grantpt(masterFd_) != 0 || ::unlockpt(masterFd_) != 0)
        Fail("posix_openpt");
    const char* name = ::ptsname(masterFd_);
    if (!name)
        Fail("ptsname");
    devicePath_ = name;
    heldSlaveFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (heldSlaveFd_ < 0)
        Fail("open " + devicePath_);
    MakeRaw(heldSlaveFd_); // no echo back to the reader before the window sets the line up
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0)
        Fail("pipe2");
    // Started last, because Run() uses the descriptors opened above without checking them.
    relay_ = std::thread([this] { Run(); });
}

LineTap::~LineTap()
{
    // The poll in Run() has no timeout, so this byte is what wakes it. Join before closing, or the
    // thread could still be using the descriptors.
    const char stop = 's';
    (void)!::write(stopPipe_[1], &stop, 1);
    relay_.join();
    for (int fd : {readerFd_, masterFd_, heldSlaveFd_, stopPipe_[0], stopPipe_[1]})
        if (fd >= 0)
            ::close(fd);
}

double LineTap::CpuSeconds() const
{
    clockid_t clock{};
    timespec used{};
    if (::pthread_getcpuclockid(const_cast<std::thread&>(relay_).native_handle(), &clock) != 0 ||
        ::clock_gettime(clock, &used) != 0)
        return 0;
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

void LineTap::Run()
{
    uint8_t buffer[4096];
    for (;;) {
        pollfd fds[3] = {{readerFd_, POLLIN, 0}, {masterFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[2].revents)
            return;
        // Hang-up and error also lead to the read, whose result of 0 or less ends the relay.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(readerFd_, buffer, sizeof buffer);
            if (n <= 0)
                return; // the reader is gone
            FromReader(buffer, n);
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
            if (n > 0)
                ToReader(buffer, n);
        }
    }
}

// Bytes go on in the chunks they came in, so the window sees the reader's
// own pace; only whole frames are let through or held back.
void LineTap::FromReader(const uint8_t* bytes, long count)
{
    // First byte not yet passed on or dropped.
    long start = 0;
    const auto flush = [&](long end) {
        if (forwardCurrent_ && end > start)
            WriteAll(masterFd_, bytes + start, end - start);
        start = end;
    };
    for (long i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        // The gate is looked at only between frames, so a change in mid-frame waits for the next
        // one. flush(i) comes first to settle earlier bytes under the old decision.
        if (position_ == 0) {
            flush(i);
            forwardCurrent_ = gateOpen_;
            insideForwarded_ = forwardCurrent_;
            if (b != kStx)
                continue; // noise between frames: relayed as the gate stands, not counted
        }
        lastByte_ = b;
        // position_ lasts across calls: a 10-byte frame read as 4 and 6 bytes is completed by the
        // second call at i = 5.
        if (++position_ == frameLength_) {
            position_ = 0;
            ++framesFromReader_;
            if (lastByte_ != kEtx)
                ++misshapen_;
            flush(i + 1);
            if (forwardCurrent_)
                ++framesForwarded_;
            insideForwarded_ = false;
        }
    }
    flush(count);
}

void LineTap::ToReader(const uint8_t* bytes, long count)
{
    bytesToReader_ += static_cast<uint64_t>(count);
    WriteAll(readerFd_, bytes, count);
}
