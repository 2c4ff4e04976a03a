#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>

#include "fault_plan.h"
#include "line.h"
#include "master_mode.h"
#include "pty_device.h"
#include "reader_state.h"
#include "replay_script.h"
#include "request_assembler.h"
#include "simulated_reader.h"

namespace vr52sim {

// The reader's insides, shared by the public methods (any thread) and the
// worker thread that serves the line. `mutex` guards everything below it.
struct SimulatedReader::Impl {
    using Clock = std::chrono::steady_clock;

    explicit Impl(const Options& options);
    ~Impl();

    std::unique_lock<std::mutex> Lock() const { return std::unique_lock(mutex); }
    // Wakes the worker so that it looks at new work (master frames, raw bytes).
    void Wake() const;

    // Worker thread.
    void Run();
    void Serve(bool readable);
    void ServeInput(Clock::time_point now);
    void OnByte(uint8_t byte, Clock::time_point now);
    void OnLoneByte(uint8_t byte, Clock::time_point arrived);
    void OnFrame(wire::Bytes frame, Clock::time_point arrived);
    void Answer(const wire::Request& request, Clock::time_point arrived);
    void SendMasterFrames(Clock::time_point now);
    // Replay: the recorded answer to a request, or silence when the trace
    // holds none and it is strict; false when the reader answers as usual.
    bool AnswerFromTrace(const wire::Bytes& request, Clock::time_point arrived);
    // Master-mode frames keep their recorded pauses even when answers do not.
    void SendRecorded(const std::vector<RecordedPart>& parts, Clock::time_point earliest, bool keepPauses);
    void OnPortOpened(Clock::time_point now);
    std::optional<Clock::time_point> NextWake() const;

    bool Addressed(uint8_t address) const;

    PtyDevice pty;
    int wakeFd = -1;

    mutable std::mutex mutex;
    mutable std::condition_variable changed; // a request came, a master frame went, the line fell idle
    bool stopping = false;
    ReaderState state;
    FaultPlan faults;
    std::optional<int> refusedSetting; // see RefuseSettingWrite
    Line line;
    RequestAssembler assembler;
    MasterMode master;
    int framesSent = 0;
    wire::Bytes received;
    std::vector<wire::Bytes> requests;

    // A trace played back (see Replay); `openWatch` tells when the terminal
    // first opens the port, the moment the unasked frames start from.
    struct Replaying {
        ReplayScript script;
        ReplayCursor cursor{script};
        ReplayOptions options;
        explicit Replaying(ReplayScript s, ReplayOptions o) : script(std::move(s)), options(o) {}
    };
    std::unique_ptr<Replaying> replay;
    int openWatch = -1;

    std::thread worker; // last: starts once everything above exists
};

} // namespace vr52sim
