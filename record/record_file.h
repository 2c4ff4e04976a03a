#pragma once
#include <chrono>
#include <memory>
#include <string>

// The production record in a local SQLite file. Only a missing file starts a
// new record: a file that exists must hold one, whole, or it is refused with
// the reason and left as it is (a file emptied by a full disk or cut short by
// a bad copy would otherwise hand out every number again).
namespace vr52lq::record {

class RecordDatabase;

// True when something is at `path` (the record, or what stands in its place).
bool RecordFileExists(const std::string& path);

// Creates the record when the file is missing. Throws RecordError.
std::unique_ptr<RecordDatabase> OpenRecordFile(const std::string& path, std::chrono::seconds lockTimeout);

// Throws RecordError when the file at `path` is empty, is not an SQLite
// database, or is shorter than its own header says.
void CheckRecordFile(const std::string& path);

} // namespace vr52lq::record
