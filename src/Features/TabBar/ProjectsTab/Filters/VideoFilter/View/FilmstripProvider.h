#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripFrameSource.h"

#include <functional>
#include <future>
#include <optional>
#include <stop_token>
#include <vector>

namespace tw {

// Where the tiles of one generation are taken: each tile at the middle of
// its slice of the window, any frame inside half a slice either side.
struct FilmstripPlan {
    std::vector<MediaTime> times; // by tile index
    MediaTime tolerance;
    // Nearest key frames first, as placeholders, when the precise pass is slow.
    bool fastPass = false;

    static FilmstripPlan make(int count, double lower, double upper, bool quickFirst, bool composed);
};

enum class FilmstripPriority { userInitiated, utility };

// Generates the missing tiles of one asset off the main thread, handing each
// to the main thread as soon as it exists. One generation at a time: every
// call cancels the previous one, and nothing is delivered after a cancel.
// A cancel (and the provider's end) only asks the generation to stop: it
// stops on its worker within the picture being decoded, and the main thread
// never waits for it. The next generation starts decoding once it has
// stopped, so a strip never has two decoders at once.
class FilmstripProvider {
public:
    using PostToMain = std::function<void(std::function<void()>)>;
    // `store` tells whether the image is final for the requested look and may be cached.
    using OnTile = std::function<void(int index, SharedImage image, bool store)>;

    FilmstripProvider(std::shared_ptr<const FilmstripFrameSource> source, PostToMain postToMain);
    ~FilmstripProvider();
    FilmstripProvider(const FilmstripProvider&) = delete;
    FilmstripProvider& operator=(const FilmstripProvider&) = delete;

    struct Request {
        int count = 0;
        std::vector<int> indices; // ascending, each below count
        std::shared_ptr<const VideoComposition> composition;
        bool quickFirst = false;
        FilmstripPriority priority = FilmstripPriority::utility;
        std::function<void()> onCompositionFailed;
        OnTile onTile;
        double lower = 0;
        double upper = 0;
        MediaSize maxPixelSize;
    };
    void generate(Request request);
    // Also voids deliveries already on their way to the main thread.
    void cancel();
    // Blocks until the running generation has made all its deliveries.
    void wait();
    // A generation started and neither cancelled nor done.
    bool isRunning() const;

private:
    std::shared_ptr<const FilmstripFrameSource> source_;
    PostToMain postToMain_;
    std::shared_future<void> done_;
    std::stop_source stop_;
};

} // namespace tw
