#include "record_identity.h"

#include <chrono>
#include <random>

#include "record_database.h"
#include "host/record_platform.h"

namespace vr52lq::record {
namespace {
// Two records started anywhere, at any time, never share a name: the
// system's randomness, mixed with the moment and the process in case a
// system gives little.
std::string newName()
{
    std::random_device device;
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    std::seed_seq seed{device(), device(), device(), device(), static_cast<unsigned>(now),
                       static_cast<unsigned>(now >> 32), static_cast<unsigned>(platform::CurrentProcessId())};
    std::mt19937_64 random(seed);
    static const char* const kHex = "0123456789abcdef";
    std::string name;
    for (int half = 0; half < 2; ++half)
        for (uint64_t bits = random(), i = 0; i < 16; ++i, bits >>= 4)
            name += kHex[bits & 0xF];
    return name;
}
} // namespace

std::optional<RecordIdentity> ReadRecordIdentity(RecordDatabase& db)
{
    if (!db.HasTable(kIdentityTable))
        return std::nullopt;
    const auto rows = db.Query(std::string("SELECT name, created FROM ") + kIdentityTable + " ORDER BY created LIMIT 1");
    if (rows.empty() || !rows[0].at(0))
        return std::nullopt;
    return RecordIdentity{*rows[0][0], rows[0].at(1).value_or("")};
}

RecordIdentity EnsureRecordIdentity(RecordDatabase& db)
{
    if (auto found = ReadRecordIdentity(db))
        return *found;
    Transaction transaction(db);
    db.LockSchema(); // two stations giving one record two names
    db.Query(std::string("CREATE TABLE IF NOT EXISTS ") + kIdentityTable +
             " (name TEXT NOT NULL, created TEXT NOT NULL)");
    if (auto found = ReadRecordIdentity(db))
        return *found;
    db.Query(std::string("INSERT INTO ") + kIdentityTable + " (name, created) VALUES ($1, " + db.NowText() + ")",
             {newName()});
    auto made = ReadRecordIdentity(db);
    transaction.Commit();
    return *made;
}

} // namespace vr52lq::record
