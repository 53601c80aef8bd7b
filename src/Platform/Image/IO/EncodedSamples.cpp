#include "Platform/Image/IO/EncodedSamples.h"

#include <algorithm>
#include <cmath>

#include "Platform/Image/IO/SRGBTransfer.h"

namespace tw {

namespace {

float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

template <typename Sample>
void quantize(const PixelBuffer& pixels, int channels, float scale, std::vector<Sample>& out)
{
    out.resize(pixels.pixelCount() * static_cast<std::size_t>(channels));
    std::size_t o = 0;
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            out[o++] = static_cast<Sample>(std::lround(linearToSRGB(clamp01(pixels.rgba[i + static_cast<std::size_t>(c)])) * scale));
        if (channels == 4)
            out[o++] = static_cast<Sample>(std::lround(clamp01(pixels.rgba[i + 3]) * scale));
    }
}

} // namespace

EncodedSamples quantizeToSRGB(const PixelBuffer& pixels, int bitDepth, bool includeAlpha)
{
    EncodedSamples result;
    result.width = pixels.width;
    result.height = pixels.height;
    result.channels = includeAlpha ? 4 : 3;
    result.bitDepth = bitDepth == 16 ? 16 : 8;
    if (result.bitDepth == 16)
        quantize(pixels, result.channels, 65535.0f, result.samples16);
    else
        quantize(pixels, result.channels, 255.0f, result.samples8);
    return result;
}

} // namespace tw
