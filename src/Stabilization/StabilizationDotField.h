#pragma once

#include "Stabilization/StabilizationScanFrame.h"

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tw {

// The dots the scan overlay draws while a clip is analysed. Dots follow the
// tracker's point identities so they stay put from frame to frame, ride over a
// short loss of their point on a small luma patch, come back to a nearby
// point, fade out when they end, and stay away from screen cells where a dot
// sat still while the scene moved (a logo, a smudge). Used on one thread.
class StabilizationDotField {
public:
    struct Dot {
        std::int64_t id = 0;
        float x = 0, y = 0;
        float depth = 0.5f;
        std::optional<std::int64_t> pointID; // the tracker point followed
        std::int64_t shakyFrames = 0;
        float offsetX = 0, offsetY = 0;      // dot minus point
        std::vector<float> patch;            // luma around the dot; empty when none could be taken
        std::int64_t lostTemplate = 0;       // frames in a row without a patch
        bool lostContent = false;            // its patch was not found again
        float anchor = 0;
        std::int64_t detachedFrames = 0;
        float vx = 0, vy = 0;                // the dot's own last step
        float ownTravel = 0, sceneTravel = 0;
        std::int64_t frames = 0;
    };

    struct EndingDot {
        Dot dot;
        float fade = 1; // 1 ... 0 over the last frames
    };

    explicit StabilizationDotField(double frameRate);

    // Applies one drained scan frame.
    void update(const StabilizationScanFrame& frame);

    const std::vector<Dot>& dots() const { return dots_; }
    const std::vector<EndingDot>& endingDots() const { return endingDots_; }
    const std::optional<std::pair<float, float>>& sceneStep() const { return sceneStep_; }
    const std::set<std::int64_t>& banned() const { return banned_; }
    std::int64_t frameIndex() const { return frameIndex_; }
    std::int64_t carryFrames() const { return carryFrames_; }
    std::int64_t fastCarryFrames() const { return fastCarryFrames_; }
    std::int64_t recentFrames() const { return recentFrames_; }

    static constexpr float banCell = 16;
    // The ban cell of a position in a frame `width` × `height` pixels.
    static std::int64_t banCellIndex(float x, float y, std::int64_t width, std::int64_t height);

private:
    struct Frame;
    struct Recent {
        Dot dot;
        std::int64_t count = 0;
    };

    bool detectSceneLoss(const StabilizationScanFrame& frame);
    void carryDots(Frame& f);
    void takePatches(Frame& f);
    void reviveRecent(Frame& f);
    void fillToCapacity(Frame& f, const StabilizationScanFrame& scan);
    void rebuildEndingDots();

    std::vector<Dot> dots_;
    std::optional<std::pair<float, float>> sceneStep_;
    std::int64_t frameIndex_ = -1;
    std::int64_t nextID_ = 0;
    std::int64_t carryFrames_ = 2, fastCarryFrames_ = 2, recentFrames_ = 4;
    double frameRate_ = 30;
    std::set<std::int64_t> banned_;
    double capacitySmoothed_ = 0;
    std::int64_t previousPointCount_ = 0;
    std::int64_t lastLostFrame_ = -2;
    std::vector<Recent> recent_;
    std::vector<EndingDot> endingDots_;
};

} // namespace tw
