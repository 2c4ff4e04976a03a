/*
 * Passes what a capture reads to a CaptureSummary and, when a path was given, to a CSV file.
 * Without OpenCsv no line is written, even with a path. A write that fails drops the file and
 * keeps its reason, while the summary goes on counting.
 */
#include "capture/capture_recorder.h"

#include <variant>

#include "capture/capture_csv.h"
#include "files/file_error.h"
#include "files/line_log_file.h"

namespace vr52lq {

CaptureRecorder::CaptureRecorder(std::string csvPath) : csvPath_(std::move(csvPath))
{
    summary_.Clear(CaptureTime::Now());
}

// Defined here because the header only declares LineLogFile, and unique_ptr needs the whole type
// to delete it.
CaptureRecorder::~CaptureRecorder() = default;

void CaptureRecorder::OpenCsv()
{
    if (!csvPath_.empty())
        csv_ = std::make_unique<LineLogFile>(csvPath_);
}

void CaptureRecorder::Start(const CaptureTime& now)
{
    summary_.Start(now);
}

void CaptureRecorder::Stop(const CaptureTime& now)
{
    summary_.Stop(now);
}

void CaptureRecorder::Clear(const CaptureTime& now)
{
    summary_.Clear(now);
}

void CaptureRecorder::Took(const CaptureRead& read)
{
    if (const CaptureMiss* miss = std::get_if<CaptureMiss>(&read)) {
        summary_.AddMiss(*miss);
        return;
    }
    const CapturedFrame& frame = std::get<CapturedFrame>(read);
    const CaptureTime now = CaptureTime::Now();
    summary_.AddFrame(frame, now);
    if (csv_)
        writeCsv(frame, now);
}

void CaptureRecorder::writeCsv(const CapturedFrame& frame, const CaptureTime& at)
{
    try {
        // The header goes with the first frame: a file that takes no line
        // ends the capture on the frame it could not keep.
        if (!headerWritten_)
            csv_->WriteLine(CaptureCsvHeader());
        headerWritten_ = true;
        // The milliseconds count from the latest Start or Clear, so they begin again at 0 after
        // either, under the same single header.
        csv_->WriteLine(CaptureCsvLine(summary_.MsSinceStart(at), frame));
    } catch (const FileError& e) {
        csvError_ = e.what();
        csv_.reset();
    }
}

void CaptureRecorder::Discarded(uint64_t bytes)
{
    summary_.AddDiscarded(bytes);
}

} // namespace vr52lq
