#include "record_settings.h"

#include <unistd.h>

#include <cstdlib>

namespace vr52lq::record {
namespace {
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
} // namespace

std::string DefaultRecordPath()
{
    const std::string file = "/vr52lq/registro-producao.sqlite";
    if (const std::string data = environment("XDG_DATA_HOME"); !data.empty())
        return data + file;
    if (const std::string home = environment("HOME"); !home.empty())
        return home + "/.local/share" + file;
    return "." + file;
}

std::string HostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "estação sem nome";
    return name;
}

RecordSettings RecordSettingsFromEnvironment()
{
    RecordSettings settings;
    settings.url = environment("VR52LQ_RECORD_URL");
    settings.path = environment("VR52LQ_RECORD_PATH");
    if (settings.path.empty())
        settings.path = DefaultRecordPath();
    settings.station = environment("VR52LQ_STATION");
    if (settings.station.empty())
        settings.station = HostName();
    return settings;
}

} // namespace vr52lq::record
