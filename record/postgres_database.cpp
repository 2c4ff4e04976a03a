#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libpq_library.h"
#include "record_database.h"
#include "record_error.h"

namespace vr52lq::record {
namespace {
// The classes of error PostgreSQL reports for a unique key that refused a
// row, for a lock not given within lock_timeout, and for a statement cut at
// statement_timeout.
constexpr const char* kUniqueViolation = "23505";
constexpr const char* kLockNotAvailable = "55P03";
constexpr const char* kQueryCanceled = "57014";
// Any number of our own choosing: every station locks the same one while it
// creates the schema.
constexpr const char* kSchemaLockKey = "5235201";
// A server that vanished without closing the connection (a cable pulled, a
// machine switched off) is noticed after about a minute instead of never.
constexpr const char* kKeepalivesIdle = "30";
constexpr const char* kKeepalivesInterval = "10";
constexpr const char* kKeepalivesCount = "3";

using Result = std::unique_ptr<PGresult, decltype(Libpq::clear)>;

// The server's notices ("relation already exists, skipping") are no news to
// the technician; they would otherwise go to stderr.
void ignoreNotice(void*, const char*) {}

class PostgresDatabase : public RecordDatabase {
public:
    explicit PostgresDatabase(const PostgresServerSettings& server)
        : server_(server), conn_(connect(server), Pq().finish)
    {
        configure();
    }

    void Begin() override { Query("BEGIN"); }
    void Commit() override { Query("COMMIT"); }
    void Rollback() noexcept override { Result(Pq().exec(conn(), "ROLLBACK"), Pq().clear); }
    void LockSchema() override { Query("SELECT pg_advisory_xact_lock($1)", {kSchemaLockKey}); }
    const char* IdColumn() const override { return "BIGSERIAL PRIMARY KEY"; }
    // The server's clock decides for every station.
    const char* NowSeconds() const override { return "CAST(EXTRACT(EPOCH FROM now()) AS BIGINT)"; }
    const char* NowText() const override { return "to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')"; }
    bool ReadOnly() const override { return false; } // a role without rights is told at its first write

    bool HasTable(const std::string& name) override
    {
        const auto rows = Query("SELECT to_regclass($1) IS NOT NULL", {name});
        return !rows.empty() && rows[0][0] == Value{"t"};
    }

    std::string Location() const override
    {
        const char* host = Pq().host(conn());
        const char* db = Pq().db(conn());
        return std::string("servidor PostgreSQL ") + (host ? host : "") + " (" + (db ? db : "") + ")";
    }

    void Reconnect() override
    {
        Pq().reset(conn());
        configure();
    }

    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params = {}) override
    {
        std::vector<const char*> values;
        for (const auto& param : params)
            values.push_back(param ? param->c_str() : nullptr);
        Result result(Pq().execParams(conn(), sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                   nullptr, nullptr, 0),
                      Pq().clear);
        const ExecStatusType status = result ? Pq().resultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK)
            return {};
        if (status != PGRES_TUPLES_OK)
            failed(result.get());
        return rows(result.get());
    }

private:
    // Our settings come first: libpq keeps the last value given, so the
    // connection string wins, and leaving connect_timeout empty when
    // PGCONNECT_TIMEOUT is set lets the environment decide.
    static PGconn* connect(const PostgresServerSettings& server)
    {
        const std::string seconds =
            std::getenv("PGCONNECT_TIMEOUT") ? "" : std::to_string(server.connectTimeout.count());
        const char* const keywords[] = {"connect_timeout",     "keepalives",       "keepalives_idle",
                                        "keepalives_interval", "keepalives_count", "application_name",
                                        "dbname",              nullptr};
        const char* const values[] = {seconds.c_str(),     "1",
                                      kKeepalivesIdle,     kKeepalivesInterval,
                                      kKeepalivesCount,    server.applicationName.c_str(),
                                      server.url.c_str(),  nullptr};
        return Pq().connectdbParams(keywords, values, 1);
    }

    // After every connection: a lock held by another session, or a statement
    // the server cannot finish, is given up after the time limit instead of
    // holding the station without end. A limit the connection string, the
    // environment ($PGOPTIONS) or the server already sets is kept.
    void configure()
    {
        if (!conn_ || Pq().status(conn()) != CONNECTION_OK)
            fail("não foi possível conectar");
        Pq().setNoticeProcessor(conn(), ignoreNotice, nullptr);
        if (Pq().setClientEncoding(conn(), "UTF8") != 0)
            fail("o servidor não aceita textos em UTF-8");
        const std::string limit = std::to_string(server_.lockTimeout.count()) + "s";
        for (const char* setting : {"lock_timeout", "statement_timeout"})
            Query(std::string("SELECT set_config('") + setting + "', $1, false) WHERE current_setting('" + setting +
                      "') = '0'",
                  {limit});
        const auto limits = Query("SELECT current_setting('lock_timeout'), current_setting('statement_timeout')");
        lockLimit_ = limits.at(0).at(0).value_or("?");
        statementLimit_ = limits.at(0).at(1).value_or("?");
    }

    static std::vector<Row> rows(const PGresult* result)
    {
        std::vector<Row> rows;
        for (int r = 0; r < Pq().ntuples(result); ++r) {
            Row row;
            for (int c = 0; c < Pq().nfields(result); ++c)
                row.emplace_back(Pq().getisnull(result, r, c) ? Value{} : Value{Pq().getvalue(result, r, c)});
            rows.push_back(std::move(row));
        }
        return rows;
    }

    [[noreturn]] void failed(const PGresult* result) const
    {
        const char* field = result ? Pq().resultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const std::string state = field ? field : "";
        if (state == kUniqueViolation)
            throw UniqueViolation(Pq().resultErrorMessage(result));
        if (state == kLockNotAvailable)
            throw RecordError("Registro de produção no servidor PostgreSQL: outra estação mantém o registro "
                              "bloqueado há mais de " + lockLimit_ + "; tente de novo.");
        if (state == kQueryCanceled)
            throw RecordError("Registro de produção no servidor PostgreSQL: o servidor não respondeu em " +
                              statementLimit_ + "; tente de novo.");
        fail("falha ao ler ou gravar");
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        std::string reason = conn_ ? Pq().errorMessage(conn()) : "sem memória";
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.pop_back();
        throw RecordError("Registro de produção no servidor PostgreSQL: " + what + " (" + reason + ").");
    }

    PGconn* conn() const { return conn_.get(); }

    PostgresServerSettings server_;
    std::unique_ptr<PGconn, decltype(Libpq::finish)> conn_;
    std::string lockLimit_ = "?";
    std::string statementLimit_ = "?";
};
} // namespace

std::unique_ptr<RecordDatabase> OpenPostgresDatabase(const PostgresServerSettings& server)
{
    return std::make_unique<PostgresDatabase>(server);
}

} // namespace vr52lq::record
