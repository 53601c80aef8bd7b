#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tw {

std::vector<double> BatchReelLayout::gaps(const BatchStripState& strip) {
    const auto& clips = strip.clips;
    std::vector<double> result(clips.size(), 0.0);
    for (std::size_t i = 0; i + 1 < clips.size(); ++i) {
        if (!strip.syncLook) result[i] = 4;
        else result[i] = clips[i].followsLook && clips[i + 1].followsLook ? 0 : 3;
    }
    return result;
}

std::optional<BatchReelLayout> BatchReelLayout::make(const BatchStripState& strip, QSizeF viewport,
                                                     const std::function<bool(const UUID&)>& hasTile) {
    const auto& clips = strip.clips;
    if (clips.empty()) return std::nullopt;
    const bool linked = strip.syncLook;
    const std::vector<double> gap = gaps(strip);
    const double gapSum = std::accumulate(gap.begin(), gap.end(), 0.0);
    const double n = static_cast<double>(clips.size());

    BatchReelLayout layout;
    layout.tileWidth = std::min(std::max((viewport.width() - 6 - gapSum) / n, kMinTileWidth), kMaxTileWidth);
    const double w = layout.tileWidth;
    double x = 0;
    QRectF current;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (!hasTile(clips[i].id)) continue;
        Tile tile;
        tile.id = clips[i].id;
        tile.frame = QRectF(x, 0, w, kTileHeight);
        tile.cornerRadius = linked ? 0 : 5;
        tile.showsLeadingHairline = linked && i > 0 && clips[i - 1].followsLook && clips[i].followsLook;
        tile.isCurrent = clips[i].id == strip.currentID;
        if (tile.isCurrent) current = tile.frame;
        layout.tiles.push_back(tile);
        x += w + gap[i];
    }
    const double top = (viewport.height() - kTileHeight) / 2;
    layout.trackFrame = QRectF(kTrackInset, top, x, kTileHeight);
    layout.trackCornerRadius = linked ? 6 : 0;
    layout.trackClips = linked;
    if (!current.isNull())
        layout.liftedFrame = current.translated(kTrackInset, top).adjusted(-2, -3, 2, 3);
    layout.contentSize = QSizeF(x + 6, viewport.height());
    return layout;
}

std::optional<UUID> BatchReelLayout::nearestClip(const BatchStripState& strip, const std::map<UUID, QRectF>& frames,
                                                 double x) {
    if (strip.clips.empty()) return std::nullopt;
    const auto distance = [&](const UUID& id) {
        const auto it = frames.find(id);
        if (it == frames.end()) return std::numeric_limits<double>::max();
        const QRectF& f = it->second;
        if (x >= f.left() && x <= f.right()) return 0.0;
        return std::min(std::abs(x - f.left()), std::abs(x - f.right()));
    };
    UUID best = strip.clips.front().id;
    double bestDistance = distance(best);
    for (std::size_t i = 1; i < strip.clips.size(); ++i) {
        const double d = distance(strip.clips[i].id);
        if (d < bestDistance) {
            best = strip.clips[i].id;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace tw
