#pragma once

#include "Platform/ModelStore/ModelConfiguration.h"
#include "Platform/ModelStore/ModelStoreError.h"

#include <SQLiteCpp/Database.h>

#include <expected>
#include <memory>
#include <string>

namespace tw::detail {

// One SQLite connection to a store, set up the same way every time it opens.
class StoreConnection {
public:
    static std::expected<std::unique_ptr<StoreConnection>, ModelStoreError> open(
        const ModelConfiguration& configuration, const std::string& store);

    SQLite::Database& database() { return database_; }
    const std::string& store() const { return store_; }
    bool isInTransaction() const;
    // Brings the connection's page limit to the store's present one.
    void applyLimits();

private:
    StoreConnection(SQLite::Database database, std::string store, std::shared_ptr<const StoreLimits> limits);

    SQLite::Database database_;
    std::string store_;
    std::shared_ptr<const StoreLimits> limits_;
    std::int64_t appliedMaxPageCount_ = 0;
};

// BEGIN IMMEDIATE takes the write lock up front, so a second writer waits in
// the busy handler instead of failing when it upgrades a read lock; whatever
// is not committed is rolled back when the guard goes away.
class WriteTransaction {
public:
    explicit WriteTransaction(StoreConnection& connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    StoreConnection& connection_;
    bool finished_ = false;
};

} // namespace tw::detail
