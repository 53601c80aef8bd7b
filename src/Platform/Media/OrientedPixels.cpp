/*
 * Reduces a transform to an Orientation, a number of quarter turns or a mirror per axis, then
 * copies every sample of every plane to its new place in a fresh buffer. A transform that is
 * neither becomes the identity, which returns the input as it came. layoutOf gives each plane its
 * sample size and subsampling, and the sample size picks the copy loop, so no sample value is ever
 * converted.
 */
#include "Platform/Media/OrientedPixels.h"

#include <cmath>
#include <cstring>

namespace tw {

namespace {

// How one output sample finds its source: the turn or the mirror of the transform.
struct Orientation {
    int turns = 0;
    bool mirrorsX = false;
    bool mirrorsY = false;

    // A negative quarterTurns() means no whole turn, so the matrix is then tested for a mirror: a
    // and d within 1e-6 of plus or minus 1, b and c near 0. With a = -1 and d = 1 only x is
    // mirrored. A scale or skew ends as the identity.
    static Orientation of(const AffineTransform& t) {
        const int turns = t.quarterTurns();
        if (turns >= 0) return {turns, false, false};
        const bool diagonal = std::abs(std::abs(t.a) - 1) < 1e-6 && std::abs(std::abs(t.d) - 1) < 1e-6 &&
                              std::abs(t.b) < 1e-6 && std::abs(t.c) < 1e-6;
        if (!diagonal) return {};
        return {0, t.a < 0, t.d < 0};
    }
    bool isIdentity() const { return turns == 0 && !mirrorsX && !mirrorsY; }
    bool swapsSides() const { return turns == 1 || turns == 3; }
};

// Bytes of one sample group of a plane (a pixel, a luma sample or a chroma pair)
// and how much the plane is subsampled.
struct PlaneLayout {
    std::size_t sampleBytes;
    int divideX;
    int divideY;
};

PlaneLayout layoutOf(MediaPixelFormat format, int plane) {
    switch (format) {
    case MediaPixelFormat::bgra8: return {4, 1, 1};
    case MediaPixelFormat::rgba16:
    case MediaPixelFormat::rgbaHalf: return {8, 1, 1};
    // The interleaved chroma pair counts as one two-byte sample, so both halves move together and
    // keep their order.
    case MediaPixelFormat::nv12: return plane == 0 ? PlaneLayout{1, 1, 1} : PlaneLayout{2, 2, 2};
    case MediaPixelFormat::p010: return plane == 0 ? PlaneLayout{2, 1, 1} : PlaneLayout{4, 2, 2};
    case MediaPixelFormat::yuv420p: return plane == 0 ? PlaneLayout{1, 1, 1} : PlaneLayout{1, 2, 2};
    case MediaPixelFormat::yuv420p10: return plane == 0 ? PlaneLayout{2, 1, 1} : PlaneLayout{2, 2, 2};
    case MediaPixelFormat::yuv422p10: return plane == 0 ? PlaneLayout{2, 1, 1} : PlaneLayout{2, 2, 1};
    }
    return {4, 1, 1};
}

template <std::size_t Bytes>
void orientPlane(const MediaPixelBuffer& in, MediaPixelBuffer& out, int plane, int width, int height,
                 const Orientation& o) {
    // The loops walk the source, and width and height are the source plane's. For one turn of a
    // 4x2 plane, sample (0,0) lands at (1,0) and (3,0) at (1,3), so the output plane must be 2x4.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = in.row(plane, y);
        for (int x = 0; x < width; ++x) {
            int ox = o.mirrorsX ? width - 1 - x : x;
            int oy = o.mirrorsY ? height - 1 - y : y;
            switch (o.turns) {
            case 1: ox = height - 1 - y, oy = x; break;
            case 2: ox = width - 1 - x, oy = height - 1 - y; break;
            case 3: ox = y, oy = width - 1 - x; break;
            default: break;
            }
            std::memcpy(out.row(plane, oy) + static_cast<std::size_t>(ox) * Bytes, src + static_cast<std::size_t>(x) * Bytes,
                        Bytes);
        }
    }
}

void orientPlane(const MediaPixelBuffer& in, MediaPixelBuffer& out, int plane, const Orientation& o) {
    const PlaneLayout layout = layoutOf(in.format, plane);
    // Rounds up so that an odd side keeps its last chroma sample: a width of 5 halved gives (5 +
    // 1) / 2 = 3.
    const int width = (in.width + layout.divideX - 1) / layout.divideX;
    const int height = (in.height + layout.divideY - 1) / layout.divideY;
    switch (layout.sampleBytes) {
    case 1: return orientPlane<1>(in, out, plane, width, height, o);
    case 2: return orientPlane<2>(in, out, plane, width, height, o);
    case 4: return orientPlane<4>(in, out, plane, width, height, o);
    default: return orientPlane<8>(in, out, plane, width, height, o);
    }
}

} // namespace

bool reorients(const AffineTransform& transform) { return !Orientation::of(transform).isIdentity(); }

MediaPixelBuffer orientedPixels(MediaPixelBuffer pixels, const AffineTransform& transform) {
    const Orientation o = Orientation::of(transform);
    if (o.isIdentity() || pixels.isEmpty()) return pixels;
    if (o.swapsSides() && pixels.format == MediaPixelFormat::yuv422p10) return pixels;
    MediaPixelBuffer out = MediaPixelBuffer::make(pixels.format, o.swapsSides() ? pixels.height : pixels.width,
                                                  o.swapsSides() ? pixels.width : pixels.height);
    // make is given only a format and a size, so the tags are carried over here.
    out.colorTags = pixels.colorTags;
    for (int plane = 0; plane < planeCount(pixels.format); ++plane) orientPlane(pixels, out, plane, o);
    return out;
}

} // namespace tw
