#include "os/device_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <map>

namespace vr52lq::platform {

// udev makes a device node, then sets its group and mode (IN_ATTRIB), and
// makes or removes the by-id links; nothing here follows reads and writes.
constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                             IN_MOVE_SELF | IN_ONLYDIR;

struct DeviceWatch::Watches {
    int descriptor = -1;
    std::map<std::string, int> byFolder; // folder -> watch

    bool shared(int watch) const
    {
        for (const auto& [folder, other] : byFolder)
            if (other == watch)
                return true;
        return false;
    }
};

DeviceWatch::DeviceWatch() : watches_(std::make_unique<Watches>())
{
    watches_->descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

DeviceWatch::~DeviceWatch()
{
    if (watches_->descriptor >= 0)
        ::close(watches_->descriptor);
}

int DeviceWatch::Descriptor() const
{
    return watches_->descriptor;
}

void DeviceWatch::Watch(const std::vector<std::string>& folders)
{
    const int fd = watches_->descriptor;
    if (fd < 0)
        return;
    auto& byFolder = watches_->byFolder;
    for (auto it = byFolder.begin(); it != byFolder.end();) {
        if (std::find(folders.begin(), folders.end(), it->first) != folders.end()) {
            ++it;
            continue;
        }
        // Two names of one folder ("/dev" and the folder of a device in it)
        // share one watch, which stays while either is wanted.
        const int watch = it->second;
        it = byFolder.erase(it);
        if (!watches_->shared(watch))
            ::inotify_rm_watch(fd, watch);
    }
    for (const auto& folder : folders) {
        if (folder.empty() || byFolder.count(folder) != 0)
            continue;
        const int watch = ::inotify_add_watch(fd, folder.c_str(), kEvents);
        if (watch >= 0)
            byFolder[folder] = watch;
    }
}

bool DeviceWatch::TakeEvents()
{
    const int fd = watches_->descriptor;
    if (fd < 0)
        return false;
    bool any = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return any; // EAGAIN: nothing more waits
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The folder itself went (the last adapter's by-id folder): its
            // watch is gone, and the next Watch tries the folder again. The
            // end of a watch that Watch removed is no news.
            if (event->mask & IN_IGNORED)
                any = std::erase_if(watches_->byFolder, [event](const auto& entry) { return entry.second == event->wd; })
                      || any;
            else
                any = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

bool DeviceWatch::WaitForEvent(int ms)
{
    // With no descriptor, poll on nothing is a pause a signal still ends.
    pollfd watched{watches_->descriptor, POLLIN, 0};
    const int ready = ::poll(&watched, watched.fd >= 0 ? 1 : 0, ms < 0 ? 0 : ms);
    return ready > 0 && TakeEvents();
}

} // namespace vr52lq::platform
