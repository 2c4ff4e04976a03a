#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What a station remembers of the record it numbers against, in a small file
// of the user's own: a station that has numbered never starts a record again
// on its own (a record file moved, a typo in its path, the server's address
// left out would otherwise hand out every number again).
//
//   [registro]
//   identidade=5f0c...   the record's name (record_identity.h)
//   local=/home/.../registro-producao.sqlite
//   desde=2026-12-16 09:12:40 -0300
//   numeros=1234
//
// UTF-8, as the path it names.
namespace vr52lq::record {

struct StationMemory {
    std::string identity; // empty: a file that could not be read (no record is taken for it)
    std::string location;
    std::string since;    // the station's clock, local time
    int64_t numbers = 0;  // sent to tags through it
};

// $VR52LQ_STATION_FILE, else $XDG_CONFIG_HOME/vr52lq/registro-da-estacao.ini
// (~/.config when it is not set; %APPDATA%\vr52lq on Windows).
std::string StationMemoryPath();

// nullopt when the station has none (it never numbered). A file that is there
// but cannot be read is a memory of an unknown record.
std::optional<StationMemory> ReadStationMemory(const std::string& path);

// Whole or not at all. Throws RecordError.
void WriteStationMemory(const std::string& path, const StationMemory& memory);

// "pelo registro 5f0c... em <local>, desde <desde>, com 1234 números", or
// what a memory that cannot be read says.
std::string MemoryText(const StationMemory& memory);

} // namespace vr52lq::record
