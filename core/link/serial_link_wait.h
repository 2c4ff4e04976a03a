#pragma once
#include <functional>

#include "os/serial_platform.h"

namespace vr52lq {

// How the link waits for its device to have input or to take output. By
// default the calling thread blocks in the platform's own wait. A program
// with an event loop of its own installs a wait that keeps that loop running
// until the descriptor is ready or the time has passed; it may end sooner,
// for the link asks the device itself afterwards and waits again for what is
// left of its time. `descriptor` is the platform's handle (a file descriptor
// on POSIX). It is called on the thread that waits on the link. The one wait
// of the process is kept here until replaced; an empty function puts the
// platform's wait back (ResetProtocolState does not).
using LinkWait = std::function<void(int descriptor, bool forOutput, int timeoutMs)>;
void SetLinkWait(LinkWait wait);

// The link's one way to wait on its device (serial_link.cpp).
platform::Wait WaitOnLink(platform::Handle handle, bool forOutput, int timeoutMs);

} // namespace vr52lq
