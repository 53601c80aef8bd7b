#include "Platform/Dependencies/DependencyValues.h"

namespace tw {

namespace {

thread_local const DependencyValues* currentValues = nullptr;

} // namespace

DependencyValues::DependencyValues(DependencyContext context)
    : context_(context), defaults_(std::make_shared<DefaultCache>()) {}

const DependencyValues& DependencyValues::current() {
    static const DependencyValues live(DependencyContext::live);
    return currentValues ? *currentValues : live;
}

std::shared_ptr<const void> DependencyValues::DefaultCache::find(std::type_index type) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(type);
    return it == values_.end() ? nullptr : it->second;
}

std::shared_ptr<const void> DependencyValues::DefaultCache::insert(std::type_index type,
                                                                   std::shared_ptr<const void> value) {
    std::lock_guard lock(mutex_);
    // Another thread may have made the same default first; everyone keeps the first one.
    return values_.try_emplace(type, std::move(value)).first->second;
}

DependencyScope::DependencyScope(const DependencyValues& values) : previous_(currentValues) {
    currentValues = &values;
}

DependencyScope::~DependencyScope() { currentValues = previous_; }

} // namespace tw
