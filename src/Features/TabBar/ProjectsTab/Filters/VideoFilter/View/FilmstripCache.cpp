#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripCache.h"

namespace tw {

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
