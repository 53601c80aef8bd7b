#pragma once

// The unchanged tests of a tracked field: when an assignment stores silently.
//
// - By default a field counts as unchanged when its type's `==` says so: a
//   floating field therefore always notifies for NaN and treats 0 and -0 as
//   equal; an optional when both are absent or both present and equal.
// - An observable state (or an optional one) is first compared by identity: the
//   same identity means unchanged.
// - A type without `==` never counts as unchanged: every assignment notifies.
// - A field may name its own test (`TW_TRACKED_BY`), e.g. `tw::NeverEqual`, or a
//   comparison of ids only.

#include <concepts>
#include <optional>

namespace tw {

template <class T>
concept ObservableStateType = requires(const T& t) { t.observationRegistrar().identity(); };

struct NeverEqual {
    template <class T>
    bool operator()(const T&, const T&) const { return false; }
};

struct DefaultUnchanged {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        if constexpr (ObservableStateType<T>) {
            if (a.observationRegistrar().identity() == b.observationRegistrar().identity()) return true;
        }
        if constexpr (std::equality_comparable<T>) return a == b;
        else return false;
    }

    template <class T>
    bool operator()(const std::optional<T>& a, const std::optional<T>& b) const {
        if (a.has_value() != b.has_value()) return false;
        return !a.has_value() || (*this)(*a, *b);
    }
};

} // namespace tw
