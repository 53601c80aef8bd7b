#include "Video/CompositionInstallOrder.h"

#include <algorithm>

namespace tw {

CompositionInstallOrder& CompositionInstallOrder::shared() {
    static CompositionInstallOrder order;
    return order;
}

std::uint64_t CompositionInstallOrder::ticket() {
    std::lock_guard lock(mutex_);
    return ++issued_;
}

bool CompositionInstallOrder::install(const std::shared_ptr<PlayerItem>& item, std::uint64_t ticket,
                                      const std::function<bool()>& install) {
    std::lock_guard lock(mutex_);
    std::erase_if(installed_, [](const auto& entry) { return entry.first.expired(); });
    auto entry = std::ranges::find_if(installed_, [&](const auto& e) { return e.first.lock() == item; });
    if (entry != installed_.end() && ticket < entry->second) return false;
    if (!install()) return false;
    if (entry != installed_.end()) entry->second = ticket;
    else installed_.emplace_back(item, ticket);
    return true;
}

} // namespace tw
