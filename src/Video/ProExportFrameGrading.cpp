#include "Video/ProExportFrameGrading.h"

#include "Platform/Image/BufferPool.h"
#include "Video/CompositionPixelTransfer.h"

#include <utility>

namespace tw {

namespace {

// A working buffer of the export's own pool, handed back however the frame ends.
// At 1080p each is 33 MB: fresh ones would cost their zero-fill, page faults and
// unmapping on every frame. Frames graded ahead each hold their own.
class PooledPixels {
public:
    PooledPixels(BufferPool& pool, ImageSize size) : pool_(pool), buffer_(pool.acquire(size)) {}
    ~PooledPixels() { release(); }
    PooledPixels(const PooledPixels&) = delete;
    PooledPixels& operator=(const PooledPixels&) = delete;

    PixelBuffer& operator*() { return *buffer_; }
    // Back to the pool before the frame is done, for a frame graded meanwhile.
    void release() {
        if (buffer_) pool_.release(std::move(buffer_));
    }

private:
    BufferPool& pool_;
    std::unique_ptr<PixelBuffer> buffer_;
};

} // namespace

MediaPixelFormat gradedFrameFormat(const VideoEncoderSettings& settings) {
    if (settings.codec == VideoCodec::proRes) return MediaPixelFormat::yuv422p10;
    return settings.bitDepth > 8 ? MediaPixelFormat::yuv420p10 : MediaPixelFormat::yuv420p;
}

ProExportFrameTransform makeGradedFrameTransform(std::shared_ptr<const GradedFrameRenderer> renderer,
                                                 ColorTagSet outputTags, MediaPixelFormat format,
                                                 std::shared_ptr<MediaFramePool> gradedFrames) {
    if (!outputTags.fullRange) outputTags.fullRange = false;
    return [renderer = std::move(renderer), tags = std::move(outputTags), format, pool = std::make_shared<BufferPool>(),
            gradedFrames = std::move(gradedFrames)](
               const MediaPixelBuffer& source, const MediaTime& time) -> std::optional<MediaPixelBuffer> {
        if (renderer->input().loader.expired()) return std::nullopt;
        // Per-pixel grades run decode, grade and coding per band of rows, in
        // cache, straight into the frame to encode.
        if (auto rows = workingSpaceRows(source)) {
            auto target = codedFrameTarget(renderer->gradedSize(rows->size()), format, tags, gradedFrames.get());
            if (target && renderer->renderRows(*rows, time, target->sink)) return std::move(target->frame);
            // A grade that needs whole frames leaves the frame unused.
            if (target && gradedFrames) gradedFrames->recycle(std::move(target->frame));
        }
        PooledPixels decoded(*pool, {source.width, source.height});
        if (!decodeToWorkingSpace(source, *decoded)) return std::nullopt;
        PooledPixels graded(*pool, renderer->gradedSize({source.width, source.height}));
        renderer->renderPixels(*decoded, time, *graded);
        decoded.release();
        auto encoded = encodeFromWorkingSpace(*graded, format, tags, gradedFrames.get());
        if (!encoded) return std::nullopt;
        return std::move(*encoded);
    };
}

} // namespace tw
