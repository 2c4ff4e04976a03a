/*
 * Starts the worker program as a child process and holds it with a pipe. The worker gets the
 * number of the read end as its last argument, and closing the write end kept here is the signal
 * to go on. Wait for Writing() before GoOn() or Kill(), so that the write is known to have begun.
 */
#include "stopped_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#ifndef VR52LQ_RECORD_WORKER
#error "VR52LQ_RECORD_WORKER must name the record_worker program"
#endif
#ifndef VR52LQ_CLOCK_SHIFT_LIB
#error "VR52LQ_CLOCK_SHIFT_LIB must name the clock shifting library"
#endif

namespace {
// The sanitizers' runtime must come first among the libraries, and the
// preloaded clock now does: tell it that this is on purpose.
std::string sanitizerOptions()
{
    // Options already set are kept in front: `a=1` gives
    // `ASAN_OPTIONS=a=1:verify_asan_link_order=0`.
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") + "verify_asan_link_order=0";
}
} // namespace

StoppedWriter::StoppedWriter(const std::string& station, int32_t serial, std::chrono::seconds clockShift)
{
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec keeps the write end out of the worker; with a copy of its own it would never
    // see end of file.
    if (::pipe(pipeEnds) != 0 || ::fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC) != 0)
        return;
    go_ = pipeEnds[1];
    std::vector<std::string> argv;
    if (clockShift.count() != 0)
        argv = {"/usr/bin/env", "LD_PRELOAD=" VR52LQ_CLOCK_SHIFT_LIB,
                "VR52LQ_TEST_CLOCK_SHIFT=" + std::to_string(clockShift.count()), sanitizerOptions()};
    for (const std::string& arg : {std::string(VR52LQ_RECORD_WORKER), std::string("write"), station,
                                   std::to_string(serial), std::to_string(pipeEnds[0])})
        argv.push_back(arg);
    process_ = std::make_unique<CliProcess>(argv);
    ::close(pipeEnds[0]);
}

StoppedWriter::~StoppedWriter()
{
    // Runs before process_ is destroyed, so a worker still held is let go first.
    if (go_ >= 0)
        ::close(go_);
}

bool StoppedWriter::Writing()
{
    return process_ && process_->WaitForOutput("gravando", std::chrono::seconds(30));
}

int StoppedWriter::GoOn()
{
    if (go_ >= 0)
        ::close(go_);
    // Keeps the destructor or a second call from closing a descriptor number that has been reused
    // since.
    go_ = -1;
    return process_ ? process_->Finish(std::chrono::seconds(60)) : -1;
}

void StoppedWriter::Kill()
{
    if (!process_)
        return;
    // go_ stays open here, so the worker is still held when the signal arrives.
    process_->Interrupt();
    process_->Finish();
}
