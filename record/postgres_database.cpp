#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "record_database.h"
#include "record_error.h"

namespace vr52lq::record {
namespace {
// The class of error PostgreSQL reports for a unique key that refused a row.
constexpr const char* kUniqueViolation = "23505";
// Any number of our own choosing: every station locks the same one while it
// creates the schema.
constexpr const char* kSchemaLockKey = "5235201";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

class PostgresDatabase : public RecordDatabase {
public:
    PostgresDatabase(const std::string& url, std::chrono::seconds connectTimeout)
        : conn_(connect(url, connectTimeout), &PQfinish)
    {
        if (!conn_ || PQstatus(conn()) != CONNECTION_OK)
            fail("não foi possível conectar");
        if (PQsetClientEncoding(conn(), "UTF8") != 0)
            fail("o servidor não aceita textos em UTF-8");
    }

    void Begin() override { Query("BEGIN"); }
    void Commit() override { Query("COMMIT"); }
    void Rollback() noexcept override { Result(PQexec(conn(), "ROLLBACK"), &PQclear); }
    void LockSchema() override { Query("SELECT pg_advisory_xact_lock($1)", {kSchemaLockKey}); }
    const char* IdColumn() const override { return "BIGSERIAL PRIMARY KEY"; }

    std::string Location() const override
    {
        const char* host = PQhost(conn());
        const char* db = PQdb(conn());
        return std::string("servidor PostgreSQL ") + (host ? host : "") + " (" + (db ? db : "") + ")";
    }

    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params = {}) override
    {
        std::vector<const char*> values;
        for (const auto& param : params)
            values.push_back(param ? param->c_str() : nullptr);
        Result result(PQexecParams(conn(), sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                   nullptr, nullptr, 0),
                      &PQclear);
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK)
            return {};
        if (status != PGRES_TUPLES_OK) {
            const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
            if (state != nullptr && std::strcmp(state, kUniqueViolation) == 0)
                throw UniqueViolation(PQresultErrorMessage(result.get()));
            fail("falha ao ler ou gravar");
        }
        return rows(result.get());
    }

private:
    // Our timeout comes first: libpq keeps the last value given, so a
    // connect_timeout in the string wins, and leaving it empty when
    // PGCONNECT_TIMEOUT is set lets the environment decide.
    static PGconn* connect(const std::string& url, std::chrono::seconds connectTimeout)
    {
        const std::string seconds = std::getenv("PGCONNECT_TIMEOUT") ? "" : std::to_string(connectTimeout.count());
        const char* const keywords[] = {"connect_timeout", "dbname", nullptr};
        const char* const values[] = {seconds.c_str(), url.c_str(), nullptr};
        return PQconnectdbParams(keywords, values, 1);
    }

    static std::vector<Row> rows(const PGresult* result)
    {
        std::vector<Row> rows;
        for (int r = 0; r < PQntuples(result); ++r) {
            Row row;
            for (int c = 0; c < PQnfields(result); ++c)
                row.emplace_back(PQgetisnull(result, r, c) ? Value{} : Value{PQgetvalue(result, r, c)});
            rows.push_back(std::move(row));
        }
        return rows;
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        std::string reason = conn_ ? PQerrorMessage(conn()) : "sem memória";
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.pop_back();
        throw RecordError("Registro de produção no servidor PostgreSQL: " + what + " (" + reason + ").");
    }

    PGconn* conn() const { return conn_.get(); }

    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};
} // namespace

std::unique_ptr<RecordDatabase> OpenPostgresDatabase(const std::string& url, std::chrono::seconds connectTimeout)
{
    return std::make_unique<PostgresDatabase>(url, connectTimeout);
}

} // namespace vr52lq::record
