#pragma once
#include <optional>

#include "simulated_reader.h"
#include "transmission.h"

namespace vr52sim {

// The reply frame carrying `data` from `address`, spoilt by `fault` (any of
// the reply faults, or None); nothing for Fault::Silence.
std::optional<Transmission> ShapeReply(uint8_t address, wire::Bytes data, Fault fault);

} // namespace vr52sim
