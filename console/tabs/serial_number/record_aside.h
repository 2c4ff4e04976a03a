#pragma once
#include <functional>
#include <memory>

#include "production_record.h"

namespace console {
class WindowServices;
}

// The production record from the window. Every call to it may wait on a
// record server or on a lock another station holds, up to the record's time
// limits, so each one runs aside while the window goes on (see RunAside).

// Opens the production record the environment names. Throws RecordError;
// nullptr when other record work was under way and this click was refused.
std::unique_ptr<vr52lq::record::ProductionRecord> OpenRecordAside(console::WindowServices& window);

// Opens the record and runs `work` on it, both aside. False when refused as
// above; throws RecordError.
bool WithRecordAside(console::WindowServices& window,
                     const std::function<void(vr52lq::record::ProductionRecord& record)>& work);

// A person's answer: the station numbers through the record the environment
// names from now on, started when it is missing. Throws RecordError.
bool StartRecordAside(console::WindowServices& window);

// One call to a record already open. Throws RecordError, also when it was
// refused (another piece of work under way).
void RecordCallAside(console::WindowServices& window, const std::function<void()>& call);
