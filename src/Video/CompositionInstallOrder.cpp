/*
 * Hands out rising tickets and keeps, for each item, the last ticket taken and any composition
 * kept back during a hold. One mutex guards all of it, since renders call in from their own
 * threads.
 */
#include "Video/CompositionInstallOrder.h"

#include <algorithm>
#include <utility>

namespace tw {

CompositionInstallOrder& CompositionInstallOrder::shared() {
    static CompositionInstallOrder order;
    return order;
}

std::uint64_t CompositionInstallOrder::ticket() {
    std::lock_guard lock(mutex_);
    // The first ticket is 1, above the 0 a new entry starts with.
    return ++issued_;
}

// Call with mutex_ held; the reference lasts only until the next call, which may erase or move
// entries.
CompositionInstallOrder::Entry& CompositionInstallOrder::entryFor(const std::shared_ptr<PlayerItem>& item) {
    std::erase_if(entries_, [](const Entry& e) { return e.item.expired(); });
    auto entry = std::ranges::find_if(entries_, [&](const Entry& e) { return e.item.lock() == item; });
    if (entry != entries_.end()) return *entry;
    return entries_.emplace_back(Entry{.item = item});
}

bool CompositionInstallOrder::install(const std::shared_ptr<PlayerItem>& item, std::uint64_t ticket,
                                      const VideoComposition& composition) {
    if (!item) return false;
    std::lock_guard lock(mutex_);
    Entry& entry = entryFor(item);
    // If ticket 5 installs first, ticket 4 is refused; an equal ticket passes.
    if (ticket < entry.ticket) return false;
    if (entry.held) {
        entry.keptBack = composition;
    } else if (!item->setVideoComposition(composition)) {
        // The entry's ticket stays unchanged on failure, so a refused composition does not block
        // an older render.
        return false;
    }
    entry.ticket = ticket;
    return true;
}

void CompositionInstallOrder::hold(const std::shared_ptr<PlayerItem>& item) {
    if (!item) return;
    std::lock_guard lock(mutex_);
    Entry& entry = entryFor(item);
    entry.held = true;
    entry.keptBack.reset();
}

std::optional<VideoComposition> CompositionInstallOrder::release(const std::shared_ptr<PlayerItem>& item) {
    if (!item) return std::nullopt;
    std::lock_guard lock(mutex_);
    Entry& entry = entryFor(item);
    entry.held = false;
    // Hands the composition to the caller without installing it, and leaves the entry empty.
    return std::exchange(entry.keptBack, std::nullopt);
}

} // namespace tw
