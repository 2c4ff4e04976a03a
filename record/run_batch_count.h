#pragma once
#include "run_record.h"

namespace vr52lq::record {

class RecordDatabase;

// The batch report, counted by the database in a few aggregate queries:
// only the lists of counts come back, never the runs. Inside the record only.
BatchReport CountBatch(RecordDatabase& db, const BatchFilter& filter);

} // namespace vr52lq::record
