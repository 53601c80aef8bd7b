#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stop_token>

namespace tw {

// Lets one batch render run at a time in the whole process. Callers are served
// first in, first out: a release hands the gate straight to the longest
// waiter, so no newcomer can slip in between. Every successful acquire is
// matched by exactly one release.
class BatchRenderGate {
public:
    static BatchRenderGate& shared();

    void acquire();
    // False, without the gate, when `stop` is requested while waiting.
    bool acquire(std::stop_token stop);
    void release();

    bool isBusy() const;
    std::size_t waiterCount() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable_any handedOver_;
    bool isBusy_ = false;
    // Tickets of the waiting callers, in arrival order; `granted_` is the one the gate was handed to.
    std::deque<std::uint64_t> waiters_;
    std::uint64_t nextTicket_ = 1;
    std::uint64_t granted_ = 0;
};

} // namespace tw
