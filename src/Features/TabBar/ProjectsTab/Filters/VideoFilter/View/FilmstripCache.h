#pragma once

#include "Persistence/Records/SharedImage.h"

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace tw {

// The filmstrip tiles of the whole run, by the trim band's tile key, and the
// composed looks that failed to render. A strip is shared: the band reads it
// while the generation's deliveries write into it (through `store`). Strips
// past the count limit, or past the byte limit that stands in for the phone's
// eviction under memory pressure, go least recently used first; a dropped
// strip is simply made again, empty. Main thread only.
class FilmstripCache {
public:
    struct Strip {
        std::map<int, SharedImage> tiles; // by index, 0 leftmost
        std::size_t bytes = 0;            // of the tiles written through `store`
    };
    static constexpr std::size_t countLimit = 40;
    static constexpr std::size_t byteLimit = 32u << 20;

    explicit FilmstripCache(std::size_t bytes = byteLimit) : byteBudget_(bytes) {}

    static FilmstripCache& shared();

    std::shared_ptr<Strip> strip(const std::string& key) const;
    // The strip under `key`, a new empty one stored there when missing.
    std::shared_ptr<Strip> stripOrNew(const std::string& key);
    std::size_t count() const { return strips_.size(); }
    // Writes a tile into `strip` and counts its pixels; other strips go while
    // the cached ones hold more than the byte limit.
    void store(const std::shared_ptr<Strip>& strip, int index, SharedImage image);
    std::size_t bytes() const;

    bool hasFailed(const std::string& mediaAndLook) const { return failedComposedLooks_.contains(mediaAndLook); }
    void markFailed(const std::string& mediaAndLook) { failedComposedLooks_.insert(mediaAndLook); }

private:
    using Order = std::list<std::string>;
    struct Entry {
        std::shared_ptr<Strip> strip;
        Order::iterator use;
    };
    mutable Order order_; // most recent first
    mutable std::unordered_map<std::string, Entry> strips_;
    std::size_t byteBudget_;
    std::set<std::string> failedComposedLooks_;
};

} // namespace tw
