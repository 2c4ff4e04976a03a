#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "capture/capture_summary.h"
#include "reader/captured_frame.h"

namespace vr52lq {
class LineLogFile;

// What a capture keeps of every read beside its log lines, the same for the
// window's summary panel and the tool's --summary and --csv: the summary of
// the tags it saw and, when given a file, one CSV line a frame, written as it
// comes. It is the one observer of CaptureSession::ReadFrames.
class CaptureRecorder {
public:
    // `csvPath` (UTF-8) empty: no file.
    explicit CaptureRecorder(std::string csvPath = {});
    ~CaptureRecorder();
    CaptureRecorder(const CaptureRecorder&) = delete;
    CaptureRecorder& operator=(const CaptureRecorder&) = delete;

    // Creates the CSV file, before the port opens; throws FileError.
    void OpenCsv();

    // The summary's clock: Start empties it, Stop holds it as it is, Clear
    // empties it and keeps it running or stopped.
    void Start(const CaptureTime& now);
    void Stop(const CaptureTime& now);
    void Clear(const CaptureTime& now);

    // Every read, whole or not. A CSV line that cannot be written closes the
    // file and keeps why (CsvError): the caller ends the capture on it.
    void Took(const CaptureRead& read);
    // Bytes the link had to discard.
    void Discarded(uint64_t bytes);

    const CaptureSummary& Summary() const { return summary_; }
    // Why the CSV file took no more lines; empty while it takes them.
    const std::string& CsvError() const { return csvError_; }

private:
    void writeCsv(const CapturedFrame& frame, const CaptureTime& at);

    std::string csvPath_;
    CaptureSummary summary_;
    std::unique_ptr<LineLogFile> csv_;
    bool headerWritten_ = false;
    std::string csvError_;
};

} // namespace vr52lq
