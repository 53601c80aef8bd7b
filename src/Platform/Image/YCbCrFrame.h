#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tw {

// A coded video frame as planes of samples, described in the image layer's
// own terms (the media layer's buffers are adapted to these by the compositor).

// The Y'CbCr matrix: BT.709, BT.2020 non-constant luminance or BT.601.
enum class YCbCrCoefficients { bt709, bt2020NonConstant, bt601 };
// Video range puts black at 16 and white at 235 (scaled for 10 bits); full range uses every code.
enum class VideoRange { video, full };
enum class VideoPrimaries { rec709, bt2020 };
enum class VideoTransfer { bt709, sRGB, pq, hlg, linear };

// How the samples are to be read as colour.
struct VideoColorEncoding {
    YCbCrCoefficients matrix = YCbCrCoefficients::bt709;
    VideoRange range = VideoRange::video;
    VideoPrimaries primaries = VideoPrimaries::rec709;
    VideoTransfer transfer = VideoTransfer::bt709;

    friend bool operator==(const VideoColorEncoding&, const VideoColorEncoding&) = default;
};

enum class ChromaSampling { yuv420, yuv422, yuv444 };
// Planar: Y', Cb and Cr planes. Semi-planar: Y' plane and one plane of Cb, Cr pairs.
enum class PlaneArrangement { planar, semiPlanar };

struct YCbCrLayout {
    int width = 0;
    int height = 0;
    // 8 (one byte per sample) or 10 (a native-endian 16-bit word per sample).
    int bitDepth = 8;
    // 10-bit samples in the high bits of their word (P010) instead of the low bits.
    bool highBitAligned = false;
    ChromaSampling sampling = ChromaSampling::yuv420;
    PlaneArrangement arrangement = PlaneArrangement::planar;

    int chromaWidth() const { return sampling == ChromaSampling::yuv444 ? width : (width + 1) / 2; }
    int chromaHeight() const { return sampling == ChromaSampling::yuv420 ? (height + 1) / 2 : height; }
    int planeCount() const { return arrangement == PlaneArrangement::planar ? 3 : 2; }
    int bytesPerSample() const { return bitDepth > 8 ? 2 : 1; }
};

// Row strides in bytes. Unused planes are null.
struct YCbCrPlanes {
    YCbCrLayout layout;
    std::array<const std::uint8_t*, 3> data{};
    std::array<std::size_t, 3> strides{};
};

struct MutableYCbCrPlanes {
    YCbCrLayout layout;
    std::array<std::uint8_t*, 3> data{};
    std::array<std::size_t, 3> strides{};
};

enum class YCbCrError {
    invalidSize,        // a side not positive, or odd where the chroma is halved
    unsupportedBitDepth,
    missingPlane,
    strideTooSmall,
    sizeMismatch,       // the RGBA buffer and the planes differ in size
};

} // namespace tw
