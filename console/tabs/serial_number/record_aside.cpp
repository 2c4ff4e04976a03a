#include "record_aside.h"

#include "work_aside.h"

namespace record = vr52lq::record;

std::unique_ptr<record::ProductionRecord> OpenRecordAside(console::WindowServices& window)
{
    std::unique_ptr<record::ProductionRecord> opened;
    console::RunAside(window, [&opened] {
        opened = std::make_unique<record::ProductionRecord>(record::RecordSettingsFromEnvironment());
    });
    return opened;
}
