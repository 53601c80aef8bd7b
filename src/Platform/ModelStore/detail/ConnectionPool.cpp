/*
 * Lends store connections: acquire hands out a Lease, whose destructor gives the connection to
 * release, which rolls back an open transaction, keeps or drops the connection and wakes one
 * waiter.
 */
#include "Platform/ModelStore/detail/ConnectionPool.h"

namespace tw::detail {

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<StoreConnection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

// A moved-from lease holds null and returns nothing, so a connection goes back once.
ConnectionPool::Lease::~Lease() {
    if (connection_)
        pool_->release(std::move(connection_));
}

ConnectionPool::ConnectionPool(std::unique_ptr<StoreConnection> first, Opener opener) : opener_(std::move(opener)) {
    idle_.push_back(std::move(first));
}

std::expected<ConnectionPool::Lease, ModelStoreError> ConnectionPool::acquire() {
    std::unique_lock lock(mutex_);
    // Without an opener this wait ends with an idle connection, so opener_() below is reached only
    // when one is set.
    if (!opener_)
        returned_.wait(lock, [&] { return !idle_.empty(); });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        lock.unlock();
        connection->applyLimits();
        return Lease(*this, std::move(connection));
    }
    // Opening runs outside the lock, so other borrowers can take or return connections meanwhile.
    lock.unlock();
    auto opened = opener_();
    if (!opened)
        return std::unexpected(opened.error());
    return Lease(*this, std::move(*opened));
}

void ConnectionPool::release(std::unique_ptr<StoreConnection> connection) {
    // A transaction left open by a failure must not leak into the next borrower.
    if (connection->isInTransaction())
        connection->database().tryExec("ROLLBACK");
    {
        std::lock_guard lock(mutex_);
        if (!opener_ || idle_.size() < kMaxIdle)
            idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

} // namespace tw::detail
