#pragma once
#include <ctime>
#include <string>

// The station's own clock in the record's words. It decides nothing (the
// database's clock is the one every station shares); it is kept because it is
// what the technician at the station saw.
namespace vr52lq::record {

// "2024-03-01 13:05:09" in universal time; local time adds its offset, " -0300".
std::string StationTime(std::time_t when, bool utc);

} // namespace vr52lq::record
