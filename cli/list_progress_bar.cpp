/*
 * Draws a list transfer's progress on one stderr line through the callback set by SetListProgress,
 * and lets an interrupt cancel the transfer through SetListCancel; each object clears its callback
 * when destroyed.
 */
#include "list_progress_bar.h"

#include <cstdio>
#include <string>

#include "cli_command.h"
#include "host/tool_console.h"
#include "reader/tag_list_transfer.h"

namespace vr52lq::cli {

ProgressBar::ProgressBar()
{
    // A plan's step keeps its lines; a bar would only cross them.
    if (platform::StderrIsTerminal() && !OutputCaptured())
        SetListProgress([this](int position, int maximum) { draw(position, maximum); });
}

ProgressBar::~ProgressBar()
{
    // The callback holds this object's address, so it must go first.
    SetListProgress(nullptr);
    if (drawn_)
        std::fputc('\n', stderr);
}

void ProgressBar::draw(int position, int maximum)
{
    constexpr int kWidth = 40;
    // 3 of 12 fills 3 * 40 / 12 = 10 places.
    const int filled = maximum > 0 ? position * kWidth / maximum : kWidth;
    std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(), std::string(kWidth - filled, '-').c_str(),
                 position, maximum);
    std::fflush(stderr);
    drawn_ = true;
}

CancelOnInterrupt::CancelOnInterrupt()
{
    SetListCancel([] { return StopOnInterrupt::Requested(); });
}

CancelOnInterrupt::~CancelOnInterrupt()
{
    SetListCancel(nullptr);
}

} // namespace vr52lq::cli
