#pragma once
#include <string>
#include <string_view>

namespace vr52lq {

// SHA-256 of `bytes` as 64 lower-case hexadecimal digits: what a run's record
// keeps of its plan, so that a plan changed between two runs shows.
std::string Sha256Hex(std::string_view bytes);

} // namespace vr52lq
