#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "simulated_reader.h"

// Takes the simulated reader away from another thread, the way an unplugged
// adapter goes: once `ready` returns (it waits on the reader for the moment
// to strike), the reader is destroyed and its side of the line closed. The
// test thread must not touch the reader meanwhile.
class ReaderKiller {
public:
    using Clock = std::chrono::steady_clock;

    ReaderKiller(std::unique_ptr<vr52sim::SimulatedReader>& sim,
                 std::function<void(vr52sim::SimulatedReader&)> ready);
    ~ReaderKiller();
    ReaderKiller(const ReaderKiller&) = delete;
    ReaderKiller& operator=(const ReaderKiller&) = delete;

    // Waits for the kill and returns when the line was closed.
    Clock::time_point KilledAt();

    // Milliseconds from the kill to now.
    long MsSinceKill();

    // A `ready` that waits for the reader to have taken `n` requests.
    static std::function<void(vr52sim::SimulatedReader&)> AfterRequests(std::size_t n);

private:
    Clock::time_point killedAt_{}; // before thread_: set up before the thread may write it
    std::thread thread_;
};
