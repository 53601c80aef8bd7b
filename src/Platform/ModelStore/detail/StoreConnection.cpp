/*
 * Opens a SQLite database the way a configuration asks and guards writes to it with a transaction
 * object. open checks the path first, then opens, configures and limits the connection inside
 * guarded, so an exception from these steps comes back as an error value. WriteTransaction keeps a
 * reference to its connection and must not outlive it.
 */
#include "Platform/ModelStore/detail/StoreConnection.h"

#include "Platform/ModelStore/detail/NoRoomVfs.h"
#include "Platform/ModelStore/detail/SqliteError.h"

#include <sqlite3.h>

namespace tw::detail {

namespace {

SQLite::Database openDatabase(const ModelConfiguration& configuration) {
    const int busyMs = static_cast<int>(configuration.busyTimeout.count());
    // An in-memory store is opened for writing whatever allowsSave says, and neither the path nor
    // the limits' VFS plays a part.
    if (configuration.isStoredInMemoryOnly)
        return SQLite::Database(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, busyMs);
    const int flags = configuration.allowsSave ? SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE : SQLite::OPEN_READONLY;
    // The path is dereferenced unchecked from here on, because open has already turned away a
    // missing or empty one.
    if (configuration.limits)
        return SQLite::Database(configuration.path->string(), flags, busyMs,
                                noRoomVfs(*configuration.path, configuration.limits));
    return SQLite::Database(*configuration.path, flags, busyMs);
}

// Reading the header here makes a file that is not a database fail at open
// (as corrupt) rather than at the first fetch.
void configure(SQLite::Database& database, const ModelConfiguration& configuration) {
    database.exec("SELECT count(*) FROM sqlite_schema");
    if (!configuration.isStoredInMemoryOnly && configuration.allowsSave) {
        // WAL lets readers go on while one context saves; FULL keeps each
        // committed save through a power cut.
        database.exec("PRAGMA journal_mode = WAL");
        database.exec("PRAGMA synchronous = FULL");
    }
    // This setting belongs to the connection and not to the file, and SQLite ignores it inside a
    // transaction, so each open makes it before any BEGIN.
    database.exec("PRAGMA foreign_keys = ON");
}

} // namespace

std::expected<std::unique_ptr<StoreConnection>, ModelStoreError> StoreConnection::open(
    const ModelConfiguration& configuration, const std::string& store) {
    if (!configuration.isStoredInMemoryOnly && (!configuration.path || configuration.path->empty()))
        return std::unexpected(ModelStoreError::make(ModelStoreErrorCode::openFailed, "open", store,
                                                     "no store file given"));
    return guarded("open", store, ModelStoreErrorCode::openFailed,
                   [&]() -> std::expected<std::unique_ptr<StoreConnection>, ModelStoreError> {
                       SQLite::Database database = openDatabase(configuration);
                       configure(database, configuration);
                       auto connection = std::unique_ptr<StoreConnection>(
                           new StoreConnection(std::move(database), store, configuration.limits));
                       connection->applyLimits();
                       return connection;
                   });
}

StoreConnection::StoreConnection(SQLite::Database database, std::string store,
                                 std::shared_ptr<const StoreLimits> limits)
    : database_(std::move(database)), store_(std::move(store)), limits_(std::move(limits)) {}

void StoreConnection::applyLimits() {
    if (!limits_) return;
    const std::int64_t pages = limits_->maxPageCount.load();
    if (pages == appliedMaxPageCount_) return;
    // SQLite's own ceiling stands for "none".
    constexpr std::int64_t kNoLimit = 4294967294;
    database_.tryExec("PRAGMA max_page_count = " + std::to_string(pages > 0 ? pages : kNoLimit));
    appliedMaxPageCount_ = pages;
}

// SQLite switches autocommit off from BEGIN until the transaction ends, so 0 means one is open.
bool StoreConnection::isInTransaction() const { return sqlite3_get_autocommit(database_.getHandle()) == 0; }

WriteTransaction::WriteTransaction(StoreConnection& connection) : connection_(connection) {
    connection_.database().exec("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    // SQLite rolls back by itself after some errors, such as a full disk, and a second ROLLBACK
    // would then fail. tryExec returns a code instead of throwing, which matters in a destructor
    // that may run during unwinding.
    if (!finished_ && connection_.isInTransaction())
        connection_.database().tryExec("ROLLBACK");
}

void WriteTransaction::commit() {
    // If COMMIT throws, finished_ stays false and the destructor rolls back what is still open.
    connection_.database().exec("COMMIT");
    finished_ = true;
}

} // namespace tw::detail
