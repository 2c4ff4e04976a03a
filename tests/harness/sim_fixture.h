#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "simulated_reader.h"

// A simulated reader on a fresh pseudo-terminal, mapped to COM1, with the
// terminal's module state at the window's defaults. The port is not opened:
// tests that need it call OpenCom1().
class SimFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool OpenCom1();
    vr52sim::SimulatedReader& sim() { return *sim_; }

    // Milliseconds since `start`, for the generous timing bounds of the tests.
    static long ElapsedMs(std::chrono::steady_clock::time_point start);

    std::unique_ptr<vr52sim::SimulatedReader> sim_;
};

// Resets the protocol library's module state to the window's defaults.
void ResetTerminalState();
