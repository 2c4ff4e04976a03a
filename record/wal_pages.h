#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>

// What an SQLite write-ahead log beside a file holds: the pages of its
// committed frames, and the size in pages the database has after its last
// commit. Frames after the last commit, or whose checksum or salt does not
// match, are what SQLite itself ignores, and are left out here too.
namespace vr52lq::record {

struct WalPages {
    uint32_t pageSize = 0;
    uint32_t databasePages = 0; // after the last commit
    std::set<uint32_t> pages;   // in committed frames
};

// nullopt when the log is missing, holds no committed frame, or is not one.
std::optional<WalPages> ReadWalPages(const std::string& walPath);

} // namespace vr52lq::record
