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

std::optional<Pyramid> Pyramid::make(const MediaPixelBuffer& buffer) {
    if (!hasEightBitLuma(buffer.format) || buffer.planes[0].empty()) return std::nullopt;
    if (buffer.width < kMinimumSide || buffer.height < kMinimumSide || !lumaCoversRows(buffer)) return std::nullopt;
    auto full = std::make_shared<Plane>(buffer.width, buffer.height);
    widenPlanar(buffer.planes[0].data(), buffer.width, buffer.height, buffer.strides[0], full->pixels.data(),
                static_cast<std::size_t>(full->w));
    auto half = std::make_shared<Plane>(full->halved());
    auto quarter = std::make_shared<Plane>(half->halved());
    full->computeGradients();
    half->computeGradients();
    quarter->computeGradients();
    return Pyramid{{std::move(full), std::move(half), std::move(quarter)}};
}

} // namespace tw
