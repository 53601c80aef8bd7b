#include "Platform/Media/MediaPixelBuffer.h"

namespace tw {

std::string_view mediaPixelFormatName(MediaPixelFormat format) {
    switch (format) {
    case MediaPixelFormat::bgra8: return "bgra8";
    case MediaPixelFormat::rgba16: return "rgba16";
    case MediaPixelFormat::rgbaHalf: return "rgbaHalf";
    case MediaPixelFormat::yuv420p: return "yuv420p";
    case MediaPixelFormat::yuv420p10: return "yuv420p10";
    case MediaPixelFormat::nv12: return "nv12";
    case MediaPixelFormat::p010: return "p010";
    case MediaPixelFormat::yuv422p10: return "yuv422p10";
    }
    return "?";
}

int planeCount(MediaPixelFormat format) {
    switch (format) {
    case MediaPixelFormat::bgra8:
    case MediaPixelFormat::rgba16:
    case MediaPixelFormat::rgbaHalf: return 1;
    case MediaPixelFormat::nv12:
    case MediaPixelFormat::p010: return 2;
    case MediaPixelFormat::yuv420p:
    case MediaPixelFormat::yuv420p10:
    case MediaPixelFormat::yuv422p10: return 3;
    }
    return 1;
}

bool isRGB(MediaPixelFormat format) { return planeCount(format) == 1; }

int bitsPerComponent(MediaPixelFormat format) {
    switch (format) {
    case MediaPixelFormat::bgra8:
    case MediaPixelFormat::yuv420p:
    case MediaPixelFormat::nv12: return 8;
    case MediaPixelFormat::yuv420p10:
    case MediaPixelFormat::p010:
    case MediaPixelFormat::yuv422p10: return 10;
    case MediaPixelFormat::rgba16:
    case MediaPixelFormat::rgbaHalf: return 16;
    }
    return 8;
}

namespace {

struct PlaneShape {
    std::size_t rowBytes;
    int rows;
};

PlaneShape planeShape(MediaPixelFormat format, int plane, int width, int height) {
    const auto w = static_cast<std::size_t>(width);
    const int halfH = (height + 1) / 2;
    const std::size_t halfW = (w + 1) / 2;
    switch (format) {
    case MediaPixelFormat::bgra8: return {w * 4, height};
    case MediaPixelFormat::rgba16:
    case MediaPixelFormat::rgbaHalf: return {w * 8, height};
    case MediaPixelFormat::yuv420p: return plane == 0 ? PlaneShape{w, height} : PlaneShape{halfW, halfH};
    case MediaPixelFormat::yuv420p10: return plane == 0 ? PlaneShape{w * 2, height} : PlaneShape{halfW * 2, halfH};
    case MediaPixelFormat::nv12: return plane == 0 ? PlaneShape{w, height} : PlaneShape{halfW * 2, halfH};
    case MediaPixelFormat::p010: return plane == 0 ? PlaneShape{w * 2, height} : PlaneShape{halfW * 4, halfH};
    case MediaPixelFormat::yuv422p10: return plane == 0 ? PlaneShape{w * 2, height} : PlaneShape{halfW * 2, height};
    }
    return {0, 0};
}

} // namespace

MediaPixelBuffer MediaPixelBuffer::make(MediaPixelFormat format, int width, int height) {
    MediaPixelBuffer buffer;
    buffer.format = format;
    buffer.width = width;
    buffer.height = height;
    if (width <= 0 || height <= 0) return buffer;
    for (int p = 0; p < planeCount(format); ++p) {
        const PlaneShape shape = planeShape(format, p, width, height);
        buffer.strides[p] = shape.rowBytes;
        buffer.planes[p].assign(shape.rowBytes * static_cast<std::size_t>(shape.rows), 0);
    }
    return buffer;
}

bool MediaPixelBuffer::hasTightLayout() const {
    if (isEmpty()) return false;
    for (int p = 0; p < 3; ++p) {
        if (p >= planeCount(format)) {
            if (!planes[p].empty()) return false;
            continue;
        }
        const PlaneShape shape = planeShape(format, p, width, height);
        if (strides[p] != shape.rowBytes || planes[p].size() != shape.rowBytes * static_cast<std::size_t>(shape.rows))
            return false;
    }
    return true;
}

} // namespace tw
