/*
 * Compares a profile's tag list with the reader's and writes the outcome into a report's lines.
 * JudgeList finds or adds the list's line, fills in the reader's side, and places what Differences
 * returns directly below it.
 */
#include "profiles/profile_list_lines.h"

#include <algorithm>

namespace vr52lq {
namespace {

namespace pt = profile_text;

constexpr std::size_t kRecordsPerBlock = 8;
constexpr const char* kNoRecord = "(nenhum)";

std::string Shown(const std::vector<TagRecord>& records, std::size_t index)
{
    return index < records.size() ? pt::Record(records[index]) : kNoRecord;
}

std::vector<ProfileLine> Differences(const ProfileList& profile, int32_t readerAddress,
                                     const std::vector<TagRecord>& reader)
{
    std::vector<ProfileLine> lines;
    if (profile.address != readerAddress)
        lines.push_back({pt::kListAddress, pt::Address(profile.address), pt::Address(readerAddress),
                         ProfileStep::Different, ""});
    if (profile.records.size() != reader.size())
        lines.push_back({pt::kListCount, std::to_string(profile.records.size()), std::to_string(reader.size()),
                         ProfileStep::Different, ""});
    std::size_t differing = 0;
    // Runs to the longer list, so an index only one side has counts as a difference: 600 records
    // against an equal first 598 give two, with "(nenhum)" on the reader's side.
    for (std::size_t i = 0; i < std::max(profile.records.size(), reader.size()); ++i) {
        const bool same = i < profile.records.size() && i < reader.size() && profile.records[i] == reader[i];
        if (same)
            continue;
        if (++differing <= kShownRecordDifferences)
            lines.push_back(
                {pt::RecordName(i), Shown(profile.records, i), Shown(reader, i), ProfileStep::Different, ""});
    }
    // With 25 differing records, ten get their own line and this one says "mais 15".
    if (differing > kShownRecordDifferences)
        lines.push_back({pt::kList, "", "", ProfileStep::Told,
                         "mais " + std::to_string(differing - kShownRecordDifferences) + " registros diferentes"});
    return lines;
}

} // namespace

std::string ListSummary(int32_t address, std::size_t records)
{
    return std::to_string(records) + " registros em " + pt::Address(address);
}

std::size_t ListBlocks(std::size_t records)
{
    // Rounds up: 600 records take 75 blocks, 601 take 76, none take 0.
    return (records + kRecordsPerBlock - 1) / kRecordsPerBlock;
}

void JudgeList(const ProfileList& profile, int32_t readerAddress, const std::vector<TagRecord>& reader,
               ProfileStep alike, ProfileResult& result)
{
    auto line = std::find_if(result.lines.begin(), result.lines.end(),
                             [](const ProfileLine& l) { return l.setting == pt::kList; });
    if (line == result.lines.end())
        line = result.lines.insert(line, {pt::kList, ListSummary(profile.address, profile.records.size()), "",
                                          ProfileStep::Told, ""});
    line->reader = ListSummary(readerAddress, reader.size());
    std::vector<ProfileLine> differences = Differences(profile, readerAddress, reader);
    line->step = differences.empty() ? alike : ProfileStep::Different;
    // Keeps a difference that an earlier comparison already recorded in the same result.
    result.differs = result.differs || !differences.empty();
    // Must come last, as this insertion can leave `line` invalid.
    result.lines.insert(line + 1, differences.begin(), differences.end());
}

} // namespace vr52lq
