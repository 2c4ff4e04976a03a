#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "simulated_reader.h"

namespace vr52sim {

// Fault names as the program's --fault option takes them: the enumerator's
// name ("BadChecksum"), in any letter case, dashes and underscores ignored.
std::optional<Fault> FaultFromName(std::string_view name);
// Every name with what the fault does, one a line, indented by `indent`, for the help.
std::string FaultList(std::string_view indent);

} // namespace vr52sim
