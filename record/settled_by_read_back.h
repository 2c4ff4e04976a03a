#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "production_record.h"

// "Conferir no tag" as the window and the command-line tool both do it: the
// record is asked first (only a number whose outcome is unknown is read), the
// tag's factory ID is read back, and what it holds settles the record. The
// record never changes without a read-back.
namespace vr52lq::record {

struct SettleSteps {
    // Reads the tag of `unknown` with the port open (ReadSerialNumberBack);
    // nullopt when the port did not open, and nothing changes.
    std::function<std::optional<SerialReadReport>(const RecordEntry& unknown)> read;
    // Runs each call to the record: the window runs it aside, the tool in
    // place. Throws RecordError when it cannot run the call.
    std::function<void(const std::function<void()>& call)> recordCall = [](const std::function<void()>& call) {
        call();
    };
};

struct SettledOutcome {
    SettleResult result;
    std::optional<SerialReadReport> read; // none: nothing was read (refused, or the port did not open)
};

// Throws RecordError when the record cannot be read or written (nothing
// changed then, whatever the tag said).
SettledOutcome SettleByReadBack(ProductionRecord& record, int32_t serial, std::optional<int64_t> id,
                                const SettleSteps& steps);

// What the technician is told once the read is done (the read's own lines
// come before these), or why nothing was read. UTF-8.
std::vector<std::string> SettleLines(int32_t serial, const SettledOutcome& outcome);

// Whether the record now keeps the number settled, either way.
bool Settled(const SettledOutcome& outcome);

} // namespace vr52lq::record
