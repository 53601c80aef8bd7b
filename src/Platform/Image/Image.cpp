#include "Platform/Image/Image.h"

#include "Platform/Image/ImageChecks.h"

namespace tw {

Image Image::fromPixels(PixelBuffer pixels, bool isOpaque) {
    return fromPixels(std::make_shared<const PixelBuffer>(std::move(pixels)), isOpaque);
}

Image Image::fromPixels(std::shared_ptr<const PixelBuffer> pixels, bool isOpaque) {
    if (!pixels) return Image();
    checkPixelBuffer(*pixels, "Image::fromPixels");
    auto node = std::make_shared<ImageNode>();
    node->kind = NodeKind::source;
    node->size = {pixels->width, pixels->height};
    node->format = PixelFormat::rgba32Float;
    node->isOpaque = isOpaque;
    node->pixels = std::move(pixels);
    return Image(std::move(node));
}

Image Image::fromRows(std::shared_ptr<const RowSource> rows, bool isOpaque) {
    if (!rows) return Image();
    auto node = std::make_shared<ImageNode>();
    node->kind = NodeKind::source;
    node->size = checkedSize(rows->size(), "Image::fromRows");
    node->format = PixelFormat::rgba32Float;
    node->isOpaque = isOpaque;
    node->rows = std::move(rows);
    return Image(std::move(node));
}

} // namespace tw
