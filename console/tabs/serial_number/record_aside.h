#pragma once
#include <memory>

#include "production_record.h"

namespace console {
class WindowServices;
}

// Opens the production record the environment names. A record server that
// cannot be reached keeps the opening waiting for its connection timeout, so
// it is opened aside while the window goes on (see RunAside). Throws
// RecordError; nullptr when other record work was under way and this click
// was refused.
std::unique_ptr<vr52lq::record::ProductionRecord> OpenRecordAside(console::WindowServices& window);
