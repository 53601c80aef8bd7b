#include "Platform/Image/IO/Downscale.h"

#include <algorithm>
#include <cmath>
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

PixelBuffer downscaleToFit(const PixelBuffer& source, int maxPixelSize)
{
    const int longest = std::max(source.width, source.height);
    if (maxPixelSize <= 0 || longest <= maxPixelSize)
        return source;
    const double factor = static_cast<double>(maxPixelSize) / longest;
    const int outWidth = std::max(1, static_cast<int>(std::lround(source.width * factor)));
    const int outHeight = std::max(1, static_cast<int>(std::lround(source.height * factor)));

    PixelBuffer premultiplied = source;
    for (std::size_t i = 0; i < premultiplied.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            premultiplied.rgba[i + static_cast<std::size_t>(c)] *= premultiplied.rgba[i + 3];

    PixelBuffer result = transpose(resampleRows(transpose(resampleRows(premultiplied, outWidth)), outHeight));
    for (std::size_t i = 0; i < result.rgba.size(); i += 4) {
        const float alpha = result.rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            result.rgba[i + static_cast<std::size_t>(c)] = alpha > 1e-7f ? result.rgba[i + static_cast<std::size_t>(c)] / alpha : 0.0f;
    }
    return result;
}

} // namespace tw
