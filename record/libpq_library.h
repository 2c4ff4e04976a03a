#pragma once
#include <libpq-fe.h>

// The PostgreSQL client library, opened the first time a record on a server
// is used rather than linked: loading it (and the TLS, Kerberos and LDAP
// libraries it brings) at every start would cost each call of the tool some
// 7 ms, though most stations keep their record in a local file. The same on
// every system: libpq.so.5 through dlopen, libpq.dll (beside the program,
// with OpenSSL's DLLs) through LoadLibrary.
namespace vr52lq::record {

// The client calls the record makes: Pq().name is libpq's PQname. A call
// listed here is looked up when the library is opened; one the library
// lacks refuses the record with its name.
#define VR52LQ_LIBPQ_FUNCTIONS(X)                                                                          \
    X(connectdbParams) X(finish) X(status) X(errorMessage) X(host) X(db) X(setNoticeProcessor) X(setnonblocking) \
    X(socket) X(sendQueryParams) X(setSingleRowMode) X(flush) X(consumeInput) X(isBusy) X(getResult)           \
    X(getCancel) X(cancel) X(freeCancel) X(resultStatus) X(resultErrorField) X(resultErrorMessage) X(ntuples)  \
    X(nfields) X(getisnull) X(getvalue) X(clear)

struct Libpq {
#define VR52LQ_LIBPQ_MEMBER(name) decltype(&::PQ##name) name;
    VR52LQ_LIBPQ_FUNCTIONS(VR52LQ_LIBPQ_MEMBER)
#undef VR52LQ_LIBPQ_MEMBER
};

// The library's calls, loaded at the first use; throws RecordError saying
// which library or call is missing (a later use tries again).
const Libpq& Pq();

} // namespace vr52lq::record
