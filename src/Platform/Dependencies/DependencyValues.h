#pragma once

// The dependency container. Code resolves a dependency where it uses it:
//
//   auto clock = tw::dependency<tw::ClockKey>();
//   auto id = tw::dependency<tw::UUIDKey>()();
//
// Resolution reads the values of the current scope: a store installs its own
// values while it reduces and while its effects run, so a store (or a test)
// overrides dependencies for everything it runs:
//
//   tw::withDependencies([&](tw::DependencyValues& d) { d.set<tw::DateKey>(tw::DateGenerator::constant(date)); },
//                        [&] { ... });
//
// Outside any scope the process-wide live values apply. Resolve dependencies in
// `reduce` or inside an effect, not in a constructor that may run outside the
// store's scope. Values are resolved once per container family and then shared,
// so a stateful test value (the incrementing UUID) counts across one store.

#include "Platform/Dependencies/DependencyKey.h"
#include "Platform/Dependencies/UnimplementedDependencyError.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace tw {

class DependencyValues {
public:
    explicit DependencyValues(DependencyContext context = DependencyContext::live);

    DependencyContext context() const { return context_; }

    template <DependencyKey K>
    typename K::Value get() const {
        const std::type_index type(typeid(K));
        if (auto it = overrides_.find(type); it != overrides_.end())
            return *static_cast<const typename K::Value*>(it->second.get());
        if (auto cached = defaults_->find(type)) return *static_cast<const typename K::Value*>(cached.get());
        // Made outside the cache lock: a default may itself resolve other dependencies.
        auto made = std::make_shared<const typename K::Value>(defaultValue<K>());
        return *static_cast<const typename K::Value*>(defaults_->insert(type, std::move(made)).get());
    }

    template <DependencyKey K>
    DependencyValues& set(typename K::Value value) {
        overrides_[std::type_index(typeid(K))] = std::make_shared<const typename K::Value>(std::move(value));
        return *this;
    }

    // The values of the current scope on this thread (the live values outside any scope).
    static const DependencyValues& current();

private:
    class DefaultCache {
    public:
        std::shared_ptr<const void> find(std::type_index type) const;
        std::shared_ptr<const void> insert(std::type_index type, std::shared_ptr<const void> value);

    private:
        mutable std::mutex mutex_;
        std::unordered_map<std::type_index, std::shared_ptr<const void>> values_;
    };

    template <DependencyKey K>
    typename K::Value defaultValue() const {
        switch (context_) {
        case DependencyContext::test:
            if constexpr (HasTestValue<K>) return K::testValue();
            else throw UnimplementedDependencyError(K::name);
        case DependencyContext::preview:
            if constexpr (HasPreviewValue<K>) return K::previewValue();
            else return K::liveValue();
        case DependencyContext::live: break;
        }
        return K::liveValue();
    }

    DependencyContext context_;
    std::unordered_map<std::type_index, std::shared_ptr<const void>> overrides_;
    std::shared_ptr<DefaultCache> defaults_;
};

// Makes `values` the current values of this thread until destroyed.
class DependencyScope {
public:
    explicit DependencyScope(const DependencyValues& values);
    ~DependencyScope();
    DependencyScope(const DependencyScope&) = delete;
    DependencyScope& operator=(const DependencyScope&) = delete;

private:
    const DependencyValues* previous_;
};

template <DependencyKey K>
typename K::Value dependency() {
    return DependencyValues::current().get<K>();
}

// Runs `body` with a copy of the current values changed by `modify`.
template <class Modify, class Body>
decltype(auto) withDependencies(Modify&& modify, Body&& body) {
    DependencyValues values = DependencyValues::current();
    std::forward<Modify>(modify)(values);
    DependencyScope scope(values);
    return std::forward<Body>(body)();
}

// A reducer member that resolves its key on each use from the current scope.
//
//   struct Feature { tw::Dependency<tw::ClockKey> clock; ... clock()->sleep(...) };
template <DependencyKey K>
struct Dependency {
    typename K::Value operator()() const { return dependency<K>(); }
};

} // namespace tw
