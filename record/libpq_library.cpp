#include "libpq_library.h"

#include <string>

#include "os/record_platform.h"
#include "record_error.h"

namespace vr52lq::record {
namespace {

const char* const kLibraryName = platform::kPostgresClientLibrary;

[[noreturn]] void unavailable(const std::string& reason)
{
    throw RecordError(std::string("Registro de produção no servidor PostgreSQL: a biblioteca do cliente (") +
                      kLibraryName + ") não pôde ser carregada: " + reason + ".");
}

template <typename Function>
void bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(platform::SharedLibraryFunction(library, name));
    if (function == nullptr)
        unavailable(std::string("falta a função ") + name);
}

Libpq load()
{
    std::string reason;
    void* library = platform::OpenSharedLibrary(kLibraryName, reason);
    if (library == nullptr)
        unavailable(reason);
    // Kept open for the life of the program: connections outlive any one call.
    Libpq pq{};
    bind(library, "PQconnectdbParams", pq.connectdbParams);
    bind(library, "PQfinish", pq.finish);
    bind(library, "PQstatus", pq.status);
    bind(library, "PQerrorMessage", pq.errorMessage);
    bind(library, "PQhost", pq.host);
    bind(library, "PQdb", pq.db);
    bind(library, "PQsetNoticeProcessor", pq.setNoticeProcessor);
    bind(library, "PQsetnonblocking", pq.setnonblocking);
    bind(library, "PQsocket", pq.socket);
    bind(library, "PQsendQueryParams", pq.sendQueryParams);
    bind(library, "PQsetSingleRowMode", pq.setSingleRowMode);
    bind(library, "PQflush", pq.flush);
    bind(library, "PQconsumeInput", pq.consumeInput);
    bind(library, "PQisBusy", pq.isBusy);
    bind(library, "PQgetResult", pq.getResult);
    bind(library, "PQgetCancel", pq.getCancel);
    bind(library, "PQcancel", pq.cancel);
    bind(library, "PQfreeCancel", pq.freeCancel);
    bind(library, "PQresultStatus", pq.resultStatus);
    bind(library, "PQresultErrorField", pq.resultErrorField);
    bind(library, "PQresultErrorMessage", pq.resultErrorMessage);
    bind(library, "PQntuples", pq.ntuples);
    bind(library, "PQnfields", pq.nfields);
    bind(library, "PQgetisnull", pq.getisnull);
    bind(library, "PQgetvalue", pq.getvalue);
    bind(library, "PQclear", pq.clear);
    return pq;
}

} // namespace

const Libpq& Pq()
{
    // A throwing initialiser leaves it to be tried again at the next call.
    static const Libpq pq = load();
    return pq;
}

} // namespace vr52lq::record
