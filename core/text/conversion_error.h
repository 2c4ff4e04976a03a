#pragma once
#include <stdexcept>
#include <string>

namespace vr52lq {

// The one failure that crosses the protocol layer as an exception: text the
// technician typed (or a field of a reply) that does not convert to a number.
// The window shows its message in the application's error box.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vr52lq
