// SPDX-License-Identifier: MIT
#include "storage/sqlite_db.h"

#include "core/owner_only.h"
#include "storage/search_fold_function.h"

#include <QByteArray>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

// Wraps one SQLite connection, from opening and configuring it to running statements and reading
// their rows. query() and exec() both go through each(), which applies the refusals, prepares a
// single statement, binds its parameters by position and hands every row to a callback; query()
// copies the rows and exec() drops them. Statements fail until open() has succeeded. Running
// statements of read-write connections are counted across the process, so that waitWhileWriting
// can let them go first.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Must be read straight after the failing call: the next call on the same connection may replace
// the message.
QString errorText(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

/**
 * The database and the side files SQLite keeps beside it, which hold the same rows: narrowed
 * when they exist. SQLite makes the side files with the database's own mode.
 */
void narrowDatabaseFiles(const QString& path) {
    // The empty suffix stands for the database itself: "a.db" gives "a.db", "a.db-wal", "a.db-shm"
    // and "a.db-journal".
    for (const char* side : {"", "-wal", "-shm", "-journal"})
        owneronly::narrow(path + QLatin1String(side));
}

bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Gives SQLite's result code, with SQLITE_MISMATCH for a type it cannot store, which each() turns
// into a message of its own. In Qt 6 a variant holding a null QString is not null itself, so it is
// bound as empty text, not as NULL.
int bindOne(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    if (value.typeId() == QMetaType::QString) {
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes; `utf8` is gone before the statement is
        // stepped.
        return sqlite3_bind_text64(statement, index, utf8.constData(),
                                   static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    if (isInteger(value))
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    if (value.typeId() == QMetaType::Double)
        return sqlite3_bind_double(statement, index, value.toDouble());
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(),
                                   static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
    }
    return SQLITE_MISMATCH;
}

// The type is read first, since reading a value may convert it. For text and blobs the length is
// asked after the pointer, and is passed on so that a zero byte inside does not cut the value
// short.
QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QByteArray(data, sqlite3_column_bytes(statement, column));
    }
    default:
        return QVariant();
    }
}

// Values are keyed by column name, and SQLite promises a name only where the query sets it with
// AS.
Row readRow(sqlite3_stmt* statement) {
    Row row;
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column)
        row.insert(QString::fromUtf8(sqlite3_column_name(statement, column)),
                   columnValue(statement, column));
    return row;
}

// A worker's read-only connection serves one long read on one thread at a time, so it goes
// without SQLite's per-call mutex (a tenth of a report's time); the console's own connection
// may be handed between threads (a backup), so it keeps it.
int openFlags(SqliteDb::OpenMode mode) {
    switch (mode) {
    case SqliteDb::ReadOnly:
        return SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    case SqliteDb::ReadOnlyLive:
        return SQLITE_OPEN_READONLY;
    case SqliteDb::ReadWrite:
        break;
    }
    // Only this mode creates a missing file; the two read-only ones fail to open it.
    return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

constexpr std::chrono::milliseconds shortRetries{5};

// SQLite's own timeout sleeps 1, 2, 5, 10 ms and more between its tries, so a write that meets
// a report's read slice of half a millisecond would sleep long past it. This tries again every
// tenth of a millisecond at first (as the platform's timer allows), then every millisecond.
int retryBriefly(void*, int tries) {
    using Clock = std::chrono::steady_clock;
    // SQLite passes only the number of tries, so the start of the wait is kept here, per thread
    // because connections on different threads may wait at once. Try 0 begins a new wait.
    thread_local Clock::time_point firstTry;
    const Clock::time_point now = Clock::now();
    if (tries == 0)
        firstTry = now;
    const auto waited = now - firstTry;
    // Returning 0 makes SQLite give up with SQLITE_BUSY; any other value makes it try again.
    if (waited >= std::chrono::milliseconds(SqliteDb::busyTimeoutMs))
        return 0;
    if (waited < shortRetries)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

// Statements of read-write connections running now, in any thread of this process.
std::atomic<int> writableStatements{0};

// Counts a statement for as long as the object lives, whichever way its scope is left. Copying is
// ruled out because a copy would lower the count a second time.
class WritableStatement {
public:
    explicit WritableStatement(bool writable)
        : writable_(writable) {
        if (writable_)
            ++writableStatements;
    }
    ~WritableStatement() {
        if (writable_)
            --writableStatements;
    }
    WritableStatement(const WritableStatement&) = delete;
    WritableStatement& operator=(const WritableStatement&) = delete;

private:
    bool writable_;
};

} // namespace

// A courtesy, not a lock: it returns at the limit even if a statement still runs, and another may
// start right after it returns.
void SqliteDb::waitWhileWriting(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (writableStatements.load() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// To be asked before integer() or text() reads the column, as those may convert the value and
// leave its type undefined.
bool RowCursor::isInteger(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
}

bool RowCursor::isText(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_TEXT;
}

qint64 RowCursor::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

// The view points into SQLite's memory and holds only until the next step, so a callback must copy
// what it keeps.
QByteArrayView RowCursor::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(statement_, column));
}

SqliteDb::~SqliteDb() {
    close();
}

Status SqliteDb::open(const QString& path, OpenMode mode) {
    close();
    readOnly_ = mode != ReadWrite;
    sqlite3* db = nullptr;
    const int flags = openFlags(mode);
    std::optional<owneronly::CreationScope> ownerOnly;
    if (mode == ReadWrite) {
        // Existing files are narrowed before they are opened. The scope covers just the
        // sqlite3_open_v2 call, in the one mode that can create a file.
        narrowDatabaseFiles(path);
        ownerOnly.emplace();
    }
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    ownerOnly.reset();
    if (rc != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the message and has to be
        // closed; there is none when memory ran out.
        const QString error = db ? errorText(db) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return Status::failure(error);
    }
    db_ = db;
    // Another reader of the file (a backup, a virus scan, a report) holds its lock briefly: a
    // write waits for it instead of failing, so no press is lost to it.
    sqlite3_busy_handler(db_, retryBriefly, nullptr);
    // The file may come from elsewhere (an import): refuse what a crafted schema could do.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    addSearchFoldFunction(db_);
    // Runs through exec(), so db_ must be set by now. If it fails the connection is closed again,
    // not left half set up.
    const Status pragma = exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
    if (!pragma.ok()) {
        close();
        return pragma;
    }
    return {};
}

// SQLite turns autocommit back on when it ends a transaction itself after an error, which is how
// runSteps notices.
bool SqliteDb::inTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

void SqliteDb::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Each row is copied inside the callback, and the whole result is held in memory; each() suits
// long reads better.
Result<Rows> SqliteDb::query(const QString& sql, const Params& params) {
    Rows rows;
    const Status done = each(sql, params, [&rows](const RowCursor& cursor) {
        rows.append(readRow(cursor.statement()));
    });
    if (!done.ok())
        return Result<Rows>::failure(done.error());
    return rows;
}

Status SqliteDb::each(const QString& sql, const Params& params,
                      const std::function<void(const RowCursor&)>& onRow) {
    if (!db_)
        return Status::failure(QStringLiteral("database is not open"));
    // refusal_ stops every statement, while writeRefusal_ further down stops only those that
    // write.
    if (refusal_)
        return Status::failure(*refusal_);
    if (failureHook_) {
        if (auto injected = failureHook_(sql))
            return Status::failure(*injected);
    }
    // Declared before the statement and so destroyed after it: the count falls only once the
    // statement is finalized. Time spent in onRow counts too.
    const WritableStatement running(!readOnly_);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &raw, &tail) !=
        SQLITE_OK)
        return Status::failure(errorText(db_));
    Statement statement(raw);
    // Blank text or a lone comment prepares without an error but gives no statement.
    if (!statement)
        return Status::failure(QStringLiteral("empty statement"));
    // Known only once prepared. SQLite calls a plain BEGIN or COMMIT read-only, so those pass.
    if (writeRefusal_ && !sqlite3_stmt_readonly(statement.get()))
        return Status::failure(*writeRefusal_);
    // "SELECT 1; " passes, while "SELECT 1; SELECT 2" is refused before either part runs.
    if (QByteArray(tail).trimmed().size() > 0)
        return Status::failure(QStringLiteral("only one statement may be run at a time"));
    // SQLite would take an unbound parameter as NULL without a word.
    if (sqlite3_bind_parameter_count(statement.get()) != params.size())
        return Status::failure(QStringLiteral("statement expects %1 parameters, got %2")
                                   .arg(sqlite3_bind_parameter_count(statement.get()))
                                   .arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params.at(0) goes to parameter 1.
        const int rc = bindOne(statement.get(), i + 1, params.at(i));
        if (rc == SQLITE_MISMATCH)
            return Status::failure(
                QStringLiteral("parameter %1 has an unsupported type").arg(i + 1));
        if (rc != SQLITE_OK)
            return Status::failure(errorText(db_));
    }
    const RowCursor cursor(statement.get());
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW) {
            onRow(cursor);
            continue;
        }
        if (rc == SQLITE_DONE)
            return {};
        // Rows stepped before the error have already reached onRow, so a caller may have seen part
        // of a result.
        return Status::failure(errorText(db_));
    }
}

Status SqliteDb::exec(const QString& sql, const Params& params) {
    const Result<Rows> result = query(sql, params);
    return result.ok() ? Status() : Status::failure(result.error());
}

qint64 SqliteDb::lastInsertId() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

// Counts the rows of the last INSERT, UPDATE or DELETE; a SELECT in between does not reset it.
int SqliteDb::changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}
