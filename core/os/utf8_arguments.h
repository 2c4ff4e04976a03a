#pragma once
#include <string>
#include <vector>

namespace vr52lq::platform {

// The program's arguments as UTF-8, the encoding of every text and path in
// the terminal. On POSIX they already are; Windows hands main() the ANSI code
// page, which cannot spell every file name, so the wide command line is read
// there instead (and the console is set to show UTF-8).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

} // namespace vr52lq::platform
