#pragma once

#include <mutex>
#include <utility>

namespace tw {

// One of the loader's export slots (the running render's stop source, the pro
// export's handle). The export flow fills a slot on the main thread while the
// render clears it from its own thread when it ends, so every access goes
// through the slot's lock; what a caller acts on is a copy taken under it.
template <class T>
class ExportSlot {
public:
    ExportSlot() = default;
    ExportSlot(const ExportSlot&) = delete;
    ExportSlot& operator=(const ExportSlot&) = delete;

    ExportSlot& operator=(T value) {
        T old;
        {
            std::lock_guard guard(lock_);
            old = std::exchange(value_, std::move(value));
        }
        return *this;
    }

    // Empties the slot and hands back what it held.
    T take() {
        std::lock_guard guard(lock_);
        return std::exchange(value_, T{});
    }
    void reset() { (void)take(); }

    T load() const {
        std::lock_guard guard(lock_);
        return value_;
    }
    explicit operator bool() const {
        std::lock_guard guard(lock_);
        return static_cast<bool>(value_);
    }

private:
    mutable std::mutex lock_;
    T value_{};
};

} // namespace tw
