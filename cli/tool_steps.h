#pragma once
#include <memory>

#include "station/plan_run.h"
#include "station/test_plan.h"

// The tool's own commands as the steps of a test plan, for "vr52lq-cli
// run-plan" and the window's production station alike: each runs as
// "vr52lq-cli COMMAND ..." would, on the port the run has opened once, its
// stdout and stderr lines kept in order instead of printed.
namespace vr52lq::cli {

// Steps run on the port already open (OpenSelectedPort() or the window's
// port); a command that would open the port itself uses that one.
std::unique_ptr<StepRunner> MakeToolStepRunner();

// Checks a step as the tool checks a command before it opens the port: an
// unknown command, an option it does not take, a value it refuses, a file it
// cannot read; a relative file name becomes one relative to the plan.
StepCheck ToolStepCheck();

} // namespace vr52lq::cli
