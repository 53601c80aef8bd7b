#include "Platform/Image/ImageChecks.h"

#include <stdexcept>
#include <string>

namespace tw {

namespace {

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

} // namespace

ImageSize checkedSize(ImageSize size, std::string_view what) {
    if (size.width < 0 || size.height < 0 || size.width > kMaxImageSide || size.height > kMaxImageSide)
        throw std::invalid_argument(std::string(what) + ": image size " + sizeText(size.width, size.height) +
                                    " is outside 0..." + std::to_string(kMaxImageSide));
    return size;
}

void checkPixelBuffer(const PixelBuffer& buffer, std::string_view what) {
    checkedSize({buffer.width, buffer.height}, what);
    const std::size_t expected = buffer.pixelCount() * 4;
    if (buffer.rgba.size() != expected)
        throw std::invalid_argument(std::string(what) + ": a " + sizeText(buffer.width, buffer.height) +
                                    " pixel buffer holds " + std::to_string(buffer.rgba.size()) +
                                    " floats, expected " + std::to_string(expected));
}

void prepareBuffer(PixelBuffer& buffer, ImageSize size) {
    if (buffer.width == size.width && buffer.height == size.height &&
        buffer.rgba.size() == buffer.pixelCount() * 4)
        return;
    buffer = PixelBuffer::unfilled(size.width, size.height);
}

void prepareHalves(HalfPixelBuffer& buffer, ImageSize size) {
    if (buffer.width == size.width && buffer.height == size.height && buffer.rgba.size() == buffer.pixelCount() * 4)
        return;
    buffer = HalfPixelBuffer::unfilled(size.width, size.height);
}

} // namespace tw
