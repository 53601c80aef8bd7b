/*
 * Shrinks pictures by area averaging, one axis at a time. Each overload returns the picture at its
 * own size when it already fits, and otherwise feeds it row by row to downscalePremultiplying.
 * That narrows each row as it arrives, then handles the height by transposing, running the same
 * row code and transposing back. Colours are multiplied by alpha before the averaging and divided
 * by it at the end.
 */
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
    // For 5 inputs and 2 outputs the scale is 2.5: output 0 takes inputs 0 and 1 at 0.4 each and
    // input 2 at 0.2, and output 1 takes input 2 at 0.2 and inputs 3 and 4 at 0.4.
    const double scale = static_cast<double>(inSize) / outSize;
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(outSize));
    for (int o = 0; o < outSize; ++o) {
        const double begin = o * scale;
        const double end = std::min<double>(inSize, (o + 1) * scale);
        for (int i = static_cast<int>(begin); i < end; ++i) {
            const double cover = std::min<double>(end, i + 1) - std::max<double>(begin, i);
            // Drops slivers that come from rounding in begin and end rather than from real
            // overlap.
            if (cover > 1e-9)
                taps[static_cast<std::size_t>(o)].push_back({i, static_cast<float>(cover / (end - begin))});
        }
    }
    return taps;
}

// One premultiplied four-channel row resampled along its length, added into `out`.
void resampleRow(const float* in, const std::vector<std::vector<Tap>>& taps, float* out)
{
    for (std::size_t x = 0; x < taps.size(); ++x) {
        float* dst = out + x * 4;
        for (const Tap& t : taps[x]) {
            const float* src = in + static_cast<std::size_t>(t.index) * 4;
            // Adds to what the row holds, so `out` must start at zero; an unfilled buffer would
            // not do here.
            for (int c = 0; c < 4; ++c)
                dst[c] += src[c] * t.weight;
        }
    }
}

// Premultiplied four-channel resample along one axis.
PixelBuffer resampleRows(const PixelBuffer& in, int outWidth)
{
    const auto taps = areaTaps(in.width, outWidth);
    PixelBuffer out(outWidth, in.height);
    for (int y = 0; y < in.height; ++y)
        resampleRow(in.pixel(0, y), taps, out.pixel(0, y));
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

// The rows are premultiplied one by one and resampled along their length as
// they come, so only the first pass's narrower picture is ever held whole.
PixelBuffer downscalePremultiplying(int width, int height, const RowWriter& rowOf, int maxPixelSize)
{
    // The callers return early when the picture fits or the limit is not positive, so the factor
    // is below 1. With a limit of 1000, 4000 x 3000 becomes 1000 x 750, while 4000 x 1 rounds to a
    // height of 0 and is raised to 1.
    const double factor = static_cast<double>(maxPixelSize) / std::max(width, height);
    const int outWidth = std::max(1, static_cast<int>(std::lround(width * factor)));
    const int outHeight = std::max(1, static_cast<int>(std::lround(height * factor)));

    const auto taps = areaTaps(width, outWidth);
    PixelBuffer narrowed(outWidth, height);
    std::vector<float> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        // The buffer is reused and premultiplied in place, so the writer must fill the whole row
        // each time.
        rowOf(y, row.data());
        for (std::size_t i = 0; i < row.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                row[i + static_cast<std::size_t>(c)] *= row[i + 3];
        resampleRow(row.data(), taps, narrowed.pixel(0, y));
    }

    // With 4000 x 3000 going to 1000 x 750, the narrowed 1000 x 3000 turns into 3000 x 1000,
    // shrinks to 750 x 1000 and turns back.
    PixelBuffer result = transpose(resampleRows(transpose(narrowed), outHeight));
    for (std::size_t i = 0; i < result.rgba.size(); i += 4) {
        const float alpha = result.rgba[i + 3];
        // An opaque red pixel averaged with a clear one gives red 0.5 and alpha 0.5, so red
        // returns to 1. Nearly clear pixels become black instead of dividing by about zero.
        for (int c = 0; c < 3; ++c)
            result.rgba[i + static_cast<std::size_t>(c)] = alpha > 1e-7f ? result.rgba[i + static_cast<std::size_t>(c)] / alpha : 0.0f;
    }
    return result;
}

RowWriter rowsOf(const PixelBuffer& source)
{
    // Holds a reference, so the source must outlive the returned function.
    return [&source](int y, float* row) {
        std::copy_n(source.pixel(0, y), static_cast<std::size_t>(source.width) * 4, row);
    };
}

} // namespace

PixelBuffer downscaleToFit(const PixelBuffer& source, int maxPixelSize)
{
    if (fits(source, maxPixelSize))
        return source;
    return downscalePremultiplying(source.width, source.height, rowsOf(source), maxPixelSize);
}

PixelBuffer downscaleToFit(PixelBuffer&& source, int maxPixelSize)
{
    if (fits(source, maxPixelSize))
        return std::move(source);
    // The local owns the pixels while rowsOf refers to them, and releases them on return.
    const PixelBuffer pixels = std::move(source);
    return downscalePremultiplying(pixels.width, pixels.height, rowsOf(pixels), maxPixelSize);
}

PixelBuffer downscaleToFit(int width, int height, const RowWriter& row, int maxPixelSize)
{
    if (maxPixelSize <= 0 || std::max(width, height) <= maxPixelSize) {
        PixelBuffer whole = PixelBuffer::unfilled(width, height);
        for (int y = 0; y < height; ++y)
            row(y, whole.pixel(0, y));
        return whole;
    }
    return downscalePremultiplying(width, height, row, maxPixelSize);
}

} // namespace tw
