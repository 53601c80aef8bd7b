#include "Platform/Image/IO/Downscale.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tw {

namespace {

struct Tap {
    int index;
    float weight;
};

// For each output sample the input samples it covers and their coverage, normalised.
std::vector<std::vector<Tap>> areaTaps(int inSize, int outSize)
{
    const double scale = static_cast<double>(inSize) / outSize;
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(outSize));
    for (int o = 0; o < outSize; ++o) {
        const double begin = o * scale;
        const double end = std::min<double>(inSize, (o + 1) * scale);
        for (int i = static_cast<int>(begin); i < end; ++i) {
            const double cover = std::min<double>(end, i + 1) - std::max<double>(begin, i);
            if (cover > 1e-9)
                taps[static_cast<std::size_t>(o)].push_back({i, static_cast<float>(cover / (end - begin))});
        }
    }
    return taps;
}

// Premultiplied four-channel resample along one axis.
PixelBuffer resampleRows(const PixelBuffer& in, int outWidth)
{
    const auto taps = areaTaps(in.width, outWidth);
    PixelBuffer out(outWidth, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < outWidth; ++x) {
            float* dst = out.pixel(x, y);
            for (const Tap& t : taps[static_cast<std::size_t>(x)]) {
                const float* src = in.pixel(t.index, y);
                for (int c = 0; c < 4; ++c)
                    dst[c] += src[c] * t.weight;
            }
        }
    return out;
}

PixelBuffer transpose(const PixelBuffer& in)
{
    PixelBuffer out(in.height, in.width);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            std::copy_n(in.pixel(x, y), 4, out.pixel(y, x));
    return out;
}

} // namespace

namespace {

bool fits(const PixelBuffer& source, int maxPixelSize)
{
    return maxPixelSize <= 0 || std::max(source.width, source.height) <= maxPixelSize;
}

// `pixels` is premultiplied in place and left so.
PixelBuffer downscalePremultiplying(PixelBuffer& pixels, int maxPixelSize)
{
    const double factor = static_cast<double>(maxPixelSize) / std::max(pixels.width, pixels.height);
    const int outWidth = std::max(1, static_cast<int>(std::lround(pixels.width * factor)));
    const int outHeight = std::max(1, static_cast<int>(std::lround(pixels.height * factor)));

    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            pixels.rgba[i + static_cast<std::size_t>(c)] *= pixels.rgba[i + 3];

    PixelBuffer result = transpose(resampleRows(transpose(resampleRows(pixels, outWidth)), outHeight));
    for (std::size_t i = 0; i < result.rgba.size(); i += 4) {
        const float alpha = result.rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            result.rgba[i + static_cast<std::size_t>(c)] = alpha > 1e-7f ? result.rgba[i + static_cast<std::size_t>(c)] / alpha : 0.0f;
    }
    return result;
}

} // namespace

PixelBuffer downscaleToFit(const PixelBuffer& source, int maxPixelSize)
{
    if (fits(source, maxPixelSize))
        return source;
    PixelBuffer premultiplied = source;
    return downscalePremultiplying(premultiplied, maxPixelSize);
}

PixelBuffer downscaleToFit(PixelBuffer&& source, int maxPixelSize)
{
    if (fits(source, maxPixelSize))
        return std::move(source);
    PixelBuffer pixels = std::move(source);
    return downscalePremultiplying(pixels, maxPixelSize);
}

} // namespace tw
