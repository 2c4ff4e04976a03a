// POSIX backend of the serial link: the only file that speaks termios, ioctl
// and flock. A Windows backend implements serial_platform.h beside it.
#include "os/serial_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <map>
#include <string>

#include "os/line_speeds.h"

namespace vr52lq::platform {
namespace {

// Settings found at open, put back at close, per open descriptor.
std::map<Handle, termios>& savedSettings()
{
    static std::map<Handle, termios> saved;
    return saved;
}

speed_t speedFor(int32_t baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

OpenFault openFault(int error)
{
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV: return OpenFault::Missing;
    case EACCES:
    case EPERM: return OpenFault::Denied;
    case EBUSY: return OpenFault::Busy;
    default: return OpenFault::Other;
    }
}

std::string openFailureText(const std::string& path, int error)
{
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return "O dispositivo " + path + " não existe (porta serial não encontrada).";
    case EACCES:
    case EPERM:
        return "Sem permissão para abrir " + path +
               ". Inclua o usuário no grupo dono do dispositivo (normalmente dialout: "
               "sudo usermod -aG dialout $USER) e entre de novo na sessão.";
    case EBUSY:
        return "O dispositivo " + path + " está em uso por outro programa.";
    default:
        return "Não foi possível abrir " + path + ": " + std::strerror(error) + ".";
    }
}

// Raw 8N1, no flow control of any kind, reads that never block in the driver
// (the link does its own timing with poll).
void configureLine(Handle fd, int32_t baud)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return; // tolerated: the connection still counts as open
    savedSettings()[fd] = tio;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = speedFor(baud);
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    ::tcsetattr(fd, TCSANOW, &tio);

    // DTR and RTS inactive for the whole connection; pseudo-terminals refuse this.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);
}

// poll() may end a timeout late by a thousandth of it: half a millisecond on
// each 500 ms rest of a list download. A long wait leaves out its last
// stretch, which the caller, waiting again for what its deadline leaves,
// waits on its own: late by microseconds then.
constexpr int kLastStretchMs = 20;

Wait waitFor(Handle fd, short events, int timeoutMs)
{
    pollfd pfd{fd, events, 0};
    const int wait = timeoutMs > 2 * kLastStretchMs ? timeoutMs - kLastStretchMs : std::max(timeoutMs, 0);
    const int n = ::poll(&pfd, 1, wait);
    // A signal ends the wait early; the caller recomputes the time left from
    // its own deadline, so the limit is never stretched.
    if (n == 0 || (n < 0 && errno == EINTR))
        return Wait::Timeout;
    if (n < 0)
        return Wait::Hangup;
    if (pfd.revents & events)
        return Wait::Ready;
    return Wait::Hangup; // POLLHUP, POLLERR or POLLNVAL without data
}

} // namespace

std::string DefaultDevicePath(int portNumber)
{
    return "/dev/ttyS" + std::to_string(portNumber - 1);
}

Handle OpenDevice(const std::string& path, int32_t baud, std::string& error, OpenFault& fault)
{
    fault = OpenFault::Other;
    if (!IsSupportedSpeed(baud)) {
        error = UnsupportedSpeedText(baud, path);
        return kInvalidHandle;
    }
    const Handle fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int failure = errno;
        error = openFailureText(path, failure);
        fault = openFault(failure);
        return kInvalidHandle;
    }
    // TIOCEXCL keeps other users out; root ignores it, so an advisory lock
    // keeps out a second copy of this program (or any flock-aware tool).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = openFailureText(path, EBUSY);
        fault = OpenFault::Busy;
        ::close(fd);
        return kInvalidHandle;
    }
    if (!::isatty(fd)) {
        error = path + " não é uma porta serial.";
        ::close(fd);
        return kInvalidHandle;
    }
    ::ioctl(fd, TIOCEXCL);
    configureLine(fd, baud);
    // A connection starts with empty queues: nothing the device sent while
    // nobody held the port is taken for part of this conversation.
    ::tcflush(fd, TCIOFLUSH);
    fault = OpenFault::None;
    return fd;
}

void CloseDevice(Handle fd)
{
    if (fd < 0)
        return;
    if (auto it = savedSettings().find(fd); it != savedSettings().end()) {
        ::tcsetattr(fd, TCSANOW, &it->second);
        savedSettings().erase(it);
    }
    // The exclusive flag outlives this descriptor while anyone else holds the
    // device open, and would lock out the next non-root open.
    ::ioctl(fd, TIOCNXCL);
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

Wait WaitReadable(Handle fd, int timeoutMs)
{
    return waitFor(fd, POLLIN, timeoutMs);
}

Wait WaitWritable(Handle fd, int timeoutMs)
{
    return waitFor(fd, POLLOUT, timeoutMs);
}

long ReadSome(Handle fd, uint8_t* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n > 0)
            return static_cast<long>(n);
        if (n < 0 && errno == EINTR)
            continue;
        // With no bytes waiting, a raw read that may not block gives 0 or EAGAIN.
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        return -1; // EIO and the like: the device went away

    }
}

long WriteSome(Handle fd, const uint8_t* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::write(fd, data, size);
        if (n >= 0)
            return static_cast<long>(n);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        return -1;
    }
}

void PurgeInput(Handle fd)
{
    ::tcflush(fd, TCIFLUSH);
}

void PurgeOutput(Handle fd)
{
    ::tcflush(fd, TCOFLUSH);
}

int32_t QueuedInput(Handle fd)
{
    int count = 0;
    if (::ioctl(fd, FIONREAD, &count) != 0)
        return 0;
    return count;
}

} // namespace vr52lq::platform
