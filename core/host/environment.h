#pragma once
#include <string>

// The process environment, read the one way that keeps accents: UTF-8 on every
// platform (the wide environment on Windows, where the narrow one is in the
// ANSI code page). One source file per platform implements it.
namespace vr52lq::platform {

// The value of `name`, or "" when it is unset or empty.
std::string EnvironmentValue(const char* name);

} // namespace vr52lq::platform
