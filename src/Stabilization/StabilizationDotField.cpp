/*
 * Places and moves a set of dots over tracked points, one scan frame at a time. update sorts the
 * frame's points into candidates, estimates local motion, then carries existing dots, renews their
 * patches, revives recently dropped ones, fills up with new dots and derives the fading ones. The
 * per-update Frame passes candidates, flow and claimed point ids between these steps, while dots_,
 * recent_ and banned_ last across frames. The steps depend on their order, and carry limits and
 * fades count calls of update.
 */
#include "Stabilization/StabilizationDotField.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace tw {

namespace {

constexpr float kFlowCell = 24;
constexpr std::int64_t kPatchRadius = 3; // 7 × 7 luma patches
constexpr std::int64_t kPatchSearch = 4; // pixels either way around the expected spot
constexpr float kPatchAccept = 14;       // mean absolute luma difference a match may have
// The largest dot radius is 3.75, so two dots can crowd each other at under 7.5 pixels, which the
// search two cells either way in fillToCapacity covers.
constexpr float kSpacingCell = 3.75f;

std::int64_t roundHalfAway(double v) { return static_cast<std::int64_t>(std::llround(v)); }

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values: {1, 2, 3, 4} yields 3.
float medianOf(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Borrows the first plane of the scan's image, so it must not outlive that image. at() does no
// range check; callers first make sure the whole patch lies inside.
struct Luma {
    const std::uint8_t* base = nullptr;
    std::size_t stride = 0;
    std::int64_t width = 0, height = 0;
    float at(std::int64_t x, std::int64_t y) const { return base[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)]; }
};

std::optional<Luma> lumaOf(const StabilizationScanFrame& frame) {
    const MediaPixelBuffer* b = frame.image.get();
    // Both formats hold 8-bit luma in their first plane, which is all the patch code reads.
    // Without luma, update takes the frame size from the scan.
    if (!b || (b->format != MediaPixelFormat::nv12 && b->format != MediaPixelFormat::yuv420p)) return std::nullopt;
    if (b->width <= 0 || b->height <= 0 || b->strides[0] < static_cast<std::size_t>(b->width) ||
        b->planes[0].size() < b->strides[0] * static_cast<std::size_t>(b->height))
        return std::nullopt;
    return Luma{b->planes[0].data(), b->strides[0], b->width, b->height};
}

// Copies 49 values row by row around the rounded position, the order in which findPatch compares
// them. The result is empty when the patch would cross the frame's edge.
std::vector<float> takePatch(const Luma& luma, float x, float y) {
    const std::int64_t cx = roundHalfAway(x), cy = roundHalfAway(y);
    if (cx - kPatchRadius < 0 || cy - kPatchRadius < 0 || cx + kPatchRadius >= luma.width ||
        cy + kPatchRadius >= luma.height)
        return {};
    std::vector<float> patch;
    for (std::int64_t k = -kPatchRadius; k <= kPatchRadius; ++k)
        for (std::int64_t i = -kPatchRadius; i <= kPatchRadius; ++i) patch.push_back(luma.at(cx + i, cy + k));
    return patch;
}

// The best whole-pixel match of `patch` around (x, y); none when nothing
// matches well enough.
std::optional<std::pair<float, float>> findPatch(const Luma& luma, const std::vector<float>& patch, float x, float y) {
    if (patch.empty()) return std::nullopt;
    const std::int64_t cx = roundHalfAway(x), cy = roundHalfAway(y);
    float best = std::numeric_limits<float>::max();
    std::pair<std::int64_t, std::int64_t> at{0, 0};
    for (std::int64_t dy = -kPatchSearch; dy <= kPatchSearch; ++dy)
        for (std::int64_t dx = -kPatchSearch; dx <= kPatchSearch; ++dx) {
            const std::int64_t px = cx + dx, py = cy + dy;
            if (px - kPatchRadius < 0 || py - kPatchRadius < 0 || px + kPatchRadius >= luma.width ||
                py + kPatchRadius >= luma.height)
                continue;
            float sum = 0;
            std::size_t n = 0;
            for (std::int64_t k = -kPatchRadius; k <= kPatchRadius; ++k)
                for (std::int64_t i = -kPatchRadius; i <= kPatchRadius; ++i) sum += std::abs(luma.at(px + i, py + k) - patch[n++]);
            if (sum < best) best = sum, at = {dx, dy};
        }
    if (!(best / static_cast<float>(patch.size()) <= kPatchAccept)) return std::nullopt;
    // The step is relative to the unrounded position: x = 10.4 rounds to 10, a best dx of 2 gives
    // 1.6, and the caller lands on pixel 12.
    return std::pair{static_cast<float>(at.first) + static_cast<float>(cx) - x,
                     static_cast<float>(at.second) + static_cast<float>(cy) - y};
}

// Buckets point indices into 24-pixel cells. Positions outside the frame are clamped to a border
// cell, and even a 0 × 0 frame has one cell.
struct Grid {
    std::int64_t columns = 1, rows = 1;
    std::vector<std::vector<std::size_t>> cells;
    Grid(std::int64_t width, std::int64_t height)
        : columns(std::max<std::int64_t>(static_cast<std::int64_t>(static_cast<float>(width) / kFlowCell) + 1, 1)),
          rows(std::max<std::int64_t>(static_cast<std::int64_t>(static_cast<float>(height) / kFlowCell), 0) + 1),
          cells(static_cast<std::size_t>(columns * rows)) {}
    std::size_t cell(float x, float y) const {
        const auto c = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(x / kFlowCell)), 0, columns - 1);
        const auto r = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(y / kFlowCell)), 0, rows - 1);
        return static_cast<std::size_t>(r * columns + c);
    }
};

float dotRadius(const StabilizationDotField::Dot& d) {
    return d.anchor < 1 ? 2.5f * (0.75f + 0.75f * std::clamp(d.anchor, 0.0f, 1.0f)) : 3.75f;
}

float anchorTarget(float anchorScore) {
    if (anchorScore >= 0.5f) return 1;
    // The divisor is ln 50, so a score of 0.01 maps to 0, 0.1 to about 0.59 and 0.5 to 1, which
    // meets the constant branch without a jump.
    return static_cast<float>(std::log(std::max(anchorScore, 0.01f) / 0.01f) / 3.912023);
}

} // namespace

// What one update knows of its frame.
struct StabilizationDotField::Frame {
    std::optional<Luma> luma;
    std::int64_t width = 0, height = 0;
    const std::vector<StabilizationScanPoint>* points = nullptr;
    std::unordered_map<std::int64_t, std::size_t> byID;
    std::vector<std::size_t> tracked, fresh; // candidate point indices
    Grid trackedGrid{0, 0}, freshGrid{0, 0};
    std::vector<std::optional<std::pair<float, float>>> flow; // per 24-pixel cell
    // Point ids already followed by a dot; no second dot may take one.
    std::unordered_set<std::int64_t> claimed;

    const StabilizationScanPoint& point(std::size_t i) const { return (*points)[i]; }
    std::optional<std::pair<float, float>> flowAt(float x, float y) const { return flow[trackedGrid.cell(x, y)]; }

    // The nearest unclaimed candidate within `radius` of (x, y).
    std::optional<std::size_t> nearbyCandidate(float x, float y, float radius) const {
        std::optional<std::size_t> best;
        float bestDistance = radius * radius;
        for (const auto* list : {&tracked, &fresh})
            for (std::size_t i : *list) {
                const auto& p = point(i);
                const float d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
                if (d <= bestDistance && !claimed.contains(p.id)) bestDistance = d, best = i;
            }
        return best;
    }
};

// Turns durations in seconds into frame counts of at least 2. 60 fps gives 60, 9 and 18, the last
// because twice 9 exceeds 0.25 × 60 + 1 = 16.
StabilizationDotField::StabilizationDotField(double frameRate) {
    frameRate_ = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 30.0;
    carryFrames_ = std::max<std::int64_t>(roundHalfAway(frameRate_), 2);
    fastCarryFrames_ = std::max<std::int64_t>(roundHalfAway(frameRate_ * 0.15), 2);
    recentFrames_ = std::max<std::int64_t>(roundHalfAway(frameRate_ * 0.25) + 1, 2 * fastCarryFrames_);
}

// Numbers 16-pixel cells row by row: a frame 1920 wide has 121 columns, so (40, 20) is row 1,
// column 2, index 123. Indices are comparable only between calls with the same width.
std::int64_t StabilizationDotField::banCellIndex(float x, float y, std::int64_t width, std::int64_t height) {
    const std::int64_t columns = static_cast<std::int64_t>(static_cast<float>(width) / banCell) + 1;
    const std::int64_t lastRow = static_cast<std::int64_t>(static_cast<float>(height) / banCell);
    const auto row = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(y / banCell)), 0, lastRow);
    const auto column = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(x / banCell)), 0, columns - 1);
    return row * columns + column;
}

bool StabilizationDotField::detectSceneLoss(const StabilizationScanFrame& frame) {
    const auto count = static_cast<std::int64_t>(
        std::count_if(frame.points.begin(), frame.points.end(), [](const auto& p) { return p.age > 0; }));
    // From 200 tracked points, 79 left counts as a loss and 80 does not; with fewer than 100
    // before, the ratio is not judged.
    const bool lost = previousPointCount_ >= 100 &&
                      static_cast<double>(count) / static_cast<double>(previousPointCount_) < 0.4;
    // Stored before the return, so the next frame is compared with the reduced count and one drop
    // is not reported twice.
    previousPointCount_ = count;
    if (!lost) return false;
    // fillToCapacity restarts its ramp from here. Banned cells and the id counter survive the
    // loss.
    lastLostFrame_ = frame.frameIndex;
    dots_.clear();
    recent_.clear();
    endingDots_.clear();
    sceneStep_.reset();
    return true;
}

void StabilizationDotField::update(const StabilizationScanFrame& scan) {
    Frame f;
    f.luma = lumaOf(scan);
    f.width = f.luma ? f.luma->width : static_cast<std::int64_t>(scan.size.width);
    f.height = f.luma ? f.luma->height : static_cast<std::int64_t>(scan.size.height);
    f.points = &scan.points;
    frameIndex_ = scan.frameIndex;
    detectSceneLoss(scan);

    f.trackedGrid = Grid(f.width, f.height);
    f.freshGrid = Grid(f.width, f.height);
    for (std::size_t i = 0; i < scan.points.size(); ++i) {
        const auto& p = scan.points[i];
        f.byID[p.id] = i;
        // Points that are very weak or in a cell already banned are left out of the candidates, so
        // no dot starts on or moves to them.
        if (p.strength < 0.01f || banned_.contains(banCellIndex(p.x, p.y, f.width, f.height))) continue;
        // A tracked point with an anchorScore of 1 or more is in neither list, though a dot
        // already on it goes on following it.
        if (p.age > 0 && p.anchorScore < 1) {
            f.tracked.push_back(i);
            f.trackedGrid.cells[f.trackedGrid.cell(p.x, p.y)].push_back(i);
        } else if (p.age == 0) {
            f.fresh.push_back(i);
            f.freshGrid.cells[f.freshGrid.cell(p.x, p.y)].push_back(i);
        }
    }

    if (f.tracked.size() >= 12) {
        std::vector<float> vx, vy;
        for (std::size_t i : f.tracked) vx.push_back(f.point(i).vx), vy.push_back(f.point(i).vy);
        sceneStep_ = std::pair{medianOf(vx), medianOf(vy)};
    } else {
        sceneStep_.reset();
    }

    // Local flow: each cell's median motion, then the median over its 3 × 3 block.
    const Grid& g = f.trackedGrid;
    std::vector<std::optional<std::pair<float, float>>> cellFlow(g.cells.size());
    for (std::size_t c = 0; c < g.cells.size(); ++c) {
        // A single point could be an outlier, so its cell gives no median of its own but still
        // counts towards the block's total below.
        if (g.cells[c].size() <= 1) continue;
        std::vector<float> vx, vy;
        for (std::size_t i : g.cells[c]) vx.push_back(f.point(i).vx), vy.push_back(f.point(i).vy);
        cellFlow[c] = std::pair{medianOf(vx), medianOf(vy)};
    }
    f.flow.assign(g.cells.size(), std::nullopt);
    for (std::int64_t r = 0; r < g.rows; ++r)
        for (std::int64_t c = 0; c < g.columns; ++c) {
            std::vector<float> vx, vy;
            std::size_t candidates = 0;
            for (std::int64_t k = std::max<std::int64_t>(0, r - 1); k <= std::min(g.rows - 1, r + 1); ++k)
                for (std::int64_t i = std::max<std::int64_t>(0, c - 1); i <= std::min(g.columns - 1, c + 1); ++i) {
                    const auto cell = static_cast<std::size_t>(k * g.columns + i);
                    candidates += g.cells[cell].size();
                    if (cellFlow[cell]) vx.push_back(cellFlow[cell]->first), vy.push_back(cellFlow[cell]->second);
                }
            // Four candidates spread over four cells give no flow, since no cell has a median; two
            // pairs in neighbouring cells do.
            if (candidates > 3 && !vx.empty())
                f.flow[static_cast<std::size_t>(r * g.columns + c)] = std::pair{medianOf(vx), medianOf(vy)};
        }

    // Mass loss: most followed points vanished at once, so the dots mean nothing.
    const auto following = std::count_if(dots_.begin(), dots_.end(), [](const Dot& d) { return d.pointID.has_value(); });
    const auto lostPoint = std::count_if(dots_.begin(), dots_.end(),
                                         [&](const Dot& d) { return d.pointID && !f.byID.contains(*d.pointID); });
    if (following > 49 && static_cast<double>(lostPoint) > 0.7 * static_cast<double>(following)) {
        dots_.clear();
        recent_.clear();
    }
    // The claims of all dots are entered before carryDots runs, so a detached dot early in the
    // list cannot take the point of a later one.
    for (const Dot& d : dots_)
        if (d.pointID && f.byID.contains(*d.pointID)) f.claimed.insert(*d.pointID);

    // Patches are renewed once the dots are at their new places, revived dots join before the
    // spacing test, and the fades come last because they read the final recent_.
    carryDots(f);
    takePatches(f);
    reviveRecent(f);
    fillToCapacity(f, scan);
    rebuildEndingDots();
}

void StabilizationDotField::carryDots(Frame& f) {
    std::vector<Dot> live;
    const auto inside = [&](const Dot& d) { return d.x > 2 && d.x < static_cast<float>(f.width) - 2 && d.y > 2 && d.y < static_cast<float>(f.height) - 2; };
    for (Dot d : dots_) {
        const float oldX = d.x, oldY = d.y;
        const auto flow = f.flowAt(d.x, d.y);
        bool noPatch = false;
        const auto found = d.pointID ? f.byID.find(*d.pointID) : f.byID.end();
        if (found != f.byID.end()) {
            const auto& p = f.point(found->second);
            // A point the tracker itself doubts makes the dot shaky.
            d.shakyFrames = p.trackError > 0.5f || p.anchorScore >= 1 ? d.shakyFrames + 1 : 0;
            // Without a patch the offset shrinks by a quarter per frame, 4 to 3 to 2.25, so the
            // dot glides onto its point; with a patch it is kept.
            if (d.patch.empty()) {
                d.offsetX *= 0.75f, d.offsetY *= 0.75f;
                if (std::abs(d.offsetX) < 0.02f && std::abs(d.offsetY) < 0.02f) d.offsetX = d.offsetY = 0;
            }
            d.x = p.x + d.offsetX;
            d.y = p.y + d.offsetY;
            // A doubtful frame moves the dot but does not feed its averages. From 0, a steady
            // target of 1 takes the anchor to 0.25, then 0.4375.
            if (d.shakyFrames == 0) {
                d.depth = 0.95f * d.depth + 0.05f * p.depth;
                d.anchor = 0.75f * d.anchor + 0.25f * anchorTarget(p.anchorScore);
            }
        } else {
            d.pointID.reset();
            d.shakyFrames = 0;
            d.detachedFrames += 1;
            // The first frame without a point costs nothing; after that the anchor, and with it
            // the radius, shrinks by 1.5 percent a frame.
            if (d.detachedFrames >= 2) d.anchor *= 0.985f;
            if (d.patch.empty() || !f.luma) {
                noPatch = true;
            } else {
                const float ex = d.x + (flow ? flow->first : 0), ey = d.y + (flow ? flow->second : 0);
                const auto step = findPatch(*f.luma, d.patch, ex, ey);
                // Such a dot bypasses recent_, so it is neither revived nor faded.
                if (!step) continue; // its content is gone
                d.x = ex + step->first;
                d.y = ey + step->second;
                // Grows with the time adrift: 3.3 pixels in the first detached frame, 6 in the
                // tenth.
                const float reach = 3 + 0.3f * static_cast<float>(d.detachedFrames);
                if (const auto c = f.nearbyCandidate(d.x, d.y, reach)) {
                    const auto& p = f.point(*c);
                    d.pointID = p.id;
                    f.claimed.insert(p.id);
                    // Keeping the difference as an offset stops the dot from jumping onto its new
                    // point.
                    d.offsetX = d.x - p.x;
                    d.offsetY = d.y - p.y;
                    d.detachedFrames = 0;
                }
            }
        }
        d.vx = d.x - oldX;
        d.vy = d.y - oldY;
        d.frames += 1;
        d.ownTravel += std::hypot(d.vx, d.vy);
        if (flow) d.sceneTravel += std::hypot(flow->first, flow->second);

        const std::int64_t cell = banCellIndex(d.x, d.y, f.width, f.height);
        // At 30 fps the dot must be at least 12 frames old. A scene travel of 10 with an own
        // travel of 1.9 bans the cell, 2.1 does not. No step here lifts a ban.
        if (d.frames >= static_cast<std::int64_t>(0.4 * frameRate_) && d.sceneTravel > 4 && d.ownTravel < 0.2f * d.sceneTravel) {
            banned_.insert(cell); // it sat still while the scene moved: not part of the scene
            continue;
        }
        if (banned_.contains(cell)) continue;
        // Unknown flow counts as fast and gets the shorter limit.
        const bool slow = flow && std::hypot(flow->first, flow->second) <= 3;
        const std::int64_t limit = slow ? carryFrames_ : fastCarryFrames_;
        if (!noPatch && inside(d) && d.detachedFrames <= limit) {
            live.push_back(std::move(d));
        } else {
            d.lostContent = noPatch;
            // Starting at 1 keeps takePatches from giving the dot a new patch, as it does for
            // entries at 0.
            recent_.push_back({std::move(d), noPatch ? 1 : 0});
        }
    }
    dots_ = std::move(live);
}

void StabilizationDotField::takePatches(Frame& f) {
    if (!f.luma) return;
    std::vector<Dot> live;
    for (Dot& d : dots_) {
        d.patch = takePatch(*f.luma, d.x, d.y);
        if (d.patch.empty()) {
            d.lostTemplate += 1;
            recent_.push_back({std::move(d), 1});
        } else {
            d.lostTemplate = 0;
            live.push_back(std::move(d));
        }
    }
    dots_ = std::move(live);
    // Entries at 0 have not yet passed through reviveRecent. Later ones keep their patch, so they
    // are searched for by how they last looked.
    for (Recent& r : recent_)
        if (r.count == 0) r.dot.patch = takePatch(*f.luma, r.dot.x, r.dot.y);
}

void StabilizationDotField::reviveRecent(Frame& f) {
    std::vector<Recent> kept;
    for (Recent& r : recent_) {
        r.count += 1;
        if (r.count > recentFrames_) continue; // it ends
        if (!f.luma) {
            kept.push_back(std::move(r));
            continue;
        }
        const auto flow = f.flowAt(r.dot.x, r.dot.y);
        const float ex = r.dot.x + (flow ? flow->first : 0), ey = r.dot.y + (flow ? flow->second : 0);
        const auto step = findPatch(*f.luma, r.dot.patch, ex, ey);
        // An empty patch finds no match either. The entry leaves recent_, so rebuildEndingDots
        // will not fade it.
        if (!step) continue;
        r.dot.x = ex + step->first;
        r.dot.y = ey + step->second;
        const auto c = f.nearbyCandidate(r.dot.x, r.dot.y, 3);
        const bool usable = r.dot.x > 2 && r.dot.x < static_cast<float>(f.width) - 2 && r.dot.y > 2 &&
                            r.dot.y < static_cast<float>(f.height) - 2 &&
                            !banned_.contains(banCellIndex(r.dot.x, r.dot.y, f.width, f.height));
        if (c && usable) {
            const auto& p = f.point(*c);
            // The dot keeps its id, so the sort in fillToCapacity gives it back its old precedence
            // over younger dots.
            Dot d = std::move(r.dot);
            d.pointID = p.id;
            f.claimed.insert(p.id);
            d.offsetX = d.x - p.x;
            d.offsetY = d.y - p.y;
            d.detachedFrames = 0;
            d.lostContent = false;
            dots_.push_back(std::move(d));
        } else {
            kept.push_back(std::move(r));
        }
    }
    recent_ = std::move(kept);
}

void StabilizationDotField::fillToCapacity(Frame& f, const StabilizationScanFrame& scan) {
    // The field holds as many dots as the frame offers places for, ramping up
    // over the analysis and again after a scene loss.
    const double capacity = static_cast<double>(f.tracked.size() + f.fresh.size());
    capacitySmoothed_ = capacitySmoothed_ == 0 ? capacity : 0.9 * capacitySmoothed_ + 0.1 * capacity;
    const double progress = std::min(static_cast<double>(frameIndex_ + 1) / static_cast<double>(std::max<std::int64_t>(scan.frameCount, 1)), 1.0);
    // At 30 fps a loss at frame 100 holds the ramp at or below 0 up to frame 108 and lets it reach
    // 1 at frame 117.
    const double ramp = std::min(static_cast<double>(frameIndex_ - lastLostFrame_ - 8) / std::max(0.3 * frameRate_, 1.0), 1.0);
    // A smoothed capacity of 200 halfway through the clip with a full ramp gives 200 × 0.575 =
    // 115. A negative ramp ends as 0.
    const auto wanted = std::max<std::int64_t>(0, roundHalfAway(capacitySmoothed_ * (0.15 + 0.85 * progress) * ramp));

    // Spacing: older dots keep their place; a dot crowding one kept before it waits in `recent`.
    const auto columns = std::max<std::int64_t>(static_cast<std::int64_t>(static_cast<float>(f.width) / kSpacingCell) + 1, 1);
    const auto rows = std::max<std::int64_t>(static_cast<std::int64_t>(static_cast<float>(f.height) / kSpacingCell) + 1, 1);
    std::unordered_map<std::int64_t, std::vector<std::size_t>> grid;
    std::vector<Dot> kept;
    auto cellOf = [&](float x, float y) {
        const auto c = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(x / kSpacingCell)), 0, columns - 1);
        const auto r = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(y / kSpacingCell)), 0, rows - 1);
        return std::pair{c, r};
    };
    auto crowded = [&](float x, float y, float radius) {
        const auto [c, r] = cellOf(x, y);
        for (std::int64_t k = r - 2; k <= r + 2; ++k)
            for (std::int64_t i = c - 2; i <= c + 2; ++i) {
                // An index past the left or right edge names a cell in a neighbouring row, which
                // costs only an extra distance test.
                const auto it = grid.find(k * columns + i);
                if (it == grid.end()) continue;
                for (std::size_t j : it->second) {
                    const float spacing = radius + dotRadius(kept[j]);
                    if (std::hypot(kept[j].x - x, kept[j].y - y) < spacing) return true;
                }
            }
        return false;
    };
    auto keep = [&](Dot d) {
        const auto [c, r] = cellOf(d.x, d.y);
        // The grid stores positions in kept, so kept may only grow while the grid is in use.
        grid[r * columns + c].push_back(kept.size());
        kept.push_back(std::move(d));
    };
    // Ids rise with creation, so this puts older dots first; revived dots were appended at the end
    // and need it.
    std::stable_sort(dots_.begin(), dots_.end(), [](const Dot& a, const Dot& b) { return a.id < b.id; });
    for (Dot& d : dots_) {
        // The displaced dot's point stays claimed for this frame, so no new dot starts on it.
        if (crowded(d.x, d.y, dotRadius(d))) recent_.push_back({std::move(d), 0});
        else keep(std::move(d));
    }

    // New dots on the strongest unclaimed points, tracked ones before fresh ones.
    std::vector<std::size_t> order = f.tracked;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return f.point(a).strength > f.point(b).strength; });
    std::vector<std::size_t> fresh = f.fresh;
    std::stable_sort(fresh.begin(), fresh.end(), [&](std::size_t a, std::size_t b) { return f.point(a).strength > f.point(b).strength; });
    order.insert(order.end(), fresh.begin(), fresh.end());
    for (std::size_t i : order) {
        // The target limits only new dots; existing ones beyond it stay.
        if (static_cast<std::int64_t>(kept.size()) >= wanted) break;
        const auto& p = f.point(i);
        if (f.claimed.contains(p.id) || !(p.x > 2 && p.x < static_cast<float>(f.width) - 2 && p.y > 2 && p.y < static_cast<float>(f.height) - 2)) continue;
        Dot d;
        d.id = nextID_;
        d.x = p.x;
        d.y = p.y;
        d.depth = p.depth;
        d.pointID = p.id;
        if (crowded(d.x, d.y, dotRadius(d))) continue;
        ++nextID_;
        if (f.luma) d.patch = takePatch(*f.luma, d.x, d.y);
        f.claimed.insert(p.id);
        keep(std::move(d));
    }
    dots_ = std::move(kept);
}

void StabilizationDotField::rebuildEndingDots() {
    // Dots whose content vanished fade fast; dots that merely lost their point fade slowly.
    const double quick = std::max(0.08 * frameRate_, 1.0), slow = std::max(0.25 * frameRate_, 1.0);
    std::vector<EndingDot> ending;
    for (const Recent& r : recent_) {
        const double length = r.dot.lostContent ? quick : slow;
        // At 30 fps slow is 7.5 frames and quick 2.4: a count of 3 gives 0.6 on the slow fade and
        // nothing on the quick one. Faded entries stay in recent_ and can still be revived.
        const auto fade = static_cast<float>(1 - static_cast<double>(r.count) / length);
        if (fade > 0) ending.push_back({r.dot, fade});
    }
    endingDots_ = std::move(ending);
}

} // namespace tw
