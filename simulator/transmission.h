#pragma once
#include <chrono>
#include <cstddef>

#include "wire.h"

namespace vr52sim {

// Bytes to put on the line, possibly with a pause before byte `holdAt`.
struct Transmission {
    wire::Bytes bytes;
    std::size_t holdAt = 0;
    std::chrono::milliseconds hold{0};
    bool masterFrame = false; // counted as a master frame once its last byte left
};

} // namespace vr52sim
