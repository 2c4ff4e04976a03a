#pragma once
#include <optional>
#include <vector>

#include "reader_state.h"
#include "wire.h"

namespace vr52sim {

// What sort of request it is, as far as faults that refuse writes or lose
// list frames care.
enum class RequestKind { Plain, Write, BlockWrite, BlockRead };

RequestKind Classify(const wire::Request& request);

// The setting a write request changes: its reader parameter number, or
// kSupplyDelaySetting; nothing for any other request.
std::optional<int> WrittenSetting(const wire::Request& request);

// Carries out a request on the reader's state and gives the data of each
// reply frame, in order; none when the reader stays silent (no tag to read).
std::vector<wire::Bytes> Execute(ReaderState& state, const wire::Request& request);

// The answer of a refused write.
wire::Bytes Refusal();

} // namespace vr52sim
