#include "record_aside.h"

#include "record_error.h"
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

bool WithRecordAside(console::WindowServices& window, const std::function<void(record::ProductionRecord&)>& work)
{
    return console::RunAside(window, [&work] {
        // The record closes when this lambda ends, so `work` must not keep a reference to it.
        record::ProductionRecord opened(record::RecordSettingsFromEnvironment());
        work(opened);
    });
}

bool StartRecordAside(console::WindowServices& window)
{
    return console::RunAside(window, [] {
        record::ProductionRecord(record::RecordSettingsFromEnvironment(), record::RecordStart::New);
    });
}

void RecordCallAside(console::WindowServices& window, const std::function<void()>& call)
{
    if (!console::RunAside(window, call))
        throw record::RecordError("Registro de produção: outra operação do registro está em andamento; tente de "
                                  "novo.");
}
