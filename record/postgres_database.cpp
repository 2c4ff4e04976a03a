#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "libpq_library.h"
#include "postgres_cancel.h"
#include "record_database.h"
#include "record_error.h"
#include "host/socket_wait.h"

namespace vr52lq::record {
namespace {
using std::chrono::milliseconds;
using std::chrono::seconds;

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
// The station waits for each answer the longest of the server's own limits
// and this much more: the server's word on a lock comes first, and a server
// that says nothing at all (its process stopped, its machine frozen; its
// kernel still answers the keepalives) is given up all the same.
constexpr seconds kAnswerMargin{5};
constexpr const char* kPrefix = "Registro de produção no servidor PostgreSQL: ";

using Result = std::unique_ptr<PGresult, decltype(Libpq::clear)>;
using Clock = std::chrono::steady_clock;

Result own(PGresult* result) { return Result(result, Pq().clear); }

// The server's notices ("relation already exists, skipping") are no news to
// the technician; they would otherwise go to stderr.
void ignoreNotice(void*, const char*) {}

milliseconds settingMs(const Value& value)
{
    try {
        return milliseconds(value ? std::stoll(*value) : 0);
    } catch (const std::exception&) {
        return milliseconds(0);
    }
}

class PostgresDatabase : public RecordDatabase {
public:
    explicit PostgresDatabase(const PostgresServerSettings& server) : server_(server) { open(); }

    void Begin() override { Query("BEGIN"); }
    void Commit() override { Query("COMMIT"); }
    void Rollback() noexcept override
    {
        try {
            if (conn_)
                Query("ROLLBACK");
        } catch (const RecordError&) {
            // A transaction whose connection is gone ended with it.
        }
    }
    void LockSchema() override { Query("SELECT pg_advisory_xact_lock($1)", {kSchemaLockKey}); }
    const char* IdColumn() const override { return "BIGSERIAL PRIMARY KEY"; }
    // The server's clock decides for every station.
    const char* NowSeconds() const override { return "CAST(EXTRACT(EPOCH FROM now()) AS BIGINT)"; }
    const char* NowText() const override { return "to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')"; }
    bool ReadOnly() const override { return false; } // a role without rights is told at its first write
    std::string Location() const override { return location_; }

    bool HasTable(const std::string& name) override
    {
        const auto rows = Query("SELECT to_regclass($1) IS NOT NULL", {name});
        return !rows.empty() && rows[0][0] == Value{"t"};
    }

    void Reconnect() override
    {
        conn_.reset();
        open();
    }

    void SetLockWait(std::optional<milliseconds> brief) override
    {
        Query("SELECT set_config('lock_timeout', $1, false)",
              {brief ? std::to_string(brief->count()) + "ms" : lockLimit_});
    }

    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params = {}) override
    {
        std::vector<Row> rows;
        QueryEach(sql, params, [&rows](const Row& row) {
            rows.push_back(row);
            return true;
        });
        return rows;
    }

    // Every result is read to its end, also when the rows are no longer
    // wanted or `each` threw, so that the connection is ready for the next
    // statement.
    void QueryEach(const std::string& sql, const std::vector<Value>& params, const RowSink& each) override
    {
        send(sql, params);
        bool wanted = true;
        std::exception_ptr thrown;
        Result error = own(nullptr);
        while (Result result = next()) {
            const ExecStatusType status = Pq().resultStatus(result.get());
            if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK)
                wanted = wanted && hand(result.get(), each, thrown);
            else if (status != PGRES_COMMAND_OK && !error)
                error = std::move(result);
        }
        if (thrown)
            std::rethrow_exception(thrown);
        if (error)
            failed(error.get());
    }

private:
    // Our settings come first: libpq keeps the last value given, so the
    // connection string wins, and leaving connect_timeout empty when
    // PGCONNECT_TIMEOUT is set lets the environment decide. The texts travel
    // in UTF-8 whatever the connection string says.
    static PGconn* connect(const PostgresServerSettings& server)
    {
        const std::string seconds =
            std::getenv("PGCONNECT_TIMEOUT") ? "" : std::to_string(server.connectTimeout.count());
        const char* const keywords[] = {"connect_timeout",     "keepalives",       "keepalives_idle",
                                        "keepalives_interval", "keepalives_count", "application_name",
                                        "dbname",              "client_encoding",  nullptr};
        const char* const values[] = {seconds.c_str(),    "1",
                                      kKeepalivesIdle,    kKeepalivesInterval,
                                      kKeepalivesCount,   server.applicationName.c_str(),
                                      server.url.c_str(), "UTF8",
                                      nullptr};
        return Pq().connectdbParams(keywords, values, 1);
    }

    // Connecting is bounded by connect_timeout; every statement after it by
    // the station's own wait on the socket, so the connection never blocks.
    void open()
    {
        conn_.reset(connect(server_));
        if (!conn_ || Pq().status(conn()) != CONNECTION_OK)
            fail("não foi possível conectar");
        Pq().setNoticeProcessor(conn(), ignoreNotice, nullptr);
        if (Pq().setnonblocking(conn(), 1) != 0)
            fail("não foi possível conectar");
        const char* host = Pq().host(conn());
        const char* db = Pq().db(conn());
        location_ = std::string("servidor PostgreSQL ") + (host ? host : "") + " (" + (db ? db : "") + ")";
        answerLimit_ = server_.lockTimeout + kAnswerMargin;
        configure();
    }

    // A lock held by another session is given up after the time limit
    // instead of holding the station without end. A limit the connection
    // string, the environment ($PGOPTIONS) or the server already sets is
    // kept, and so is a statement_timeout they set.
    void configure()
    {
        const std::string limit = std::to_string(server_.lockTimeout.count()) + "s";
        Query("SELECT set_config('lock_timeout', $1, false) WHERE current_setting('lock_timeout') = '0'", {limit});
        const auto limits = Query("SELECT current_setting('lock_timeout'), current_setting('statement_timeout'), "
                                  "(SELECT setting FROM pg_settings WHERE name = 'lock_timeout'), "
                                  "(SELECT setting FROM pg_settings WHERE name = 'statement_timeout')");
        lockLimit_ = limits.at(0).at(0).value_or("?");
        statementLimit_ = limits.at(0).at(1).value_or("?");
        const milliseconds longest = std::max(settingMs(limits[0].at(2)), settingMs(limits[0].at(3)));
        answerLimit_ = std::chrono::ceil<seconds>(longest) + kAnswerMargin;
    }

    void send(const std::string& sql, const std::vector<Value>& params)
    {
        if (!conn_)
            throw RecordError(std::string(kPrefix) + "sem conexão com o servidor; tente de novo.");
        std::vector<const char*> values;
        for (const auto& param : params)
            values.push_back(param ? param->c_str() : nullptr);
        if (!Pq().sendQueryParams(conn(), sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                  nullptr, nullptr, 0))
            fail("falha ao enviar o comando");
        Pq().setSingleRowMode(conn()); // rows come one by one, not gathered whole
        const auto deadline = Clock::now() + answerLimit_;
        for (int left = Pq().flush(conn()); left != 0; left = Pq().flush(conn())) {
            if (left < 0)
                fail("falha ao enviar o comando");
            waitForServer(true, deadline);
            if (!Pq().consumeInput(conn()))
                fail("a conexão com o servidor caiu");
        }
    }

    // The next result of the statement (a row, in single-row mode), or
    // nullptr after the last; each within the station's own limit.
    Result next()
    {
        const auto deadline = Clock::now() + answerLimit_;
        while (Pq().isBusy(conn())) {
            waitForServer(false, deadline);
            if (!Pq().consumeInput(conn()))
                fail("a conexão com o servidor caiu");
        }
        return own(Pq().getResult(conn()));
    }

    void waitForServer(bool toWrite, Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        switch (platform::WaitForSocket(Pq().socket(conn()), toWrite, std::max(left, milliseconds(0)))) {
        case platform::SocketState::Ready:
            return;
        case platform::SocketState::TimedOut:
            giveUp();
        case platform::SocketState::Failed:
            break;
        }
        fail("a conexão com o servidor caiu");
    }

    // The server's process may be stopped with the station's locks: it is
    // asked to cancel the statement, and the connection is closed, which
    // ends the session's transaction once the server runs again.
    [[noreturn]] void giveUp()
    {
        CancelStatement(conn());
        conn_.reset();
        throw ServerSilent(std::string(kPrefix) + "o servidor não respondeu em " +
                           std::to_string(answerLimit_.count()) +
                           " s; o comando foi cancelado e a conexão fechada. Tente de novo.");
    }

    // False once `each` wants no more rows or threw (kept in `thrown`).
    static bool hand(const PGresult* result, const RowSink& each, std::exception_ptr& thrown)
    {
        for (int r = 0; r < Pq().ntuples(result); ++r) {
            Row row;
            for (int c = 0; c < Pq().nfields(result); ++c)
                row.emplace_back(Pq().getisnull(result, r, c) ? Value{} : Value{Pq().getvalue(result, r, c)});
            try {
                if (!each(row))
                    return false;
            } catch (...) {
                thrown = std::current_exception();
                return false;
            }
        }
        return true;
    }

    [[noreturn]] void failed(const PGresult* result) const
    {
        const char* field = Pq().resultErrorField(result, PG_DIAG_SQLSTATE);
        const std::string state = field ? field : "";
        if (state == kUniqueViolation)
            throw UniqueViolation(Pq().resultErrorMessage(result));
        if (state == kLockNotAvailable)
            throw RecordError(std::string(kPrefix) + "outra estação mantém o registro bloqueado há mais de " +
                              lockLimit_ + "; tente de novo.");
        if (state == kQueryCanceled)
            throw RecordError(std::string(kPrefix) + "o servidor não terminou o comando em " + statementLimit_ +
                              " (statement_timeout); tente de novo.");
        fail("falha ao ler ou gravar");
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        std::string reason = conn_ ? Pq().errorMessage(conn()) : "sem memória";
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.pop_back();
        throw RecordError(std::string(kPrefix) + what + " (" + reason + ").");
    }

    PGconn* conn() const { return conn_.get(); }

    PostgresServerSettings server_;
    std::unique_ptr<PGconn, decltype(Libpq::finish)> conn_{nullptr, Pq().finish};
    std::string location_ = "servidor PostgreSQL";
    std::string lockLimit_ = "?";
    std::string statementLimit_ = "?";
    seconds answerLimit_{20};
};
} // namespace

std::unique_ptr<RecordDatabase> OpenPostgresDatabase(const PostgresServerSettings& server)
{
    return std::make_unique<PostgresDatabase>(server);
}

} // namespace vr52lq::record
