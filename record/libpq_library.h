#pragma once
#include <libpq-fe.h>

// The PostgreSQL client library, opened the first time a record on a server
// is used rather than linked: loading it (and the TLS, Kerberos and LDAP
// libraries it brings) at every start would cost each call of the tool some
// 7 ms, though most stations keep their record in a local file.
namespace vr52lq::record {

// The client calls the record makes, by the names libpq gives them.
struct Libpq {
    decltype(&::PQconnectdbParams) connectdbParams;
    decltype(&::PQfinish) finish;
    decltype(&::PQstatus) status;
    decltype(&::PQerrorMessage) errorMessage;
    decltype(&::PQhost) host;
    decltype(&::PQdb) db;
    decltype(&::PQsetNoticeProcessor) setNoticeProcessor;
    decltype(&::PQsetnonblocking) setnonblocking;
    decltype(&::PQsocket) socket;
    decltype(&::PQsendQueryParams) sendQueryParams;
    decltype(&::PQsetSingleRowMode) setSingleRowMode;
    decltype(&::PQflush) flush;
    decltype(&::PQconsumeInput) consumeInput;
    decltype(&::PQisBusy) isBusy;
    decltype(&::PQgetResult) getResult;
    decltype(&::PQgetCancel) getCancel;
    decltype(&::PQcancel) cancel;
    decltype(&::PQfreeCancel) freeCancel;
    decltype(&::PQresultStatus) resultStatus;
    decltype(&::PQresultErrorField) resultErrorField;
    decltype(&::PQresultErrorMessage) resultErrorMessage;
    decltype(&::PQntuples) ntuples;
    decltype(&::PQnfields) nfields;
    decltype(&::PQgetisnull) getisnull;
    decltype(&::PQgetvalue) getvalue;
    decltype(&::PQclear) clear;
};

// The library's calls, loaded at the first use; throws RecordError saying
// which library or call is missing (a later use tries again).
const Libpq& Pq();

} // namespace vr52lq::record
