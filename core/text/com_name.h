#pragma once
#include <string_view>

namespace vr52lq {

// The number of a port name "COMn" (n of one to four digits): "COM7" -> 7;
// anything else, lower case and "COM" alone included, -> 0.
int ComNumberOf(std::string_view name);

} // namespace vr52lq
