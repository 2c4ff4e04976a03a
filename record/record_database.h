#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The little the production record asks of a database: transactions and
// parameterized statements. Values travel as text (NULL as nullopt) and the
// statements number their parameters $1, $2, ... in both backends.
namespace vr52lq::record {

using Value = std::optional<std::string>;
using Row = std::vector<Value>;

class RecordDatabase {
public:
    virtual ~RecordDatabase() = default;

    // A transaction that writes: on SQLite it takes the write lock at once, so
    // two stations never both read a number as free and then both claim it.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;

    // Runs one statement; its rows, columns as text. Throws UniqueViolation
    // when the unique key refuses a row, RecordError for anything else.
    virtual std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params = {}) = 0;

    // Inside a transaction: keeps every other process out of the schema
    // until it ends, so that two stations never create the tables at once.
    virtual void LockSchema() = 0;
    virtual const char* IdColumn() const = 0; // an automatic integer primary key
    virtual std::string Location() const = 0; // for messages: the file or the server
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

// The file is created with its folders when missing, and switched to
// write-ahead logging with every commit synced to disk.
std::unique_ptr<RecordDatabase> OpenSqliteDatabase(const std::string& path);
// `connectTimeout` applies when `url` and $PGCONNECT_TIMEOUT leave it unsaid.
// Throws RecordError when this build has no PostgreSQL client.
std::unique_ptr<RecordDatabase> OpenPostgresDatabase(const std::string& url, std::chrono::seconds connectTimeout);

} // namespace vr52lq::record
