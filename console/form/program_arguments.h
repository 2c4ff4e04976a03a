#pragma once
#include <optional>

// What vr52lq answers before its window opens: --help and --version print on
// stdout and end the program, and a --screenshot without its folder is
// refused, so none of them needs a display.
namespace console {

// The exit code when the arguments are answered here; nothing when the
// window is to open. Other arguments are left to Qt (-platform, -style, ...).
std::optional<int> AnswerBeforeWindow(int argc, char** argv);

} // namespace console
