#pragma once
#include <chrono>
#include <string>

// Where the production record lives and who writes into it.
namespace vr52lq::record {

struct RecordSettings {
    std::string url;     // PostgreSQL connection string; empty: the SQLite file
    std::string path;    // the SQLite file
    std::string station; // names this station in every record
    // A reservation that has waited this long for its write is taken to be
    // left over from a process that died, whichever station made it.
    std::chrono::seconds staleAfter{120};
    // How long to wait for the PostgreSQL server to answer a connection when
    // neither `url` (connect_timeout) nor $PGCONNECT_TIMEOUT says: a server
    // that cannot be reached is told as such instead of after minutes.
    std::chrono::seconds connectTimeout{10};
};

// $VR52LQ_RECORD_URL, $VR52LQ_RECORD_PATH (else DefaultRecordPath()) and
// $VR52LQ_STATION (else the host name).
RecordSettings RecordSettingsFromEnvironment();

// $XDG_DATA_HOME/vr52lq/registro-producao.sqlite, or under
// ~/.local/share when XDG_DATA_HOME is not set; on Windows under
// %LOCALAPPDATA%.
std::string DefaultRecordPath();

std::string HostName();

} // namespace vr52lq::record
