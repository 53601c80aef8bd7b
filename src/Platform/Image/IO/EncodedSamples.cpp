/*
 * Encodes linear pixels as interleaved 8-bit or 16-bit sRGB samples, three or four a pixel. Float
 * pixels are clamped, curved and rounded one value at a time. Half pixels are looked up in tables
 * that the float quantize itself fills, so a change to its clamping or rounding reaches both
 * paths.
 */
#include "Platform/Image/IO/EncodedSamples.h"

#include <algorithm>
#include <cmath>

#include "Platform/Image/IO/SRGBTransfer.h"
#include "Platform/Image/PixelFormatRounding.h"

namespace tw {

namespace {

// NaN is tested first because clamp would let it through, and lround has no defined result for it.
// Infinities clamp to 0 or 1.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Colour goes through the sRGB curve and alpha does not: at scale 255 a linear 0.5 becomes 188 as
// colour and 128 as alpha.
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

// Every half's colour and alpha sample, made by quantize itself from the
// half's float: a buffer of halves gives the samples of the same values as
// floats, bit for bit, at a look-up a value instead of a power.
template <typename Sample>
struct HalfSamples {
    // Indexed by the half's bits as they stand: 0x3C00 is 1.0, so the 8-bit tables hold 255 there.
    std::vector<Sample> colour, alpha;

    explicit HalfSamples(float scale)
    {
        constexpr std::size_t count = kHalfCount;
        PixelBuffer values = PixelBuffer::unfilled(static_cast<int>(count), 1);
        everyHalfAsPixels(values.rgba.data());
        std::vector<Sample> samples;
        quantize(values, 4, scale, samples);
        colour.resize(count);
        alpha.resize(count);
        for (std::size_t h = 0; h < count; ++h) {
            // The three colour channels share one curve, so the first is enough to fill the table.
            colour[h] = samples[4 * h];
            alpha[h] = samples[4 * h + 3];
        }
    }
};

template <typename Sample>
void quantize(const HalfPixelBuffer& pixels, int channels, const HalfSamples<Sample>& table, std::vector<Sample>& out)
{
    out.resize(pixels.pixelCount() * static_cast<std::size_t>(channels));
    std::size_t o = 0;
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c)
            out[o++] = table.colour[pixels.rgba[i + c]];
        // With three channels alpha is dropped, and the colours are not blended against anything.
        if (channels == 4)
            out[o++] = table.alpha[pixels.rgba[i + 3]];
    }
}

EncodedSamples emptySamples(int width, int height, int bitDepth, bool includeAlpha)
{
    EncodedSamples result;
    result.width = width;
    result.height = height;
    result.channels = includeAlpha ? 4 : 3;
    // Any depth other than 16 becomes 8, so a request for 10 gives 8. The stored depth tells which
    // of the two sample vectors is filled.
    result.bitDepth = bitDepth == 16 ? 16 : 8;
    return result;
}

} // namespace

EncodedSamples quantizeToSRGB(const PixelBuffer& pixels, int bitDepth, bool includeAlpha)
{
    EncodedSamples result = emptySamples(pixels.width, pixels.height, bitDepth, includeAlpha);
    if (result.bitDepth == 16)
        quantize(pixels, result.channels, 65535.0f, result.samples16);
    else
        quantize(pixels, result.channels, 255.0f, result.samples8);
    return result;
}

EncodedSamples quantizeToSRGB(const HalfPixelBuffer& pixels, int bitDepth, bool includeAlpha)
{
    EncodedSamples result = emptySamples(pixels.width, pixels.height, bitDepth, includeAlpha);
    if (result.bitDepth == 16) {
        // Built on the first request at this depth and then shared by later calls; initialisation
        // is thread-safe. Its scale and sample type must agree with the vector it fills.
        static const HalfSamples<std::uint16_t> table(65535.0f);
        quantize(pixels, result.channels, table, result.samples16);
    } else {
        static const HalfSamples<std::uint8_t> table(255.0f);
        quantize(pixels, result.channels, table, result.samples8);
    }
    return result;
}

} // namespace tw
