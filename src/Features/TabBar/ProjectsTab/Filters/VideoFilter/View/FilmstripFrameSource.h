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
#include <span>

namespace tw {

// One filmstrip frame: any frame within `tolerance` either side of the time,
// upright, at most `maxSize`; graded through the composition when one is given.
// Blocks while it decodes; safe from any thread.
class FilmstripFrameSource {
public:
    virtual ~FilmstripFrameSource() = default;
    virtual std::expected<SharedImage, MediaError> frame(const MediaTime& time, const MediaTime& tolerance,
                                                         const MediaSize& maxSize,
                                                         const VideoComposition* composition) const = 0;

    // The frames at `times` (ascending), each as `frame` gives it, handed to
    // `deliver` with its position in `times` as soon as it exists; `deliver`
    // returns false to stop. Here one `frame` after another; a source that
    // decodes overrides it to read nearby times in one pass.
    using FrameHandler = std::function<bool(std::size_t index, std::expected<SharedImage, MediaError> image)>;
    virtual void frames(std::span<const MediaTime> times, const MediaTime& tolerance, const MediaSize& maxSize,
                        const VideoComposition* composition, const FrameHandler& deliver) const;

    // Frames of `asset` through the media layer's image generator.
    static std::shared_ptr<const FilmstripFrameSource> live(std::shared_ptr<const Asset> asset);
};

} // namespace tw
