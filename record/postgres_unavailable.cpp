#include "record_database.h"
#include "record_error.h"

namespace vr52lq::record {

// Built without the PostgreSQL client: a server chosen in the settings is
// refused plainly instead of silently falling back to the local file, which
// would number tags outside the line's shared sequence.
std::unique_ptr<RecordDatabase> OpenPostgresDatabase(const PostgresServerSettings&)
{
    throw RecordError("Registro de produção: esta versão foi compilada sem PostgreSQL; "
                      "retire VR52LQ_RECORD_URL para usar o arquivo local.");
}

} // namespace vr52lq::record
