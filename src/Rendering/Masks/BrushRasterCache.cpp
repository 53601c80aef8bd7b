/*
 * Keeps finished mask rasters in a list ordered by last use, with a map from key to list node for
 * quick lookup. List, map and running cost must change together, so lookups, stores, clearing and
 * the counters hold one mutex. A store may evict from the back of the list before it returns.
 */
#include "Rendering/Masks/BrushRasterCache.h"

namespace tw {

BrushRasterCache::BrushRasterCache(std::size_t countLimit, std::size_t costLimit)
    : countLimit_(countLimit), costLimit_(costLimit) {}

BrushRasterCache& BrushRasterCache::shared() {
    static BrushRasterCache cache;
    return cache;
}

std::optional<Image> BrushRasterCache::image(const std::string& key, const std::vector<BrushStroke>& strokes) {
    std::lock_guard lock(mutex_);
    const auto found = index_.find(key);
    if (found == index_.end() || found->second->strokes != strokes) return std::nullopt;
    // Splicing moves the node itself, so the iterator held in the index stays valid.
    order_.splice(order_.begin(), order_, found->second);
    return found->second->image;
}

void BrushRasterCache::insert(const std::string& key, std::vector<BrushStroke> strokes, Image image, std::size_t cost) {
    std::lock_guard lock(mutex_);
    // The old entry goes even when the new one then proves too costly to keep.
    if (const auto found = index_.find(key); found != index_.end()) {
        totalCost_ -= found->second->cost;
        order_.erase(found->second);
        index_.erase(found);
    }
    if (cost > costLimit_ || countLimit_ == 0) return;
    order_.push_front({key, std::move(strokes), std::move(image), cost});
    index_.emplace(key, order_.begin());
    totalCost_ += cost;
    evictWhileOverLimits();
}

void BrushRasterCache::removeAll() {
    std::lock_guard lock(mutex_);
    order_.clear();
    index_.clear();
    totalCost_ = 0;
}

std::size_t BrushRasterCache::count() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

std::size_t BrushRasterCache::totalCost() const {
    std::lock_guard lock(mutex_);
    return totalCost_;
}

// The caller must hold the mutex; locking it again here would be undefined.
void BrushRasterCache::evictWhileOverLimits() {
    while (!order_.empty() && (order_.size() > countLimit_ || totalCost_ > costLimit_)) {
        totalCost_ -= order_.back().cost;
        // Erased before pop_back, which destroys the key used for the lookup.
        index_.erase(order_.back().key);
        order_.pop_back();
    }
}

} // namespace tw
