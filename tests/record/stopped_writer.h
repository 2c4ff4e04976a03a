#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli_process.h"

// A station stopped between writing a tag and keeping its outcome (a laptop
// lid closed, a paused machine): `record_worker write` in a process of its
// own, held after it started the write until the test lets it go on.
class StoppedWriter {
public:
    // `clockShift`: the station's wall clock runs this far off the machine's.
    StoppedWriter(const std::string& station, int32_t serial,
                  std::chrono::seconds clockShift = std::chrono::seconds(0));
    ~StoppedWriter();
    StoppedWriter(const StoppedWriter&) = delete;
    StoppedWriter& operator=(const StoppedWriter&) = delete;

    // True once the write has begun ("gravando").
    bool Writing();
    // Lets it keep its outcome; its exit code ("gravado": 0, a conflict: 1).
    int GoOn();
    // Dies of a signal where it stands.
    void Kill();

    const std::string& Out() const { return process_->out; }
    const std::string& Err() const { return process_->err; }

private:
    int go_ = -1; // the write end; the worker goes on when it closes
    std::unique_ptr<CliProcess> process_;
};
