#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Masks/BrushStroke.h"

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

// Rendered brush masks, bounded by entry count and by total cost (bytes),
// evicting the least recently used. Each entry keeps the strokes it was drawn
// from and a lookup hits only when they are equal, so a key (which carries a
// hash of the strokes) can never hand out a raster of other strokes. Safe from
// any thread; two threads missing on one key both draw and the later store wins.
class BrushRasterCache {
public:
    static constexpr std::size_t defaultCountLimit = 24;
    static constexpr std::size_t defaultCostLimit = 33'554'432; // 32 MiB

    explicit BrushRasterCache(std::size_t countLimit = defaultCountLimit, std::size_t costLimit = defaultCostLimit);

    static BrushRasterCache& shared();

    std::optional<Image> image(const std::string& key, const std::vector<BrushStroke>& strokes);
    // An entry costing more than the whole limit is not kept.
    void insert(const std::string& key, std::vector<BrushStroke> strokes, Image image, std::size_t cost);
    void removeAll();

    std::size_t count() const;
    std::size_t totalCost() const;

private:
    struct Entry {
        std::string key;
        std::vector<BrushStroke> strokes;
        Image image;
        std::size_t cost = 0;
    };

    void evictWhileOverLimits();

    std::size_t countLimit_;
    std::size_t costLimit_;
    std::size_t totalCost_ = 0;
    mutable std::mutex mutex_;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace tw
