#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "record_database.h"
#include "record_error.h"

namespace vr52lq::record {
namespace {
// Another station holding the write lock gets this long to finish.
constexpr int kBusyTimeoutMs = 15000;

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) { rc_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    bool prepared() const { return rc_ == SQLITE_OK; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

class SqliteDatabase : public RecordDatabase {
public:
    explicit SqliteDatabase(std::string path) : path_(std::move(path))
    {
        std::error_code ec;
        // The path is UTF-8 on every system (the Windows code page would lose accents).
        const std::u8string utf8(path_.begin(), path_.end());
        std::filesystem::create_directories(std::filesystem::path(utf8).parent_path(), ec);
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        sqlite3* handle = nullptr;
        const int rc = sqlite3_open_v2(path_.c_str(), &handle, flags, nullptr);
        db_.reset(handle); // closed even when the open failed
        if (rc != SQLITE_OK)
            fail("não foi possível abrir");
        sqlite3_busy_timeout(db(), kBusyTimeoutMs);
        const auto mode = switchToWal();
        if (mode.empty() || mode[0].empty() || mode[0][0] != "wal")
            throw RecordError("Registro de produção " + path_ + ": o arquivo não aceita o modo WAL.");
        // NORMAL would let a pulled plug take the last commits with it.
        Query("PRAGMA synchronous=FULL");
    }
    void Begin() override { Query("BEGIN IMMEDIATE"); }
    void Commit() override { Query("COMMIT"); }
    void Rollback() noexcept override { sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr); }
    void LockSchema() override {} // BEGIN IMMEDIATE already holds the file's write lock
    const char* IdColumn() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    std::string Location() const override { return path_; }

    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params = {}) override
    {
        Statement stmt(db(), sql);
        if (!stmt.prepared())
            fail("comando recusado");
        bind(stmt.get(), params);
        std::vector<Row> rows;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
            rows.push_back(row(stmt.get()));
        if (rc == SQLITE_CONSTRAINT && sqlite3_extended_errcode(db()) == SQLITE_CONSTRAINT_UNIQUE)
            throw UniqueViolation(sqlite3_errmsg(db()));
        if (rc != SQLITE_DONE)
            fail("falha ao ler ou gravar");
        return rows;
    }

private:
    // Switching a new file to write-ahead logging takes it whole for a moment,
    // and SQLite answers "busy" to anyone else at once, without its busy
    // handler: a station opening the same new file just then (the window and
    // the tool, say) tries again, within the same time as for any lock.
    std::vector<Row> switchToWal()
    {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(kBusyTimeoutMs);
        for (milliseconds pause(1);; pause = std::min(pause * 2, milliseconds(50))) {
            try {
                return Query("PRAGMA journal_mode=WAL");
            } catch (const RecordError&) {
                if (sqlite3_errcode(db()) != SQLITE_BUSY || steady_clock::now() + pause > deadline)
                    throw;
            }
            std::this_thread::sleep_for(pause);
        }
    }

    void bind(sqlite3_stmt* stmt, const std::vector<Value>& params)
    {
        for (std::size_t i = 0; i < params.size(); ++i) {
            std::string name = "$";
            name += std::to_string(i + 1);
            const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
            if (index == 0)
                continue;
            if (params[i])
                sqlite3_bind_text(stmt, index, params[i]->c_str(), static_cast<int>(params[i]->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(stmt, index);
        }
    }

    static Row row(sqlite3_stmt* stmt)
    {
        Row row;
        for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
            const auto* text = sqlite3_column_text(stmt, column);
            if (text == nullptr)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
        }
        return row;
    }

    [[noreturn]] void fail(const std::string& what)
    {
        const std::string reason = db_ != nullptr ? sqlite3_errmsg(db()) : "sem memória";
        throw RecordError("Registro de produção " + path_ + ": " + what + " (" + reason + ").");
    }

    sqlite3* db() const { return db_.get(); }

    std::string path_;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
};
} // namespace

std::unique_ptr<RecordDatabase> OpenSqliteDatabase(const std::string& path)
{
    return std::make_unique<SqliteDatabase>(path);
}

} // namespace vr52lq::record
