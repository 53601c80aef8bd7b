#include "Platform/Collections/KeptThreads.h"

#include <exception>

namespace tw {

KeptThreads::~KeptThreads() {
    std::vector<std::jthread> threads;
    {
        std::lock_guard guard(lock_);
        threads.swap(threads_);
    }
    for (auto& thread : threads) thread.request_stop();
    wake_.notify_all();
    // The jthreads join here, each after the work it had started.
}

KeptThreads& KeptThreads::shared() {
    static KeptThreads threads;
    return threads;
}

std::future<void> KeptThreads::run(std::function<void()> work) {
    Work item{std::move(work), {}};
    std::future<void> done = item.done.get_future();
    {
        std::lock_guard guard(lock_);
        waiting_.push_back(std::move(item));
        // Every idle thread is already spoken for by work waiting before this one.
        if (idle_ < waiting_.size()) threads_.emplace_back([this](std::stop_token stop) { serve(stop); });
    }
    wake_.notify_one();
    return done;
}

std::size_t KeptThreads::threadCount() const {
    std::lock_guard guard(lock_);
    return threads_.size();
}

void KeptThreads::serve(std::stop_token stop) {
    std::unique_lock guard(lock_);
    ++idle_;
    for (;;) {
        const bool hasWork = wake_.wait(guard, stop, [this] { return !waiting_.empty(); });
        --idle_;
        if (!hasWork) return; // stopped with nothing waiting
        Work item = std::move(waiting_.front());
        waiting_.pop_front();
        guard.unlock();
        std::exception_ptr thrown;
        try {
            item.body();
        } catch (...) {
            thrown = std::current_exception();
        }
        item.body = nullptr; // what the work holds is let go before it counts as done
        guard.lock();
        // Idle again before the caller hears of it, so work it starts next finds this thread.
        ++idle_;
        if (thrown) item.done.set_exception(thrown);
        else item.done.set_value();
    }
}

} // namespace tw
