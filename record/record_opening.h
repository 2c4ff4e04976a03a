#pragma once
#include <memory>

#include "record_database.h"
#include "record_settings.h"

namespace vr52lq::record {

// The settings' file or server, opened as every part of the record opens it:
// the station's name checked before anything goes out (it goes into the
// server's connection and into every row), and a server's refusal told
// without the password the client may quote. Throws RecordError.
std::unique_ptr<RecordDatabase> OpenRecordDatabase(const RecordSettings& settings);

} // namespace vr52lq::record
