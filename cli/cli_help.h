#pragma once
#include <string>
#include <vector>

#include "cli_command.h"

// What the tool says about itself: --help, --version and usage errors.
namespace vr52lq::cli {

// The whole --help text: usage, every option, every command, the exit codes.
std::string HelpText(const std::vector<Command>& commands);

// "vr52lq-cli 1.0"
std::string VersionText();

// One line naming what was wrong, then where to look; returns kUsage.
int UsageError(const std::string& what);

} // namespace vr52lq::cli
