#pragma once
#include <functional>

namespace console {

class WindowServices;

// Work that may wait long on something other than the serial line (a record
// server that does not answer, say) runs on a thread of its own while the
// window goes on: it repaints, and the controls that use the port are
// disabled as for any operation under way. The work must not touch the
// window. An exception it throws is thrown again here, on the window's
// thread.
//
// One piece of work at a time: while one runs, another is refused (false,
// not run), as a click on a disabled control is.
bool RunAside(WindowServices& window, const std::function<void()>& work);

} // namespace console
