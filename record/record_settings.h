#pragma once
#include <chrono>
#include <string>

// Where the production record lives and who writes into it.
namespace vr52lq::record {

struct RecordSettings {
    std::string url;     // PostgreSQL connection string; empty: the SQLite file
    std::string path;    // the SQLite file
    std::string station; // names this station in every record
    // What the station remembers of the record it numbers against
    // (station_memory.h); empty: it remembers nothing and refuses no record.
    std::string stationFile;
    // How long to wait for the PostgreSQL server to answer a connection when
    // neither `url` (connect_timeout) nor $PGCONNECT_TIMEOUT says: a server
    // that cannot be reached is told as such instead of after minutes.
    std::chrono::seconds connectTimeout{10};
    // How long a statement waits for a lock another station holds (SQLite's
    // busy limit; PostgreSQL's lock_timeout and statement_timeout unless the
    // connection string or the server sets them) before it gives up.
    std::chrono::seconds lockTimeout{15};
};

// $VR52LQ_RECORD_URL, $VR52LQ_RECORD_PATH (else DefaultRecordPath()),
// $VR52LQ_STATION (else the host name), and the station's memory of its
// record in the user's settings folder.
RecordSettings RecordSettingsFromEnvironment();

// $XDG_DATA_HOME/vr52lq/registro-producao.sqlite, or under
// ~/.local/share when XDG_DATA_HOME is not set; on Windows under
// %LOCALAPPDATA%.
std::string DefaultRecordPath();

// This machine's name, or "estação sem nome".
std::string HostName();

// Who is at this station, for a release by a person: the user logged in, or
// empty when the system does not say.
std::string UserName();

} // namespace vr52lq::record
