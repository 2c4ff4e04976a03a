#pragma once
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "cli_process.h"
#include "sim_fixture.h"

// The command-line tool's test targets name the program they run.
#ifndef VR52LQ_CLI_PATH
#error "VR52LQ_CLI_PATH must name the vr52lq-cli program"
#endif

// vr52lq-cli pointed at the fixture's simulated reader.
class CliFixture : public SimFixture {
protected:
    std::vector<std::string> command(std::vector<std::string> args)
    {
        args.insert(args.begin(), {VR52LQ_CLI_PATH, "--device", sim().DevicePath()});
        return args;
    }

    CliResult cli(std::vector<std::string> args, int stderrFd = -1,
                  std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        return RunCli(command(std::move(args)), stderrFd, limit);
    }
};
