/*
 * Keeps the station's note of its record as a one-section INI text and words it for the
 * technician. Reading tells a missing file (nullopt) from an unreadable one (a memory with an
 * empty identity), and callers have to keep the two apart. Writing replaces the whole file, so
 * lines added by hand are lost. The keys are spelled out in both the reader and the writer and
 * have to stay the same in both.
 */
#include "station_memory.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "os/file_platform.h"
#include "os/utf8_path.h"
#include "host/record_platform.h"
#include "record_error.h"

namespace vr52lq::record {
namespace {
constexpr const char* kSection = "[registro]";

std::optional<std::string> valueOf(const std::string& line, const char* key)
{
    // With the "=" in the prefix, "local" does not match "localidade=x"; a further "=" inside the
    // value is kept.
    const std::string prefix = std::string(key) + "=";
    if (!line.starts_with(prefix))
        return std::nullopt;
    return line.substr(prefix.size());
}
} // namespace

std::string StationMemoryPath()
{
    if (std::string named = platform::Environment("VR52LQ_STATION_FILE"); !named.empty())
        return named;
    const char separator = vr52lq::platform::kPathSeparator;
    return vr52lq::platform::UserSettingsFolder() + separator + "vr52lq" + separator + "registro-da-estacao.ini";
}

std::optional<StationMemory> ReadStationMemory(const std::string& path)
{
    std::error_code ec;
    // When the check itself fails, ec is set and the file is not taken for missing; the read below
    // then decides.
    if (!std::filesystem::exists(vr52lq::platform::PathFromUtf8(path), ec) && !ec)
        return std::nullopt;
    std::string reason;
    const auto bytes = vr52lq::platform::ReadWholeFile(path, reason);
    StationMemory memory;
    if (!bytes)
        return memory;
    std::istringstream in(*bytes);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        // The file is written with CRLF and getline leaves the CR, which would keep the section
        // line from matching.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("["))
            inSection = line == kSection;
        if (!inSection)
            continue;
        // Unknown keys are skipped and a repeated key keeps its last value. A count that is empty
        // or not all digits, such as "-5", leaves `numbers` as it was.
        if (auto value = valueOf(line, "identidade"))
            memory.identity = *value;
        else if (auto value = valueOf(line, "local"))
            memory.location = *value;
        else if (auto value = valueOf(line, "desde"))
            memory.since = *value;
        else if (auto value = valueOf(line, "numeros"); value && !value->empty() &&
                                                         value->find_first_not_of("0123456789") == std::string::npos)
            memory.numbers = std::stoll(*value);
    }
    return memory;
}

void WriteStationMemory(const std::string& path, const StationMemory& memory)
{
    std::error_code ec;
    // The error is not looked at here: without the folder, the replacement below fails and gives
    // the reason.
    std::filesystem::create_directories(vr52lq::platform::PathFromUtf8(path).parent_path(), ec);
    const std::string bytes = std::string(kSection) + "\r\nidentidade=" + memory.identity +
                              "\r\nlocal=" + memory.location + "\r\ndesde=" + memory.since +
                              "\r\nnumeros=" + std::to_string(memory.numbers) + "\r\n";
    // The message says nothing was sent to the reader, so this has to run before the tag is
    // written.
    if (const auto reason = vr52lq::platform::ReplaceFileWhole(path, bytes))
        throw RecordError("Registro de produção: não foi possível guardar em " + path +
                          " qual registro esta estação usa (" + *reason + "); nada foi enviado ao leitor.");
}

std::string MemoryText(const StationMemory& memory)
{
    if (memory.identity.empty())
        return "por um registro que o arquivo desta estação não diz qual é";
    return "pelo registro " + memory.identity + " em " + memory.location + ", desde " + memory.since + ", com " +
           std::to_string(memory.numbers) + (memory.numbers == 1 ? " número" : " números");
}

} // namespace vr52lq::record
