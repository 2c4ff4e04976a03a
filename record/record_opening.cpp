/*
 * Picks the storage behind the record: an empty URL means the local SQLite file, anything else a
 * PostgreSQL server, and the caller gets the same RecordDatabase interface either way.
 */
#include "record_opening.h"

#include "record_error.h"
#include "record_file.h"
#include "record_texts.h"
#include "server_error_text.h"

namespace vr52lq::record {

std::unique_ptr<RecordDatabase> OpenRecordDatabase(const RecordSettings& settings)
{
    if (const auto problem = StationNameProblem(settings.station))
        throw RecordError("Registro de produção: " + *problem);
    if (settings.url.empty())
        return OpenRecordFile(settings.path, settings.lockTimeout);
    try {
        return OpenPostgresDatabase(
            {settings.url, settings.connectTimeout, settings.lockTimeout, "vr52lq " + settings.station});
    } catch (const RecordError& error) {
        // A subtype such as ServerSilent also leaves here as a plain RecordError.
        throw RecordError(ServerErrorText(error.what(), settings.url));
    }
}

} // namespace vr52lq::record
