#pragma once

#include "stop_on_interrupt.h"

// The list transfers' progress drawn on stderr while they run (upload-list,
// download-list, the profile commands), only when a person watches it there;
// a redirected stderr stays free of carriage returns.
namespace vr52lq::cli {

class ProgressBar {
public:
    ProgressBar();
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

private:
    void draw(int position, int maximum);
    bool drawn_ = false;
};

// Ctrl+C or SIGTERM ends a transfer between two blocks, as "Cancelar" does in
// the window: a download keeps what came beside the file.
class CancelOnInterrupt {
public:
    CancelOnInterrupt();
    ~CancelOnInterrupt();
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

private:
    StopOnInterrupt interrupts_;
};

} // namespace vr52lq::cli
