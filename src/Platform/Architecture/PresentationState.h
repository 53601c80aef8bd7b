#pragma once

// A child that is presented or not (a sheet, a destination, an alert). Each
// presentation has its own id, so dismissing it, or presenting another child in
// its place, cancels the effects of the one that goes. Equality compares the
// presented value only.

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

namespace tw {

template <class Child>
class PresentationState {
public:
    PresentationState() = default;
    PresentationState(Child child) { present(std::move(child)); }

    void present(Child child) {
        value_ = std::move(child);
        id_ = nextId();
    }
    void dismiss() {
        value_.reset();
        id_ = 0;
    }

    bool isPresented() const { return value_.has_value(); }
    explicit operator bool() const { return isPresented(); }
    const std::optional<Child>& value() const { return value_; }
    const Child& operator*() const { return *value_; }
    Child& operator*() { return *value_; }
    const Child* operator->() const { return &*value_; }
    Child* operator->() { return &*value_; }
    std::uint64_t presentationId() const { return id_; }

    friend bool operator==(const PresentationState& a, const PresentationState& b) { return a.value_ == b.value_; }

private:
    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    std::optional<Child> value_;
    std::uint64_t id_ = 0;
};

} // namespace tw
