#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace tw {

// Orders the stopping of a reader against the pumps reading from it: the
// teardown (cancel reading, then writing) never runs while a pump is inside a
// read, because the pump that ends the last read runs it. Once stopped, the
// gate refuses new finishers and calls every registered one once.
class ReaderTeardownGate {
public:
    using Closure = std::function<void()>;

    // False, and nothing stored, when the gate has already stopped.
    bool registerFinisher(Closure finisher);
    // Stops the gate once; the teardown runs now when no read is in flight,
    // else when the last read in flight ends.
    void requestTeardown(Closure teardown);

    // A pump's read: false (and no read begun) when the gate has stopped.
    bool beginRead();
    // Ends a read; runs a teardown that waited for it. Answers whether the gate
    // is stopped now.
    bool endRead();

    bool isStopped() const;

private:
    void runTeardown(const Closure& teardown);

    mutable std::mutex lock_;
    int inFlight_ = 0;
    bool stopped_ = false;
    Closure pendingTeardown_;
    std::vector<Closure> pumpFinishers_;
};

} // namespace tw
