#pragma once

#include "Platform/ModelStore/ModelStoreError.h"
#include "Platform/ModelStore/detail/StoreConnection.h"

#include <condition_variable>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tw::detail {

// Connections lent out for one fetch or one save at a time, never across
// caller code, so a borrower cannot wait on itself.
//
// A file store opens another connection whenever all are lent (SQLite's WAL
// and busy timeout then order the writers) and keeps a few idle ones. An
// in-memory store has exactly one connection, since each ":memory:"
// connection is a database of its own; borrowers take turns on it. (SQLite's
// shared-cache mode would allow several, but it reports lock clashes as
// SQLITE_LOCKED at once instead of waiting out the busy timeout.)
class ConnectionPool {
public:
    using Opener = std::function<std::expected<std::unique_ptr<StoreConnection>, ModelStoreError>()>;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<StoreConnection> connection);
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();

        StoreConnection& operator*() const { return *connection_; }
        StoreConnection* operator->() const { return connection_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<StoreConnection> connection_;
    };

    // opener empty: the first connection is the only one.
    ConnectionPool(std::unique_ptr<StoreConnection> first, Opener opener);

    std::expected<Lease, ModelStoreError> acquire();

private:
    static constexpr std::size_t kMaxIdle = 4;

    void release(std::unique_ptr<StoreConnection> connection);

    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<StoreConnection>> idle_;
    Opener opener_;
};

} // namespace tw::detail
