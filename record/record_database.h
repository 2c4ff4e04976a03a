#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The little the production record asks of a database: transactions and
// parameterized statements. Values travel as text (NULL as nullopt) and the
// statements number their parameters $1, $2, ... in both backends.
namespace vr52lq::record {

using Value = std::optional<std::string>;
using Row = std::vector<Value>;
// Takes one row of a result; false: no more rows are wanted.
using RowSink = std::function<bool(const Row& row)>;

class RecordDatabase {
public:
    virtual ~RecordDatabase() = default;

    // A transaction that writes: on SQLite it takes the write lock at once, so
    // two stations never both read a number as free and then both claim it.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;

    // Runs one statement; its rows, columns as text. Throws UniqueViolation
    // when the unique key refuses a row, RecordError for anything else (a lock
    // held past the time limit included, said as such).
    virtual std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params = {}) = 0;
    // The same, each row handed to `each` as it comes, so that a listing of
    // the whole record takes the memory of one row, however many it has.
    virtual void QueryEach(const std::string& sql, const std::vector<Value>& params, const RowSink& each) = 0;

    // How long a statement waits for a lock another station holds: `brief`
    // for work that may as well wait for the next opening, or the record's
    // limit again (nullopt). Throws RecordError.
    virtual void SetLockWait(std::optional<std::chrono::milliseconds> brief) = 0;

    // Inside a transaction: keeps every other process out of the schema
    // until it ends, so that two stations never create the tables at once.
    virtual void LockSchema() = 0;
    virtual bool HasTable(const std::string& name) = 0;
    virtual const char* IdColumn() const = 0; // an automatic integer primary key
    // SQL for this moment by the database's own clock: seconds since 1970,
    // and "2026-12-16 01:35:53" in universal time.
    virtual const char* NowSeconds() const = 0;
    virtual const char* NowText() const = 0;
    virtual std::string Location() const = 0; // for messages: the file or the server

    // True when this station may read the record but not write it.
    virtual bool ReadOnly() const = 0;
    // After a failure that may have cut the connection: connects again (a
    // server), or does nothing (a file). Throws RecordError.
    virtual void Reconnect() = 0;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(RecordDatabase& db) : db_(db) { db_.Begin(); }
    ~Transaction()
    {
        if (!done_)
            db_.Rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit()
    {
        db_.Commit();
        done_ = true;
    }

private:
    RecordDatabase& db_;
    bool done_ = false;
};

struct SqliteFile {
    SqliteFile(std::string path_, bool create_ = false, std::chrono::seconds lockTimeout_ = std::chrono::seconds(15),
               std::string shownAs_ = {})
        : path(std::move(path_)), create(create_), lockTimeout(lockTimeout_), shownAs(std::move(shownAs_))
    {
    }
    std::string path;
    // Creates the file (a new, empty database); else an existing file must
    // already hold a record, and is opened read-only when it cannot be written.
    bool create = false;
    // How long a statement waits for another process's lock.
    std::chrono::seconds lockTimeout{15};
    // The name messages give it; empty: `path`.
    std::string shownAs;
};

// Switched to write-ahead logging with every commit synced to disk, unless
// it can only be read.
std::unique_ptr<RecordDatabase> OpenSqliteDatabase(const SqliteFile& file);

struct PostgresServerSettings {
    PostgresServerSettings(std::string url_, std::chrono::seconds connectTimeout_ = std::chrono::seconds(10),
                           std::chrono::seconds lockTimeout_ = std::chrono::seconds(15),
                           std::string applicationName_ = "vr52lq")
        : url(std::move(url_)), connectTimeout(connectTimeout_), lockTimeout(lockTimeout_),
          applicationName(std::move(applicationName_))
    {
    }
    std::string url;
    // Applies when `url` and $PGCONNECT_TIMEOUT leave it unsaid.
    std::chrono::seconds connectTimeout{10};
    // lock_timeout and statement_timeout where neither `url`, $PGOPTIONS nor
    // the server sets them.
    std::chrono::seconds lockTimeout{15};
    std::string applicationName = "vr52lq";
};

// Throws RecordError when this build has no PostgreSQL client.
std::unique_ptr<RecordDatabase> OpenPostgresDatabase(const PostgresServerSettings& server);

} // namespace vr52lq::record
