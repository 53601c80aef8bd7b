#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripCache.h"

#include <algorithm>
#include <iterator>

namespace tw {

namespace {

std::size_t imageBytes(const SharedImage& image) {
    return image ? image->rgba.size() * sizeof(float) : 0;
}

} // namespace

FilmstripCache& FilmstripCache::shared() {
    static FilmstripCache* cache = new FilmstripCache();
    return *cache;
}

std::shared_ptr<FilmstripCache::Strip> FilmstripCache::strip(const std::string& key) const {
    const auto found = strips_.find(key);
    if (found == strips_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second.use);
    return found->second.strip;
}

std::shared_ptr<FilmstripCache::Strip> FilmstripCache::stripOrNew(const std::string& key) {
    if (auto existing = strip(key)) return existing;
    order_.push_front(key);
    auto made = std::make_shared<Strip>();
    strips_.emplace(key, Entry{made, order_.begin()});
    while (strips_.size() > countLimit) {
        strips_.erase(order_.back());
        order_.pop_back();
    }
    return made;
}

} // namespace tw

namespace tw {

std::size_t FilmstripCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, entry] : strips_) total += entry.strip->bytes;
    return total;
}

void FilmstripCache::store(const std::shared_ptr<Strip>& strip, int index, SharedImage image) {
    if (!strip) return;
    SharedImage& slot = strip->tiles[index];
    strip->bytes = strip->bytes - std::min(strip->bytes, imageBytes(slot)) + imageBytes(image);
    slot = std::move(image);
    // The strip being filled stays, even alone over the limit: it is on screen.
    for (auto oldest = order_.rbegin(); bytes() > byteBudget_ && oldest != order_.rend();) {
        const auto found = strips_.find(*oldest);
        if (found->second.strip == strip) {
            ++oldest;
            continue;
        }
        strips_.erase(found);
        oldest = Order::reverse_iterator(order_.erase(std::next(oldest).base()));
    }
}

} // namespace tw
