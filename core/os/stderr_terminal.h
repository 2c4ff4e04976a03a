#pragma once

namespace vr52lq::platform {

// True when a person watches stderr (a terminal or a console window), not
// when it goes to a file or a pipe.
bool StderrIsTerminal();

} // namespace vr52lq::platform
