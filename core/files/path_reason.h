#pragma once
#include <string>

#include "os/file_platform.h"

namespace vr52lq {

// Why a path can name no file at all, in plain words without a final stop:
// its name is too long for the system, or its symbolic links lead round in a
// loop. Nullptr for every other kind, which each reader or writer words itself.
const char* UnusablePathReason(platform::PathKind kind);
const char* UnusablePathReason(const std::string& path);

} // namespace vr52lq
