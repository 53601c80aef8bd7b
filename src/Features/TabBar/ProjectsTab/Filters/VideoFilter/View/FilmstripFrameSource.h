#pragma once

#include "Persistence/Records/SharedImage.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaGeometry.h"
#include "Platform/Media/VideoComposition.h"

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

namespace tw {

// Filmstrip frames: any frame within `tolerance` either side of each time,
// upright, at most `maxSize`; graded through the composition when one is
// given, and then drawn at that size too. Blocks while it decodes; safe from
// any thread.
class FilmstripFrameSource {
public:
    using Frame = std::expected<SharedImage, MediaError>;
    // Told the index into the times and the frame; false stops the run.
    using EachFrame = std::function<bool(std::size_t index, Frame frame)>;

    virtual ~FilmstripFrameSource() = default;
    virtual Frame frame(const MediaTime& time, const MediaTime& tolerance, const MediaSize& maxSize,
                        const VideoComposition* composition) const = 0;
    // The frames at `times`, ascending, in order, until `stop` is asked. The
    // live source reads them all through one decoder (and one compositor)
    // kept open across them, and stops within a picture's decoding; by
    // default each is one `frame`.
    virtual void frames(const std::vector<MediaTime>& times, const MediaTime& tolerance, const MediaSize& maxSize,
                        const VideoComposition* composition, const EachFrame& each, std::stop_token stop) const;

    // Frames of `asset` through the media layer's image generator.
    static std::shared_ptr<const FilmstripFrameSource> live(std::shared_ptr<const Asset> asset);
};

} // namespace tw
