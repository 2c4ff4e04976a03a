#pragma once
#include <string>
#include <vector>

// The tool's console: its arguments as UTF-8, and whether a person watches
// its stderr. One source per system (tool_console_posix.cpp,
// tool_console_win32.cpp).

namespace vr52lq::platform {

// One argument as the system hands it to the program's entry point: UTF-8 on
// POSIX; on Windows the wide text of wmain(), because main() gets the ANSI
// code page, which cannot spell every file name, and reading the wide command
// line after the start (CommandLineToArgvW) would load SHELL32, USER32 and
// GDI32 into every run of the tool for that one call.
#ifdef _WIN32
using ArgumentText = wchar_t*;
#else
using ArgumentText = char*;
#endif

// The program's arguments as UTF-8, the encoding of every text and path in
// the terminal (on Windows the console is also set to show UTF-8).
std::vector<std::string> Utf8Arguments(int argc, ArgumentText* argv);

// True when a person watches stderr (a terminal or a console window), not
// when it goes to a file or a pipe.
bool StderrIsTerminal();

} // namespace vr52lq::platform

// The entry point that takes those arguments:
//   VR52LQ_UTF8_MAIN(int argc, vr52lq::platform::ArgumentText* argv) { ... }
// On Windows the program links with -municode, which makes wmain the one the
// C runtime calls.
#ifdef _WIN32
#define VR52LQ_UTF8_MAIN int wmain
#else
#define VR52LQ_UTF8_MAIN int main
#endif
