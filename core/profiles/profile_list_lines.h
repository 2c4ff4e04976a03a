#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/reader_profile.h"
#include "profiles/profile_report.h"

// The lines a profile's list gets beside the reader's: the address, the
// count, and record by record the first differences with a count of the rest.
namespace vr52lq {

inline constexpr std::size_t kListBlockBytes = 128;
inline constexpr std::size_t kShownRecordDifferences = 10;

// "600 registros em $B000"
std::string ListSummary(int32_t address, std::size_t records);
// Blocks of eight records that `records` take, the last one maybe partly.
std::size_t ListBlocks(std::size_t records);

// Sets the "Lista" line of `result` (added when missing) to `alike` when the
// reader's list is the profile's, else to Different with a line for each
// difference after it; a difference sets result.differs.
void JudgeList(const ProfileList& profile, int32_t readerAddress, const std::vector<TagRecord>& reader,
               ProfileStep alike, ProfileResult& result);

} // namespace vr52lq
