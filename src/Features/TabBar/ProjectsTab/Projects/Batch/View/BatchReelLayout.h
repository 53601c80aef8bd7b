#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchStripState.h"
#include "Platform/Foundation/UUID.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tw {

// Where the reel puts its tiles for one strip and one scroll-view size. Kept
// apart from the widgets so the rules (gaps, widths, the lifted slot) can be
// checked without drawing anything.
struct BatchReelLayout {
    static constexpr double kTileHeight = 34;
    static constexpr double kMinTileWidth = 30;
    static constexpr double kMaxTileWidth = 52;
    static constexpr double kTrackInset = 3;

    struct Tile {
        UUID id;
        QRectF frame; // in the track
        double cornerRadius = 0;
        bool showsLeadingHairline = false;
        bool isCurrent = false;
    };

    std::vector<Tile> tiles; // strip order, items without a tile left out
    QRectF trackFrame;       // in the scroll view's content
    QRectF liftedFrame;      // in the scroll view's content; empty when nothing is current
    double trackCornerRadius = 0;
    bool trackClips = false;
    QSizeF contentSize;
    double tileWidth = 0;

    // The gap after each item: linked looks close ranks between followers.
    static std::vector<double> gaps(const BatchStripState& strip);
    // None for a strip without items: the reel keeps what it had.
    static std::optional<BatchReelLayout> make(const BatchStripState& strip, QSizeF viewport,
                                               const std::function<bool(const UUID&)>& hasTile);

    // The item whose tile lies nearest to `x` (track coordinates); ties keep
    // the earlier item. `frames` holds the tiles that exist.
    static std::optional<UUID> nearestClip(const BatchStripState& strip, const std::map<UUID, QRectF>& frames,
                                           double x);
};

} // namespace tw
