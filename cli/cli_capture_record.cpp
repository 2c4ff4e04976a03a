#include "cli_capture_record.h"

#include "cli_command.h"
#include "files/file_error.h"
#include "files/line_log_file.h"
#include "capture/capture_csv.h"
#include "capture/capture_summary_lines.h"

namespace vr52lq::cli {

// What is left must still pair up for the caller's parser: "--protocol 1 --summary --csv a.csv"
// leaves "--protocol 1". On failure args stays as it was.
std::optional<CaptureRecordOptions> TakeCaptureRecordOptions(std::vector<std::string>& args)
{
    CaptureRecordOptions options;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--summary") {
            options.summary = true;
        } else if (args[i] == "--csv") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return std::nullopt;
            options.csvPath = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    args = std::move(rest);
    return options;
}

CaptureRecord::CaptureRecord(CaptureRecordOptions options) : options_(std::move(options)) {}

CaptureRecord::~CaptureRecord() = default;

bool CaptureRecord::Open()
{
    if (options_.csvPath.empty())
        return true;
    try {
        csv_ = std::make_unique<LineLogFile>(options_.csvPath);
        return true;
    } catch (const FileError& e) {
        PrintError(e.what());
        return false;
    }
}

void CaptureRecord::Start(uint8_t protocol)
{
    protocol_ = protocol;
    summary_.Start(CaptureTime::Now());
}

bool CaptureRecord::Took(bool captured, const std::string& frameText, int32_t value)
{
    const CaptureTime now = CaptureTime::Now();
    // A miss goes to the totals only and is no failure of the record.
    if (!captured) {
        summary_.AddMiss(LastCaptureMiss());
        return true;
    }
    // Counted before the file is tried, so the totals include a frame the CSV could not keep.
    summary_.AddFrame(protocol_, frameText, value, now);
    if (!csv_)
        return true;
    try {
        // The header goes with the first frame: a file that takes no line
        // ends the capture on the frame it could not keep.
        if (!headerWritten_)
            csv_->WriteLine(CaptureCsvHeader());
        headerWritten_ = true;
        csv_->WriteLine(CaptureCsvLine(summary_.MsSinceStart(now), protocol_, frameText, value));
        return true;
    } catch (const FileError& e) {
        PrintError(e.what());
        // Later calls then skip the file and return true, so the caller must remember this false.
        csv_.reset();
        return false;
    }
}

void CaptureRecord::Finish(uint64_t discarded)
{
    const CaptureTime now = CaptureTime::Now();
    summary_.AddDiscarded(discarded);
    summary_.Stop(now);
    if (!options_.summary)
        return;
    for (const std::string& line : CaptureSummaryLines(summary_, now))
        PrintLine(line);
}

} // namespace vr52lq::cli
