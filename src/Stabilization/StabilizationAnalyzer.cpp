#include "Stabilization/StabilizationAnalyzer.h"

#include "Stabilization/MotionEstimator.h"
#include "Stabilization/OnceResult.h"
#include "Stabilization/PlanePool.h"
#include "Stabilization/SerialWorkQueue.h"
#include "Stabilization/StabilizationAnalysisAssembly.h"
#include "Stabilization/StabilizationFrameSource.h"
#include "Stabilization/StabilizationLensFocalLength.h"
#include "Stabilization/StabilizationMotionSolver.h"
#include "Stabilization/StabilizationPointTracker.h"
#include "Stabilization/StabilizationProgressMeter.h"
#include "Stabilization/StabilizationTrajectory.h"
#include "Stabilization/VisionResult.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <future>
#include <vector>
#include <thread>

namespace tw {

namespace {

using Clock = std::chrono::steady_clock;
using Failure = StabilizationAnalyzer::Failure;
using Error = StabilizationAnalyzer::Error;

constexpr double kLongSide = 640;
// Each frame pair's registration takes a core for several times longer than
// the reader takes to deliver a frame and the tracker to follow it (six
// side by side left the tracker waiting for them once its pyramids were built
// beside it), so eight pairs are registered side by side; frames are read
// that far ahead for them.
constexpr std::size_t kVisionQueues = 8;
constexpr std::size_t kReadAhead = 10;
constexpr std::int64_t kKeyframeInterval = 10;
constexpr std::size_t kKeyframes = 5;
constexpr std::size_t kAnchorPairs = 40;
constexpr std::size_t kRetentionPoints = 100;
constexpr std::int64_t kCostStart = 3, kCostEnd = 13;

struct Setup {
    const AssetTrack* track = nullptr;
    MediaSize renderSize;
    std::optional<MediaTimeRange> readRange; // none: the whole asset
    double start = 0, length = 0.001;
    double frameRate = 30;
    double expectedFrames = 1;
    std::optional<double> focalLength;
};

MediaSize orientedSize(const AssetTrack& track) {
    const AffineTransform& t = track.preferredTransform;
    const MediaSize s = t.applyToSize(track.naturalSize);
    return {std::abs(s.width), std::abs(s.height)};
}

double evenSide(double side, double scale) {
    return std::max(2.0, 2 * std::round(side * scale / 2));
}

std::expected<Setup, Error> prepare(const Asset& asset, const std::optional<MediaTimeRange>& timeRange) {
    const auto& tracks = asset.tracks();
    const auto video = std::find_if(tracks.begin(), tracks.end(), [](const AssetTrack& t) { return t.mediaType == MediaType::video; });
    if (video == tracks.end()) return std::unexpected(Error::failed(Failure::noVideoTrack));
    Setup s;
    s.track = &*video;
    s.focalLength = StabilizationLensFocalLength::loadFocalLength(asset);
    const MediaSize oriented = orientedSize(*s.track);
    if (!(oriented.width > 0) || !(oriented.height > 0)) return std::unexpected(Error::failed(Failure::noVideoTrack));
    const double scale = std::min(kLongSide / std::max(oriented.width, oriented.height), 1.0);
    s.renderSize = {evenSide(oriented.width, scale), evenSide(oriented.height, scale)};

    const MediaTimeRange whole = MediaTimeRange::make(MediaTime::zero, asset.duration());
    MediaTimeRange range = whole;
    if (timeRange) {
        const MediaTimeRange overlap = timeRange->intersection(whole);
        if (overlap.isValid() && overlap.duration > MediaTime::zero) range = overlap;
    }
    if (!(range == whole)) s.readRange = range;
    s.start = range.start.seconds();
    s.length = range.duration.seconds();
    if (!(s.length > 0.001)) s.length = 0.001;
    const double nominal = s.track->nominalFrameRate;
    s.frameRate = nominal > 0 ? nominal : 30;
    s.expectedFrames = static_cast<double>(roundedFrames(s.length * std::max(nominal, 1.0)));
    return s;
}

VisionImageView lumaView(const MediaPixelBuffer& b) { return {b.planes[0].data(), b.width, b.height, b.strides[0]}; }

using PyramidResult = OnceResult<std::optional<Pyramid>>;

struct PendingFrame {
    std::shared_ptr<const MediaPixelBuffer> image;
    double seconds = 0;
    std::shared_ptr<VisionResult> vision; // none for the first frame
    std::shared_ptr<PyramidResult> pyramid;
};

struct Keyframe {
    struct Point {
        std::int64_t id = 0;
        double x = 0, y = 0, weight = 0;
    };
    std::int64_t index = 0;
    std::vector<Point> points; // by id

    const Point* find(std::int64_t id) const {
        const auto it = std::lower_bound(points.begin(), points.end(), id,
                                         [](const Point& p, std::int64_t wanted) { return p.id < wanted; });
        return it != points.end() && it->id == id ? &*it : nullptr;
    }
};

// One analysis: owns the reader, the vision queues, the tracker and the solver.
class AnalysisRun {
public:
    AnalysisRun(const Setup& setup, StabilizationFrameSource source, const std::function<void(double)>& progress,
                const std::function<void(StabilizationScanFrame)>& scan, std::stop_token stop)
        : setup_(setup), source_(std::move(source)), scan_(scan), stop_(std::move(stop)),
          aspect_(setup.renderSize.width / setup.renderSize.height),
          meter_(setup.expectedFrames, progress),
          solver_({setup.renderSize.width, setup.renderSize.height},
                  setup.focalLength ? StabilizationAnalysisAssembly::lensHint(*setup.focalLength, aspect_) : std::nullopt,
                  StabilizationMotionSolver::Filter{}) {
        for (std::size_t i = 0; i < kVisionQueues; ++i)
            queues_.push_back(std::make_unique<SerialWorkQueue>("stabilization.vision." + std::to_string(i)));
        solver_.planCandidate = [this](const std::vector<FrameMotion>& motions, double k) {
            return StabilizationAnalysisAssembly::makePlanCandidate(motions, k, solverRetention_, aspect_,
                                                                    setup_.frameRate);
        };
        solver_.calibrationProgress = [this](double f) { calibrated_.store(f); };
    }

    StabilizationAnalyzer::Result run() {
        while (!stop_.stop_requested()) {
            fill();
            if (window_.empty()) break;
            PendingFrame frame = std::move(window_.front());
            window_.pop_front();
            // The next frame's pyramid is built while this one is tracked: made
            // just before the tracker reads it, it is still in the cache.
            if (!window_.empty()) pyramids_->async([next = window_.front().pyramid] { next->resolve(); });
            analyse(frame);
        }
        if (const auto failure = source_.failure()) return std::unexpected(Error::failed(Failure::readerFailed, failure));
        if (stop_.stop_requested()) return std::unexpected(Error::cancelled());
        if (times_.size() < 2) return std::unexpected(Error::failed(Failure::tooShort));
        return assemble();
    }

private:
    void fill() {
        while (!finished_ && window_.size() < kReadAhead) {
            auto next = source_.next();
            if (!next) {
                finished_ = true;
                break;
            }
            if (lastKept_ && !(next->seconds > *lastKept_)) continue;
            lastKept_ = next->seconds;
            PendingFrame pending{next->image, next->seconds, nullptr,
                                 std::make_shared<PyramidResult>([pool = &planes_, image = next->image] {
                                     return Pyramid::make(*image, pool);
                                 })};
            if (previousImage_) {
                const std::size_t q = sent_++ % kVisionQueues;
                const MotionEstimator* estimator = &estimators_[q];
                pending.vision = std::make_shared<VisionResult>([estimator, from = previousImage_, to = next->image] {
                    return estimator->estimate(lumaView(*from), lumaView(*to));
                });
                queues_[q]->async([result = pending.vision] { result->resolve(); });
            }
            previousImage_ = next->image;
            window_.push_back(std::move(pending));
        }
    }

    void analyse(const PendingFrame& frame) {
        const auto index = static_cast<std::int64_t>(times_.size());
        const std::optional<FrameMotion> vision = frame.vision ? frame.vision->resolve() : std::nullopt;
        std::optional<StabilizationPointTracker::Prior> prior;
        if (vision)
            prior = StabilizationPointTracker::Prior{
                StabilizationAnalysisAssembly::priorTransform(*vision, setup_.renderSize.width, setup_.renderSize.height)};
        auto tracked = tracker_.track(*frame.image, prior, frame.pyramid->resolve());
        std::vector<const StabilizationScanPoint*> survivors;
        for (const auto& p : tracked.points)
            if (p.age >= 1) survivors.push_back(&p);
        if (index % kKeyframeInterval == 0) collectAnchors(index, tracked.points, survivors);
        const double retention = previousCount_ < kRetentionPoints
                                     ? StabilizationAnalyzer::kDefaultRetention
                                     : static_cast<double>(survivors.size()) / static_cast<double>(previousCount_);
        retention_.push_back(retention);
        previousCount_ = tracked.points.size();
        solving_->async([this, points = tracked.points, vision, first = index == 0, retention] {
            solverRetention_.push_back(retention);
            solver_.addFrame(points, vision, first);
        });
        forwardCalibration();
        weighCosts(index);
        if (scan_)
            scan_(StabilizationScanFrame{frame.image, setup_.renderSize, index,
                                         std::max(static_cast<std::int64_t>(setup_.expectedFrames), index + 1),
                                         std::move(tracked.points)});
        times_.push_back(frame.seconds);
        meter_.setRead(std::clamp((frame.seconds - setup_.start) / setup_.length, 0.0, 1.0) * meter_.frames());
    }

    void collectAnchors(std::int64_t index, const std::vector<StabilizationScanPoint>& points,
                        const std::vector<const StabilizationScanPoint*>& survivors) {
        for (const Keyframe& key : keyframes_) {
            StabilizationAnchor anchor{key.index, index, {}, {}};
            for (const StabilizationScanPoint* p : survivors)
                if (const Keyframe::Point* k = key.find(p->id)) {
                    anchor.pairs.push_back({k->x, k->y, p->x, p->y});
                    anchor.weights.push_back(k->weight);
                }
            if (anchor.pairs.size() >= kAnchorPairs) anchors_.push_back(std::move(anchor));
        }
        // A sorted list rather than a map: a keyframe is looked up thousands of
        // times and the tracker's points already come in the order of their ids.
        Keyframe key{index, {}};
        key.points.reserve(points.size());
        for (const auto& p : points) key.points.push_back({p.id, p.x, p.y, p.strength});
        std::sort(key.points.begin(), key.points.end(),
                  [](const Keyframe::Point& a, const Keyframe::Point& b) { return a.id < b.id; });
        keyframes_.push_back(std::move(key));
        if (keyframes_.size() > kKeyframes) keyframes_.pop_front();
    }

    // Times ten frames of reading and one anchor fit, so calibration and the
    // backlog can take their fair share of the progress bar.
    void weighCosts(std::int64_t index) {
        if (index == kCostStart) costStart_ = Clock::now();
        if (index != kCostEnd || !costStart_) return;
        const double perFrame = std::chrono::duration<double>(Clock::now() - *costStart_).count() / 10;
        double anchorSeconds = 0;
        if (!anchors_.empty()) {
            const auto t0 = Clock::now();
            (void)StabilizationAnchorFit::fitAnchor(anchors_.front().pairs, setup_.renderSize.width,
                                                    setup_.renderSize.height, 0);
            anchorSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        const double workers = std::max(1.0, std::thread::hardware_concurrency() * 0.55);
        awaitSolver();
        const double calibration = solver_.estimateCalibrationSeconds(meter_.frames(), workers).value_or(0);
        // Every tenth frame meets up to five keyframes.
        const double backlog = anchorSeconds * meter_.frames() / kKeyframeInterval * kKeyframes / workers;
        if (perFrame > 0) meter_.weigh(calibration / perFrame, backlog / perFrame);
    }

    // Runs `job` on the solver's thread after the frames handed to it, and
    // waits for both, passing the calibration's progress on meanwhile. The
    // solver is then idle and may be read here.
    void awaitSolver(std::function<void()> job = {}) {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        solving_->async([job = std::move(job), done] {
            if (job) job();
            done->set_value();
        });
        while (finished.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) forwardCalibration();
        forwardCalibration();
    }

    void forwardCalibration() {
        if (const double f = calibrated_.exchange(-1); f >= 0) meter_.setCalibrated(f);
    }

    StabilizationAnalyzer::Result assemble() {
        awaitSolver([this] {
            if (!solver_.k1()) solver_.calibrate();
        });
        std::vector<FrameMotion> motions = solver_.motions();
        const double k1 = solver_.k1().value_or(0);
        if (motions.size() != times_.size()) return std::unexpected(Error::failed(Failure::inconsistentAnalysis));
        const auto cuts = StabilizationAnalysisAssembly::findCuts(motions, retention_, aspect_);
        StabilizationAnalysisAssembly::fillShapeGaps(motions, cuts);
        const auto fitted = StabilizationAnchorFit::fitAnchors(
            anchors_, [this](double f) { meter_.setBacklogFitted(f); }, setup_.renderSize.width,
            setup_.renderSize.height, k1);
        const auto drift = StabilizationAnalysisAssembly::fitDrift(motions, fitted, cuts);
        meter_.setBacklogFitted(1);
        return StabilizationAnalysisAssembly::record(motions, times_, aspect_, k1, cuts, drift);
    }

    const Setup& setup_;
    StabilizationFrameSource source_;
    const std::function<void(StabilizationScanFrame)>& scan_;
    std::stop_token stop_;
    double aspect_;
    StabilizationProgressMeter meter_;
    StabilizationMotionSolver solver_;
    StabilizationPointTracker tracker_;
    std::array<MotionEstimator, kVisionQueues> estimators_{};
    std::vector<double> retention_;
    std::vector<double> solverRetention_; // retention_ as far as the solver has been handed frames; its thread's
    std::atomic<double> calibrated_{-1};   // the calibration's latest progress, until this thread reports it
    std::vector<double> times_;
    std::vector<StabilizationAnchor> anchors_;
    std::deque<Keyframe> keyframes_;
    std::size_t previousCount_ = 0;
    std::optional<Clock::time_point> costStart_;
    std::deque<PendingFrame> window_;
    std::shared_ptr<const MediaPixelBuffer> previousImage_;
    std::optional<double> lastKept_;
    std::size_t sent_ = 0;
    bool finished_ = false;
    PlanePool planes_;
    // Last, so the queues stop (and drop their jobs) before anything a job might reach.
    std::vector<std::unique_ptr<SerialWorkQueue>> queues_;
    std::unique_ptr<SerialWorkQueue> pyramids_ = std::make_unique<SerialWorkQueue>("stabilization.pyramids");
    // The solver takes each frame's points on a thread of its own, so the lens
    // calibration at frame 240 (a tenth of a second with every core) runs
    // while the frames after it are tracked rather than holding them up; the
    // frames reach it in order, and it is read here only once it is idle.
    std::unique_ptr<SerialWorkQueue> solving_ = std::make_unique<SerialWorkQueue>("stabilization.solver");
};

} // namespace

std::string StabilizationAnalyzer::Error::description() const {
    if (!failure) return "The analysis was cancelled.";
    switch (*failure) {
    case Failure::readerFailed:
        return "The video could not be read" + (readerError ? ": " + readerError->description() : std::string("."));
    case Failure::noVideoTrack: return "The clip has no video to analyse.";
    case Failure::tooShort: return "The clip is too short to analyse.";
    case Failure::inconsistentAnalysis: return "The analysis of the clip came out inconsistent.";
    }
    return "The analysis failed.";
}

StabilizationAnalyzer::Result StabilizationAnalyzer::analyze(const Asset& asset,
                                                             const std::optional<MediaTimeRange>& timeRange,
                                                             const std::function<void(double)>& progress,
                                                             const std::function<void(StabilizationScanFrame)>& scan,
                                                             std::stop_token stop) {
    const auto setup = prepare(asset, timeRange);
    if (!setup) return std::unexpected(setup.error());
    auto source = StabilizationFrameSource::open(asset, *setup->track, setup->renderSize, setup->readRange);
    if (!source) return std::unexpected(Error::failed(Failure::readerFailed, source.error()));
    AnalysisRun run(*setup, std::move(*source), progress, scan, std::move(stop));
    return run.run();
}

} // namespace tw
