/*
 * Creates a pseudo-terminal pair, sets its slave raw and, if asked, gives it a chosen path through
 * a symbolic link. The order of construction is fixed: the slave can be opened only once granted
 * and unlocked, and the link needs its path. The destructor removes the link and then closes both
 * descriptors.
 */
#include "pty_device.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vr52sim {
namespace {

// Reads errno, so it belongs directly after the failed call, with no other system call between
// them.
[[noreturn]] void Fail(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PtyDevice::PtyDevice(const std::string& linkPath)
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        Fail("não foi possível abrir um pseudo-terminal (posix_openpt)");
    try {
        if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            Fail("não foi possível liberar o pseudo-terminal (grantpt/unlockpt)");
        const char* name = ::ptsname(master_);
        if (name == nullptr)
            Fail("o pseudo-terminal não tem nome (ptsname)");
        path_ = name;
        OpenSlaveRaw();
        // The worker reads the master until nothing is left; on a blocking descriptor that last
        // read would hang while it holds the reader's lock.
        if (::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK) != 0)
            Fail("não foi possível configurar o pseudo-terminal (fcntl)");
        if (!linkPath.empty())
            PlaceLink(linkPath);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the descriptors are closed
        // here. `slave_` is still -1 if the failure came before it was opened.
        if (slave_ >= 0)
            ::close(slave_);
        ::close(master_);
        throw;
    }
}

void PtyDevice::OpenSlaveRaw()
{
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        Fail("não foi possível abrir " + path_);
    termios tio{};
    if (::tcgetattr(slave_, &tio) != 0)
        Fail("não foi possível ler a configuração de " + path_);
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(slave_, TCSANOW, &tio) != 0)
        Fail("não foi possível configurar " + path_);
}

void PtyDevice::PlaceLink(const std::string& linkPath)
{
    // A link left behind by an earlier run is replaced; anything else is not ours.
    struct stat st {};
    // lstat looks at the link itself, so one whose target is gone is replaced too. A regular file
    // stays, and symlink then fails.
    if (::lstat(linkPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(linkPath.c_str());
    if (::symlink(path_.c_str(), linkPath.c_str()) != 0)
        Fail("não foi possível criar o link " + linkPath);
    link_ = linkPath;
}

PtyDevice::~PtyDevice()
{
    if (!link_.empty())
        ::unlink(link_.c_str());
    ::close(slave_);
    ::close(master_);
}

} // namespace vr52sim
