#include "record_settings.h"

#include "record_platform.h"

namespace vr52lq::record {

std::string DefaultRecordPath()
{
    std::string folder = platform::UserDataFolder();
    if (folder.empty())
        folder = ".";
    const char separator = platform::PathSeparator();
    return folder + separator + "vr52lq" + separator + "registro-producao.sqlite";
}

std::string HostName()
{
    const std::string name = platform::MachineName();
    return name.empty() ? "estação sem nome" : name;
}

std::string UserName()
{
    return platform::LoggedInUser();
}

RecordSettings RecordSettingsFromEnvironment()
{
    RecordSettings settings;
    settings.url = platform::Environment("VR52LQ_RECORD_URL");
    settings.path = platform::Environment("VR52LQ_RECORD_PATH");
    if (settings.path.empty())
        settings.path = DefaultRecordPath();
    settings.station = platform::Environment("VR52LQ_STATION");
    if (settings.station.empty())
        settings.station = HostName();
    return settings;
}

} // namespace vr52lq::record
