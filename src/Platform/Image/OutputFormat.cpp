/*
 * Gives an image another output format by changing a copy of its node, so other holders keep
 * theirs.
 */
#include "Platform/Image/OutputFormat.h"

namespace tw {

Image withOutputFormat(const Image& image, PixelFormat format) {
    if (!image || image.node().kind == NodeKind::source || image.node().format == format) return image;
    auto node = std::make_shared<ImageNode>(image.node());
    node->format = format;
    return Image(std::move(node));
}

} // namespace tw
