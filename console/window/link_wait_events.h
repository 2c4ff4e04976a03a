#pragma once

namespace console {

// While the link waits for the reader, the window goes on: it repaints, its
// gauge and indicator move, and clicks are handled (those that would use the
// port are disabled meanwhile, see WindowServices::SetPortControls). The wait
// still ends the moment the device is ready or its time is up.
class LinkWaitKeepsWindowAlive {
public:
    LinkWaitKeepsWindowAlive();
    ~LinkWaitKeepsWindowAlive();
    LinkWaitKeepsWindowAlive(const LinkWaitKeepsWindowAlive&) = delete;
    LinkWaitKeepsWindowAlive& operator=(const LinkWaitKeepsWindowAlive&) = delete;
};

} // namespace console
