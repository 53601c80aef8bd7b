#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace tw {

namespace {

// The field runs at the pace the analysis reads frames, not the clip's rate.
constexpr double kFieldFrameRate = 30;
constexpr float kDepthCell = 20;
constexpr double kLinkCell = 46;
constexpr std::size_t kLinksPerDot = 3;
constexpr std::size_t kSeenLimit = 4096;

std::int64_t cellKey(double x, double y, double cell) {
    return static_cast<std::int64_t>(y / cell) * 4096 + static_cast<std::int64_t>(x / cell);
}

template <class Visit>
void forNeighbourCells(std::int64_t key, Visit visit) {
    for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dx = -1; dx <= 1; ++dx) visit(key + dy * 4096 + dx);
}

bool copyRows(const std::vector<std::uint8_t>& plane, std::size_t stride, std::size_t rowBytes, int rows,
              std::vector<std::uint8_t>& out) {
    if (stride < rowBytes || plane.size() < stride * static_cast<std::size_t>(rows - 1) + rowBytes) return false;
    out.resize(rowBytes * static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; ++y)
        std::memcpy(out.data() + rowBytes * static_cast<std::size_t>(y), plane.data() + stride * static_cast<std::size_t>(y),
                    rowBytes);
    return true;
}

} // namespace

StabilizationScanTracker::StabilizationScanTracker() : field_(kFieldFrameRate) {}

void StabilizationScanTracker::reset() {
    field_ = StabilizationDotField(kFieldFrameRate);
    pending_.clear();
    firstSeen_.clear();
    lastSeen_.clear();
    links_.clear();
}

std::vector<StabilizationScanEntry> StabilizationScanTracker::add(const StabilizationScanFrame& frame, int lag) {
    field_.update(frame);
    return admit({frame.frameIndex, frame.frameCount, frame.size, makePicture(frame.image.get()), sceneDots(field_.dots())},
                 lag);
}

std::vector<StabilizationScanEntry> StabilizationScanTracker::admit(Snapshot snapshot, int lag) {
    const std::int64_t newest = snapshot.frameIndex;
    for (const SceneDot& dot : snapshot.dots) {
        firstSeen_.try_emplace(dot.id, newest);
        lastSeen_[dot.id] = newest;
    }
    pending_.push_back(std::move(snapshot));
    std::vector<StabilizationScanEntry> ready;
    while (pending_.size() > static_cast<std::size_t>(std::max(lag, 0))) {
        Snapshot oldest = std::move(pending_.front());
        pending_.pop_front();
        StabilizationScanDrawing drawing = makeDrawing(oldest, newest, lag);
        ready.push_back({oldest.frameIndex, oldest.frameCount, std::move(oldest.picture), std::move(drawing)});
    }
    return ready;
}

float StabilizationScanTracker::quantile(double q, const std::vector<float>& sorted) {
    if (sorted.empty()) return 0;
    const auto n = sorted.size();
    return sorted[std::min(n - 1, static_cast<std::size_t>(q * static_cast<double>(n)))];
}

std::vector<StabilizationScanTracker::SceneDot>
StabilizationScanTracker::sceneDots(const std::vector<StabilizationDotField::Dot>& dots) {
    if (dots.empty()) return {};
    std::vector<float> depths;
    depths.reserve(dots.size());
    for (const auto& d : dots) depths.push_back(d.depth);
    std::sort(depths.begin(), depths.end());
    const float m = quantile(0.5, depths);
    const float spread = quantile(0.75, depths) - quantile(0.25, depths);
    // A scene at one depth gets the strongest contrast; a spread one is evened out.
    const float gain = spread < 0.001f ? 3.0f : std::clamp(0.25f / spread, 1.0f, 3.0f);

    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells;
    for (std::size_t i = 0; i < dots.size(); ++i) cells[cellKey(dots[i].x, dots[i].y, kDepthCell)].push_back(i);

    std::vector<SceneDot> scene;
    scene.reserve(dots.size());
    std::vector<float> near;
    for (const auto& dot : dots) {
        near.clear();
        forNeighbourCells(cellKey(dot.x, dot.y, kDepthCell), [&](std::int64_t key) {
            const auto found = cells.find(key);
            if (found == cells.end()) return;
            for (std::size_t j : found->second) {
                const float dx = dots[j].x - dot.x, dy = dots[j].y - dot.y;
                if (dx * dx + dy * dy < kDepthCell * kDepthCell) near.push_back(dots[j].depth);
            }
        });
        std::sort(near.begin(), near.end());
        const float local = near.empty() ? dot.depth : near[near.size() / 2];
        scene.push_back({dot.id, dot.x, dot.y, std::clamp(dot.anchor, 0.0f, 1.0f),
                         std::clamp(gain * (local - m) + 0.5f, 0.0f, 1.0f)});
    }
    return scene;
}

StabilizationScanDrawing StabilizationScanTracker::makeDrawing(const Snapshot& snapshot, std::int64_t newest, int lag) {
    struct Candidate {
        std::int64_t id;
        double x, y, t;
    };
    const std::int64_t g = snapshot.frameIndex;
    const double window = std::max(lag * 0.4, 4.0);
    StabilizationScanDrawing drawing{snapshot.size, {}, {}};
    std::vector<Candidate> candidates;
    for (const SceneDot& dot : snapshot.dots) {
        const auto first = firstSeen_.find(dot.id);
        const auto last = lastSeen_.find(dot.id);
        if (first == firstSeen_.end() || last == lastSeen_.end()) continue;
        const std::int64_t c = first->second, o = last->second;
        const bool gone = o < newest;
        // A dot that flickers through fewer frames than the look-ahead is noise.
        if (gone && o - c + 1 < lag) continue;
        double t = std::min(static_cast<double>(g - c + 1) / window, 1.0);
        if (gone) t *= std::min(static_cast<double>(o - g + 1) / window, 1.0);
        if (t <= 0.02) continue;
        drawing.dots.push_back({dot.x, dot.y, (2.0 * dot.anchor + 1) * (0.8 + 0.4 * dot.depth), 0.45 * dot.depth, t});
        candidates.push_back({dot.id, dot.x, dot.y, t});
    }

    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].t > 0.3) cells[cellKey(candidates[i].x, candidates[i].y, kLinkCell)].push_back(i);
    std::set<Link> chosen;
    std::vector<std::pair<double, std::size_t>> near;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& from = candidates[i];
        if (from.t <= 0.3) continue;
        near.clear();
        forNeighbourCells(cellKey(from.x, from.y, kLinkCell), [&](std::int64_t key) {
            const auto found = cells.find(key);
            if (found == cells.end()) return;
            for (std::size_t j : found->second) {
                if (j == i) continue;
                const double d = std::hypot(candidates[j].x - from.x, candidates[j].y - from.y);
                if (d > 3 && d < kLinkCell) near.emplace_back(d, j);
            }
        });
        std::stable_sort(near.begin(), near.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        for (std::size_t k = 0; k < std::min(near.size(), kLinksPerDot); ++k) {
            const std::int64_t other = candidates[near[k].second].id;
            chosen.insert({std::min(from.id, other), std::max(from.id, other)});
        }
    }
    for (const Link& link : chosen) links_.try_emplace(link, 0.0);

    std::unordered_map<std::int64_t, std::size_t> candidateOf;
    for (std::size_t i = 0; i < candidates.size(); ++i) candidateOf.emplace(candidates[i].id, i);
    for (auto it = links_.begin(); it != links_.end();) {
        const auto a = candidateOf.find(it->first.first);
        const auto b = candidateOf.find(it->first.second);
        if (a == candidateOf.end() || b == candidateOf.end()) {
            it = links_.erase(it);
            continue;
        }
        const bool isChosen = chosen.contains(it->first);
        const double v = it->second + ((isChosen ? 1.0 : 0.0) - it->second) / window;
        if (v < 0.02 && !isChosen) {
            it = links_.erase(it);
            continue;
        }
        it->second = v;
        const Candidate& ea = candidates[a->second];
        const Candidate& eb = candidates[b->second];
        const double d = std::hypot(eb.x - ea.x, eb.y - ea.y);
        const double alpha = std::min(ea.t, eb.t) * v * (0.1 + 0.22 * std::max(0.0, 1 - d / kLinkCell));
        if (alpha > 0.01) drawing.lines.push_back({ea.x, ea.y, eb.x, eb.y, alpha});
        ++it;
    }

    if (firstSeen_.size() > kSeenLimit) {
        for (auto it = lastSeen_.begin(); it != lastSeen_.end();) {
            if (it->second < g) {
                firstSeen_.erase(it->first);
                it = lastSeen_.erase(it);
            } else {
                ++it;
            }
        }
    }
    return drawing;
}

std::optional<double> StabilizationScanTracker::linkStrength(std::int64_t a, std::int64_t b) const {
    const auto found = links_.find({std::min(a, b), std::max(a, b)});
    if (found == links_.end()) return std::nullopt;
    return found->second;
}

std::optional<StabilizationScanPicture> StabilizationScanTracker::makePicture(const MediaPixelBuffer* buffer) {
    if (!buffer || buffer->format != MediaPixelFormat::nv12 || buffer->width < 1 || buffer->height < 1)
        return std::nullopt;
    StabilizationScanPicture picture;
    picture.width = buffer->width;
    picture.height = buffer->height;
    picture.chromaWidth = (buffer->width + 1) / 2;
    picture.chromaHeight = (buffer->height + 1) / 2;
    if (!copyRows(buffer->planes[0], buffer->strides[0], static_cast<std::size_t>(picture.width), picture.height,
                  picture.luma) ||
        !copyRows(buffer->planes[1], buffer->strides[1], 2 * static_cast<std::size_t>(picture.chromaWidth),
                  picture.chromaHeight, picture.chroma))
        return std::nullopt;
    return picture;
}

} // namespace tw
