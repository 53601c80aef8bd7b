#pragma once

#include <functional>
#include <mutex>

namespace tw {

// A value of the analysis computed once by whichever asks first: the queue
// that was handed the work, or the driver that needs the answer now. Every
// resolve returns that one value; a late caller waits for the computation to
// finish rather than seeing a half-set value or starting a second one.
template <class T>
class OnceResult {
public:
    using Compute = std::function<T()>;

    explicit OnceResult(Compute compute) : compute_(std::move(compute)) {}
    OnceResult(const OnceResult&) = delete;
    OnceResult& operator=(const OnceResult&) = delete;

    // Computes the value if nobody has yet, then returns it. Safe from any
    // number of threads at once; the value never changes afterwards.
    const T& resolve() {
        std::call_once(once_, [this] {
            Compute compute = std::move(compute_);
            compute_ = nullptr;
            if (compute) value_ = compute();
        });
        return value_;
    }

private:
    std::once_flag once_;
    Compute compute_;
    // Written only inside the once-call; readable after it completes.
    T value_{};
};

} // namespace tw
