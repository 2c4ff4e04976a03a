/*
 * Fills the settings a record is opened with from environment variables, taking the path and the
 * station from the platform layer when theirs come back empty. The URL has no such fallback: an
 * empty one stays empty and selects the SQLite file.
 */
#include "record_settings.h"

#include "host/record_platform.h"
#include "station_memory.h"

namespace vr52lq::record {

std::string DefaultRecordPath()
{
    // Composed by appending to a copy: GCC 12 reports a false overlapping
    // copy (-Wrestrict) in Release builds for `folder = "."` followed by `+`.
    const std::string data = platform::UserDataFolder();
    // With no user data folder the path becomes relative, so which file is opened then depends on
    // the directory the program was started in.
    std::string folder = data.empty() ? std::string(".") : data;
    const char separator = platform::PathSeparator();
    return folder.append(1, separator).append("vr52lq").append(1, separator).append("registro-producao.sqlite");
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
    settings.stationFile = StationMemoryPath();
    return settings;
}

} // namespace vr52lq::record
