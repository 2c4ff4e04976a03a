#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_summary.h"

namespace vr52lq {
class LineLogFile;
}

// What `capture` keeps beside its log lines: with --summary the table of the
// tags it saw, printed at the end however the capture ends; with --csv
// ARQUIVO one line a frame, written as it comes.
namespace vr52lq::cli {

struct CaptureRecordOptions {
    bool summary = false;
    std::string csvPath; // empty: no file
};

// Takes --summary and "--csv ARQUIVO" out of `args`, leaving the rest for the
// capture's own options; nullopt when --csv has no file.
std::optional<CaptureRecordOptions> TakeCaptureRecordOptions(std::vector<std::string>& args);

class CaptureRecord {
public:
    explicit CaptureRecord(CaptureRecordOptions options);
    ~CaptureRecord();

    // Creates the CSV file before the port opens; false, said on stderr,
    // when it cannot.
    bool Open();
    void Start(uint8_t protocol);
    // After every read. False when a CSV line could not be written (said on
    // stderr): the capture ends at once.
    bool Took(bool captured, const std::string& frameText, int32_t value);
    // Prints the table, when asked for; `discarded` bytes the link dropped.
    void Finish(uint64_t discarded);

private:
    CaptureRecordOptions options_;
    uint8_t protocol_ = 0;
    CaptureSummary summary_;
    std::unique_ptr<LineLogFile> csv_;
    bool headerWritten_ = false;
};

} // namespace vr52lq::cli
