#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "os/utf8_path.h"
#include "record_database.h"
#include "record_error.h"
#include "record_schema.h"
#include "sqlite_reader_vfs.h"

namespace vr52lq::record {
namespace {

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
    explicit SqliteDatabase(const SqliteFile& file)
        : path_(file.path), shown_(file.shownAs.empty() ? file.path : file.shownAs), lockTimeout_(file.lockTimeout)
    {
        if (file.create) {
            std::error_code ec;
            std::filesystem::create_directories(vr52lq::platform::PathFromUtf8(path_).parent_path(), ec);
            open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            startWriting();
            return;
        }
        // Without SQLITE_OPEN_CREATE an existing file that cannot be written
        // is opened for reading, and a file that is gone is not made anew.
        // Nothing is read through it yet: reading may already write (a log
        // folded in, a journal rolled back), so the file is first looked at
        // through a way that writes nothing.
        open(path_, SQLITE_OPEN_READWRITE);
        const bool mayWrite = !ReadOnly();
        openReader();
        if (!isRecord())
            throw RecordError("Registro de produção " + shown_ + ": o arquivo não é um registro de produção.");
        if (!mayWrite)
            return; // reads on through the reader, leaving nothing beside the file
        open(path_, SQLITE_OPEN_READWRITE);
        if (ReadOnly())
            openReader(); // its rights changed meanwhile
        else
            startWriting();
    }
    void Begin() override { Query("BEGIN IMMEDIATE"); }
    void Commit() override { Query("COMMIT"); }
    void Rollback() noexcept override { sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr); }
    void LockSchema() override {} // BEGIN IMMEDIATE already holds the file's write lock
    const char* IdColumn() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    // SQLite lives on this one machine: its clock is the record's.
    const char* NowSeconds() const override { return "CAST(strftime('%s', 'now') AS INTEGER)"; }
    const char* NowText() const override { return "strftime('%Y-%m-%d %H:%M:%S', 'now')"; }
    std::string Location() const override { return shown_; }
    bool ReadOnly() const override { return sqlite3_db_readonly(db(), "main") == 1; }
    void Reconnect() override {} // a file has no connection to lose

    bool HasTable(const std::string& name) override
    {
        const auto rows = Query("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = $1", {name});
        return !rows.empty() && rows[0][0] && *rows[0][0] != "0";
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

    // Stepped row by row: a listing of the whole record holds one row at a time.
    void QueryEach(const std::string& sql, const std::vector<Value>& params, const RowSink& each) override
    {
        Statement stmt(db(), sql);
        if (!stmt.prepared())
            fail("comando recusado");
        bind(stmt.get(), params);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
            if (!each(row(stmt.get())))
                return;
        if (rc == SQLITE_CONSTRAINT && sqlite3_extended_errcode(db()) == SQLITE_CONSTRAINT_UNIQUE)
            throw UniqueViolation(sqlite3_errmsg(db()));
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw RecordError("Registro de produção " + shown_ + ": outro programa mantém o registro bloqueado há "
                              "mais de " + std::to_string(lockTimeout_.count()) + " s; tente de novo.");
        if (rc != SQLITE_DONE)
            fail("falha ao ler ou gravar");
    }

    void SetLockWait(std::optional<std::chrono::milliseconds> brief) override
    {
        sqlite3_busy_timeout(db(), static_cast<int>(brief.value_or(lockTimeout_).count()));
    }

private:
    void open(const std::string& name, int flags, const char* vfs = nullptr)
    {
        db_.reset(); // a connection replaced is closed first
        sqlite3* handle = nullptr;
        const int rc = sqlite3_open_v2(name.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, vfs);
        db_.reset(handle); // closed even when the open failed
        if (rc != SQLITE_OK)
            fail("não foi possível abrir");
        sqlite3_busy_timeout(db(), static_cast<int>(std::chrono::milliseconds(lockTimeout_).count()));
    }

    // Write-ahead logging with every commit synced to disk.
    void startWriting()
    {
        const auto mode = switchToWal();
        if (mode.empty() || mode[0].empty() || mode[0][0] != "wal")
            throw RecordError("Registro de produção " + shown_ + ": o arquivo não aceita o modo WAL.");
        // NORMAL would let a pulled plug take the last commits with it.
        Query("PRAGMA synchronous=FULL");
    }

    // A connection that can write nothing. It reads the log and the index of
    // the station writing the record when they are there; when they are not
    // (nobody has the record open, or it lies on a read-only mount), the file
    // is read as it stands, which then holds every committed record.
    void openReader()
    {
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        if (const char* vfs = ReaderVfsName()) {
            open(fileUri(path_, "readonly_shm=1"), flags, vfs);
            if (readable())
                return;
        }
        open(fileUri(path_, "immutable=1"), flags);
    }

    bool readable()
    {
        try {
            Query("SELECT COUNT(*) FROM sqlite_master");
            return true;
        } catch (const RecordError&) {
            const int code = sqlite3_errcode(db()) & 0xFF;
            if (code == SQLITE_CANTOPEN || code == SQLITE_READONLY)
                return false;
            throw;
        }
    }

    // Both tables of a record, and a version that reads as one: a file of
    // another program is refused whatever its tables are called.
    bool isRecord()
    {
        if (!HasTable(kVersionTable) || !HasTable("production_record"))
            return false;
        try {
            const auto rows = Query(std::string("SELECT COUNT(*), COUNT(*) - SUM(typeof(version) = 'integer') FROM ") +
                                    kVersionTable);
            return rows.at(0).at(0) != Value{"0"} && rows[0].at(1) == Value{"0"};
        } catch (const RecordError&) {
            return false;
        }
    }

    // "file:/path?<query>", the path in the URI's escapes.
    static std::string fileUri(const std::string& path, const char* query)
    {
        static const char* const kHex = "0123456789ABCDEF";
        std::string uri = "file:";
        if (path.size() > 1 && path[1] == ':')
            uri += '/'; // a Windows drive: "file:/C:/..."
        for (unsigned char c : path) {
            if (c == '\\')
                c = '/';
            if (std::isalnum(c) || std::strchr("/._-~:", c) != nullptr)
                uri += static_cast<char>(c);
            else
                uri += std::string("%") + kHex[c >> 4] + kHex[c & 0xF];
        }
        return uri + "?" + query;
    }

    // Switching a new file to write-ahead logging takes it whole for a moment,
    // and SQLite answers "busy" to anyone else at once, without its busy
    // handler: a station opening the same new file just then (the window and
    // the tool, say) tries again, within the same time as for any lock.
    std::vector<Row> switchToWal()
    {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + lockTimeout_;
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
        throw RecordError("Registro de produção " + shown_ + ": " + what + " (" + reason + ").");
    }

    sqlite3* db() const { return db_.get(); }

    std::string path_;
    std::string shown_;
    std::chrono::seconds lockTimeout_;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
};
} // namespace

std::unique_ptr<RecordDatabase> OpenSqliteDatabase(const SqliteFile& file)
{
    return std::make_unique<SqliteDatabase>(file);
}

} // namespace vr52lq::record
