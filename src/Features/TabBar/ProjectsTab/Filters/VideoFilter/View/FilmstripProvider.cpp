#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripProvider.h"

#include "Platform/Collections/KeptThreads.h"

#include <chrono>
#include <memory>
#include <optional>

namespace tw {

namespace {

constexpr std::int32_t kTileTimescale = 600;

// The workers of every strip. A cancelled generation runs to its next stop
// check here, away from the main thread; the threads are kept for the next
// generation, since a scrub of the trim band starts one after another.
KeptThreads& filmstripWorkers() {
    static KeptThreads workers;
    return workers;
}

struct Generation {
    std::shared_ptr<const FilmstripFrameSource> source;
    FilmstripProvider::PostToMain postToMain;
    FilmstripProvider::Request request;
    FilmstripPlan plan;

    // Delivered on the main thread, and only while this generation still runs.
    void deliver(std::stop_token stop, int index, SharedImage image, bool store) const {
        if (stop.stop_requested()) return;
        postToMain([stop, onTile = request.onTile, index, image = std::move(image), store] {
            if (!stop.stop_requested() && onTile) onTile(index, image, store);
        });
    }

    std::vector<MediaTime> timesOf(const std::vector<int>& indices) const {
        std::vector<MediaTime> times;
        times.reserve(indices.size());
        for (const int index : indices) times.push_back(plan.times[static_cast<std::size_t>(index)]);
        return times;
    }

    // One reading, left to right, of the tiles' frames.
    void plainPass(std::stop_token stop, const std::vector<int>& indices, const MediaTime& tolerance,
                   bool store) const {
        source->frames(timesOf(indices), tolerance, request.maxPixelSize, nullptr,
                       [&](std::size_t i, FilmstripFrameSource::Frame image) {
                           if (stop.stop_requested()) return false;
                           if (image && *image) deliver(stop, indices[i], std::move(*image), store);
                           return !stop.stop_requested();
                       },
                       stop);
    }

    // The indices left when a composed tile fails; none when all succeed.
    std::vector<int> composedPass(std::stop_token stop) const {
        const auto& indices = request.indices;
        std::optional<std::size_t> failedAt;
        source->frames(timesOf(indices), plan.tolerance, request.maxPixelSize, request.composition.get(),
                       [&](std::size_t i, FilmstripFrameSource::Frame image) {
                           if (stop.stop_requested()) return false;
                           if (!image || !*image) {
                               failedAt = i;
                               return false;
                           }
                           deliver(stop, indices[i], std::move(*image), true);
                           return !stop.stop_requested();
                       },
                       stop);
        if (!failedAt || stop.stop_requested()) return {};
        if (request.onCompositionFailed)
            postToMain([stop, failed = request.onCompositionFailed] {
                if (!stop.stop_requested()) failed();
            });
        return {indices.begin() + static_cast<std::ptrdiff_t>(*failedAt), indices.end()};
    }

    void run(std::stop_token stop) const {
        // Placeholders: the nearest key frames, never cached.
        if (plan.fastPass) plainPass(stop, request.indices, MediaTime::positiveInfinity, false);
        if (!request.composition) return plainPass(stop, request.indices, plan.tolerance, true);
        const auto remaining = composedPass(stop);
        // A plain frame is not the requested look: shown, but not cached under it.
        if (!remaining.empty()) plainPass(stop, remaining, plan.tolerance, false);
    }
};

} // namespace

FilmstripPlan FilmstripPlan::make(int count, double lower, double upper, bool quickFirst, bool composed) {
    FilmstripPlan plan;
    if (count < 1) return plan;
    const double step = (upper - lower) / count;
    for (int i = 0; i < count; ++i)
        plan.times.push_back(MediaTime::makeWithSeconds(lower + step * (i + 0.5), kTileTimescale));
    plan.tolerance = MediaTime::makeWithSeconds(step * 0.5, kTileTimescale);
    plan.fastPass = quickFirst && (step * 0.5 < 0.5 || composed);
    return plan;
}

FilmstripProvider::FilmstripProvider(std::shared_ptr<const FilmstripFrameSource> source, PostToMain postToMain)
    : source_(std::move(source)), postToMain_(std::move(postToMain)) {}

FilmstripProvider::~FilmstripProvider() { cancel(); }

void FilmstripProvider::cancel() { stop_.request_stop(); }

void FilmstripProvider::wait() {
    if (done_.valid()) done_.wait();
}

bool FilmstripProvider::isRunning() const {
    return !stop_.stop_requested() && done_.valid() &&
           done_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void FilmstripProvider::generate(Request request) {
    cancel();
    if (request.count < 1 || request.indices.empty() || !(request.lower < request.upper)) return;
    const FilmstripPlan plan = FilmstripPlan::make(request.count, request.lower, request.upper, request.quickFirst,
                                                   request.composition != nullptr);
    auto generation = std::make_shared<const Generation>(Generation{source_, postToMain_, std::move(request), plan});
    stop_ = std::stop_source();
    // The cancelled generation is let finish first: its decoder (six 4K
    // pictures of a 10-bit HEVC clip, near 190 MB) is gone before this one's
    // opens, and it stops within a picture.
    done_ = filmstripWorkers()
                .run([generation, previous = std::move(done_), stop = stop_.get_token()] {
                    if (previous.valid()) previous.wait();
                    if (!stop.stop_requested()) generation->run(stop);
                })
                .share();
}

} // namespace tw
