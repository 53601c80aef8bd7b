/*
 * Turns and mirrors a picture by copying whole pixels, with no resampling. orientedPixelBuffer
 * first lets the matrix tests decide whether anything has to move, then fills a second buffer
 * plane by plane. For each plane, planeExtent gives the size of the grid, walkFor turns the signs
 * of the matrix into a start point and steps through the source, and movePlane follows those steps
 * while it fills the output tile by tile. Nothing is kept between calls.
 */
#include "Platform/Media/MediaPixelOrientation.h"

#include "Platform/Media/MediaPixelConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw {

namespace {

// The tolerance lets matrix entries that carry a small rounding error still count as exact turns;
// both 1 and -1 pass.
bool isUnit(double v) { return std::abs(std::abs(v) - 1) < 1e-6; }
bool isZero(double v) { return std::abs(v) < 1e-6; }

// Whether the matrix exchanges the axes (an odd number of quarter turns).
bool swapsAxes(const AffineTransform& t) { return isZero(t.a) && isZero(t.d); }

// A plane as a grid of elements that are moved whole. Columns count elements, not bytes, so an
// interleaved pair of chroma samples is one column and a mirror cannot tear it apart.
struct PlaneExtent {
    std::size_t elementBytes;
    int columns;
    int rows;
};

PlaneExtent planeExtent(MediaPixelFormat format, int plane, int width, int height) {
    // Rounded up so that an odd last column or row keeps its chroma: a width of 5 has 3 chroma
    // columns.
    const int halfW = (width + 1) / 2, halfH = (height + 1) / 2;
    switch (format) {
    case MediaPixelFormat::bgra8: return {4, width, height};
    case MediaPixelFormat::rgba16:
    case MediaPixelFormat::rgbaHalf: return {8, width, height};
    case MediaPixelFormat::yuv420p: return plane == 0 ? PlaneExtent{1, width, height} : PlaneExtent{1, halfW, halfH};
    case MediaPixelFormat::yuv420p10: return plane == 0 ? PlaneExtent{2, width, height} : PlaneExtent{2, halfW, halfH};
    case MediaPixelFormat::nv12: return plane == 0 ? PlaneExtent{1, width, height} : PlaneExtent{2, halfW, halfH};
    case MediaPixelFormat::p010: return plane == 0 ? PlaneExtent{2, width, height} : PlaneExtent{4, halfW, halfH};
    case MediaPixelFormat::yuv422p10: return plane == 0 ? PlaneExtent{2, width, height} : PlaneExtent{2, halfW, height};
    }
    return {1, 0, 0};
}

// Where an output element of a plane comes from: source column and row as
// start + steps per output column and row.
struct SourceWalk {
    long startX, startY;
    long xPerColumn, yPerColumn, xPerRow, yPerRow;
};

// Reads only signs, so the matrix must already have passed reorientsPixels. With b = 1 and c = -1,
// a source of 4 columns and 3 rows starts at column 0, row 2; each output column then goes one
// source row up, and each output row one source column to the right.
SourceWalk walkFor(const AffineTransform& t, int sourceColumns, int sourceRows) {
    const long lastX = sourceColumns - 1, lastY = sourceRows - 1;
    if (!swapsAxes(t)) {
        // x' = a·x, y' = d·y
        return {t.a > 0 ? 0 : lastX, t.d > 0 ? 0 : lastY, t.a > 0 ? 1 : -1, 0, 0, t.d > 0 ? 1 : -1};
    }
    // x' = c·y, y' = b·x: output columns walk the source's rows.
    return {t.b > 0 ? 0 : lastX, t.c > 0 ? 0 : lastY, 0, t.c > 0 ? 1 : -1, t.b > 0 ? 1 : -1, 0};
}

// In square tiles, so a turn that walks the source down its columns still
// reads each source row from cache.
template <std::size_t Bytes>
void movePlane(const MediaPixelBuffer& in, int plane, const SourceWalk& w, MediaPixelBuffer& out, int columns,
               int rows) {
    constexpr int kTile = 64;
    const auto stride = static_cast<long>(in.strides[plane]);
    const std::uint8_t* base = in.planes[plane].data();
    // One byte distance covers both kinds of walk. It is negative when the source is read
    // backwards, which is why the stride is made signed first.
    const long step = w.xPerColumn * static_cast<long>(Bytes) + w.yPerColumn * stride;
    for (int tileY = 0; tileY < rows; tileY += kTile)
        for (int tileX = 0; tileX < columns; tileX += kTile) {
            const int endX = std::min(columns, tileX + kTile), endY = std::min(rows, tileY + kTile);
            for (int y = tileY; y < endY; ++y) {
                const long sx = w.startX + w.xPerColumn * tileX + w.xPerRow * y;
                const long sy = w.startY + w.yPerColumn * tileX + w.yPerRow * y;
                const std::uint8_t* from = base + sy * stride + sx * static_cast<long>(Bytes);
                std::uint8_t* to = out.row(plane, y) + static_cast<std::size_t>(tileX) * Bytes;
                for (int x = tileX; x < endX; ++x, from += step, to += Bytes) std::memcpy(to, from, Bytes);
            }
        }
}

void orientPlane(const MediaPixelBuffer& in, int plane, const AffineTransform& t, MediaPixelBuffer& out) {
    const PlaneExtent source = planeExtent(in.format, plane, in.width, in.height);
    // The two extents match after a quarter turn because 4:2:0 chroma is halved on both axes: 5 by
    // 3 pixels have 3 by 2 chroma elements, and the turned 3 by 5 pixels have 2 by 3.
    const PlaneExtent target = planeExtent(out.format, plane, out.width, out.height);
    const SourceWalk walk = walkFor(t, source.columns, source.rows);
    switch (source.elementBytes) {
    case 1: return movePlane<1>(in, plane, walk, out, target.columns, target.rows);
    case 2: return movePlane<2>(in, plane, walk, out, target.columns, target.rows);
    case 4: return movePlane<4>(in, plane, walk, out, target.columns, target.rows);
    default: return movePlane<8>(in, plane, walk, out, target.columns, target.rows);
    }
}

} // namespace

bool movesWholePixels(const AffineTransform& t) {
    const bool straight = isUnit(t.a) && isUnit(t.d) && isZero(t.b) && isZero(t.c);
    const bool across = isZero(t.a) && isZero(t.d) && isUnit(t.b) && isUnit(t.c);
    return straight || across;
}

bool exchangesWidthAndHeight(const AffineTransform& t) { return movesWholePixels(t) && swapsAxes(t); }

bool reorientsPixels(const AffineTransform& t) { return movesWholePixels(t) && t.quarterTurns() != 0; }

MediaPixelBuffer orientedPixelBuffer(const MediaPixelBuffer& pixels, const AffineTransform& transform,
                                     MediaFramePool* pool) {
    if (pixels.isEmpty() || !reorientsPixels(transform)) return pixels;
    const bool swap = swapsAxes(transform);
    // Mirrors and half turns keep 4:2:2. The call below recurses only once, since the converted
    // picture has another format; if the conversion gives nothing, the picture comes back unturned
    // with its old width and height.
    if (swap && pixels.format == MediaPixelFormat::yuv422p10) {
        auto quartered = convertPixelBuffer(pixels, MediaPixelFormat::yuv420p10);
        return quartered ? orientedPixelBuffer(*quartered, transform, pool) : pixels;
    }
    const int width = swap ? pixels.height : pixels.width;
    const int height = swap ? pixels.width : pixels.height;
    MediaPixelBuffer out = pool ? pool->acquire(pixels.format, width, height)
                                : MediaPixelBuffer::make(pixels.format, width, height);
    for (int plane = 0; plane < planeCount(pixels.format); ++plane) orientPlane(pixels, plane, transform, out);
    // Neither acquire nor make is given the tags, so they are carried over here.
    out.colorTags = pixels.colorTags;
    return out;
}

} // namespace tw
