#pragma once
#include <cstdint>
#include <string>

// The writes this process has begun and not yet ended. A record opened again
// in the same process (the window opens one for each click) tells by them
// its own writes still running from those whose outcome it gave up keeping.
namespace vr52lq::record {

// `record` names the record (its Location()), `id` the reservation.
void WriteBegan(const std::string& record, int64_t id);
void WriteEnded(const std::string& record, int64_t id);
bool WriteUnderWay(const std::string& record, int64_t id);

} // namespace vr52lq::record
