#include "Stabilization/StabilizationFrameSource.h"

#include <cstring>

namespace tw {

namespace {

// Copies one plane of `bytes`-wide elements, turned clockwise by `turns`.
void rotatePlane(const MediaPixelBuffer& in, int plane, int w, int h, std::size_t bytes, MediaPixelBuffer& out, int turns) {
    const int outW = turns % 2 ? h : w;
    const int outH = turns % 2 ? w : h;
    for (int y = 0; y < outH; ++y) {
        std::uint8_t* row = out.row(plane, y);
        for (int x = 0; x < outW; ++x) {
            int sx = x, sy = y;
            if (turns == 1) sx = y, sy = h - 1 - x;
            else if (turns == 2) sx = w - 1 - x, sy = h - 1 - y;
            else if (turns == 3) sx = w - 1 - y, sy = x;
            std::memcpy(row + static_cast<std::size_t>(x) * bytes, in.row(plane, sy) + static_cast<std::size_t>(sx) * bytes,
                        bytes);
        }
    }
}

} // namespace

MediaPixelBuffer StabilizationFrameSource::rotated(const MediaPixelBuffer& buffer, int turns) {
    turns = ((turns % 4) + 4) % 4;
    if (turns == 0 || (buffer.format != MediaPixelFormat::nv12 && buffer.format != MediaPixelFormat::yuv420p))
        return buffer;
    const bool swap = turns % 2 == 1;
    MediaPixelBuffer out = MediaPixelBuffer::make(buffer.format, swap ? buffer.height : buffer.width,
                                                  swap ? buffer.width : buffer.height);
    out.colorTags = buffer.colorTags;
    rotatePlane(buffer, 0, buffer.width, buffer.height, 1, out, turns);
    const int cw = buffer.width / 2, ch = buffer.height / 2;
    if (buffer.format == MediaPixelFormat::nv12) {
        rotatePlane(buffer, 1, cw, ch, 2, out, turns);
    } else {
        rotatePlane(buffer, 1, cw, ch, 1, out, turns);
        rotatePlane(buffer, 2, cw, ch, 1, out, turns);
    }
    return out;
}

std::expected<StabilizationFrameSource, MediaError> StabilizationFrameSource::open(
    const Asset& asset, const AssetTrack& track, MediaSize renderSize, const std::optional<MediaTimeRange>& range) {
    auto reader = MediaReader::make(asset);
    if (!reader) return std::unexpected(reader.error());
    StabilizationFrameSource source;
    source.turns_ = std::max(0, track.preferredTransform.quarterTurns());
    const bool swap = source.turns_ % 2 == 1;
    VideoOutputSettings settings;
    settings.pixelFormat = MediaPixelFormat::nv12;
    settings.width = static_cast<int>(swap ? renderSize.height : renderSize.width);
    settings.height = static_cast<int>(swap ? renderSize.width : renderSize.height);
    auto output = (*reader)->addVideoOutput(track.trackID, settings);
    if (!output) return std::unexpected(output.error());
    if (range) (*reader)->setTimeRange(*range);
    if (!(*reader)->startReading())
        return std::unexpected((*reader)->error().value_or(MediaError{MediaErrorCode::invalidState, asset.url(), "cannot start reading"}));
    source.reader_ = std::move(*reader);
    source.output_ = std::move(*output);
    return source;
}

std::optional<StabilizationFrameSource::Frame> StabilizationFrameSource::next() {
    auto frame = output_->copyNextFrame();
    if (!frame) return std::nullopt;
    auto image = std::make_shared<const MediaPixelBuffer>(turns_ ? rotated(frame->pixels, turns_) : std::move(frame->pixels));
    return Frame{std::move(image), frame->presentationTime.seconds()};
}

std::optional<MediaError> StabilizationFrameSource::failure() const {
    if (reader_->status() != MediaReaderStatus::failed) return std::nullopt;
    return reader_->error().value_or(MediaError{MediaErrorCode::decodeFailed, {}, "reading failed"});
}

} // namespace tw
