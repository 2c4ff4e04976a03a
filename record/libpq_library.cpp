#include "libpq_library.h"

#include <string>

#include "host/record_platform.h"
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
    // The type comes from the field and the address from the name, and the compiler cannot check
    // that they belong together: each pair passed by load must match.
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
#define VR52LQ_LIBPQ_BIND(name) bind(library, "PQ" #name, pq.name);
    VR52LQ_LIBPQ_FUNCTIONS(VR52LQ_LIBPQ_BIND)
#undef VR52LQ_LIBPQ_BIND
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
