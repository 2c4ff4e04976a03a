#pragma once
#include <libpq-fe.h>

namespace vr52lq::record {

// Asks the server to stop the statement running on `conn`, waiting a little
// for the request to go out: libpq sends it over a connection of its own,
// opened without a time limit, so a server whose machine does not answer at
// all is left to notice the closed connection instead.
void CancelStatement(PGconn* conn);

} // namespace vr52lq::record
