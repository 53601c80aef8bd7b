#pragma once

#include <utility>

namespace tw {

// Working memory a thread grows once and reuses on every later call (a
// render's band rows, a resampling's taps), held so that the thread can let
// all of its own go at once at a quiet moment. The render pool's workers do
// so between jobs when asked (`ThreadPool::releaseScratch`): otherwise each
// keeps the most any render ever needed of it, tens of megabytes across the
// pool after a 4K clip, for as long as the program runs. Letting go puts a
// value back as it was made, so anything cached in it is simply made again
// on the next call.
class ThreadScratchBase {
public:
    ThreadScratchBase(const ThreadScratchBase&) = delete;
    ThreadScratchBase& operator=(const ThreadScratchBase&) = delete;

    // Lets go of every scratch the calling thread holds. Only where none of it
    // is in use: between jobs, never from inside a call that reads it.
    static void releaseThisThread();

protected:
    ThreadScratchBase();
    ~ThreadScratchBase();
    virtual void release() = 0;

private:
    ThreadScratchBase* next_ = nullptr;
};

// Declared `thread_local ThreadScratch<T> name;` where a plain thread_local T was.
template <class T>
class ThreadScratch final : public ThreadScratchBase {
public:
    ThreadScratch() = default;
    T& operator*() { return value_; }
    T* operator->() { return &value_; }

private:
    void release() override { value_ = T{}; }
    T value_{};
};

} // namespace tw
