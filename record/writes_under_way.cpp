#include "writes_under_way.h"

#include <mutex>
#include <set>
#include <utility>

namespace vr52lq::record {
namespace {
// The window calls the record from threads of its own, one at a time.
std::mutex guard;
std::set<std::pair<std::string, int64_t>> underWay;
} // namespace

void WriteBegan(const std::string& record, int64_t id)
{
    const std::lock_guard lock(guard);
    underWay.emplace(record, id);
}

void WriteEnded(const std::string& record, int64_t id)
{
    const std::lock_guard lock(guard);
    underWay.erase({record, id});
}

bool WriteUnderWay(const std::string& record, int64_t id)
{
    const std::lock_guard lock(guard);
    return underWay.count({record, id}) > 0;
}

} // namespace vr52lq::record
