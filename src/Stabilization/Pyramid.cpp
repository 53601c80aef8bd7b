#include "Stabilization/Pyramid.h"

#include "Platform/Image/PlanarHalving.h"

namespace tw {

namespace {

bool hasEightBitLuma(MediaPixelFormat format) {
    return format == MediaPixelFormat::nv12 || format == MediaPixelFormat::yuv420p;
}

bool lumaCoversRows(const MediaPixelBuffer& buffer) {
    const std::size_t stride = buffer.strides[0];
    const auto width = static_cast<std::size_t>(buffer.width);
    const auto rows = static_cast<std::size_t>(buffer.height);
    return stride >= width && buffer.planes[0].size() >= stride * (rows - 1) + width;
}

} // namespace

std::optional<Pyramid> Pyramid::make(const MediaPixelBuffer& buffer, PlanePool* pool) {
    if (!hasEightBitLuma(buffer.format) || buffer.planes[0].empty()) return std::nullopt;
    if (buffer.width < kMinimumSide || buffer.height < kMinimumSide || !lumaCoversRows(buffer)) return std::nullopt;
    // Every pixel and every gradient a level has is written below, except the
    // gradients' outer columns and rows, which nothing ever writes: a reused
    // plane still has the zeros it was made with there.
    const auto plane = [pool](std::int64_t w, std::int64_t h) {
        return pool ? pool->take(w, h) : std::make_shared<Plane>(w, h);
    };
    auto full = plane(buffer.width, buffer.height);
    widenPlanar(buffer.planes[0].data(), buffer.width, buffer.height, buffer.strides[0], full->pixels.data(),
                static_cast<std::size_t>(full->w));
    auto half = plane(full->w / 2, full->h / 2);
    full->halveInto(*half);
    auto quarter = plane(half->w / 2, half->h / 2);
    half->halveInto(*quarter);
    full->computeGradients();
    half->computeGradients();
    quarter->computeGradients();
    return Pyramid{{std::move(full), std::move(half), std::move(quarter)}};
}

} // namespace tw
