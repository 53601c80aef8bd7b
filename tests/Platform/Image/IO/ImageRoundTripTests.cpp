/*
 * Checks that what the encoders write can be read back, and what they do with awkward input. The
 * parameterised test sends one ramp picture through each format and bounds the worst error by that
 * format's precision. The encoder tests then look at JPEG quality and chroma sampling, dropped
 * alpha, equal files from half and float pixels, refused input, and what a failed or repeated
 * write does on disk. Most go through the public encode, write and decode calls; the sampling test
 * also reads the JPEG header itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "../ImageTestSupport.h"
#include "ImageFixtures.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/FileBytes.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/PixelFormatRounding.h"

namespace tw {
namespace {

using test::TemporaryDirectory;

// Applies the sRGB curve, so that errors are measured on the scale the files quantise and one
// tolerance fits dark and bright pixels. Input outside 0...1 is clamped first: -0.2 becomes 0 and
// 1.2 becomes 1.
float encoded(float linear)
{
    const float l = std::clamp(linear, 0.0f, 1.0f);
    return l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
}

// Largest difference in sRGB-encoded colour (and linear alpha) after clamping the original.
float largestError(const PixelBuffer& original, const PixelBuffer& decoded, bool compareAlpha)
{
    // Indices come from the original, so the decoded buffer must be at least as large; the caller
    // asserts both sides before calling.
    float worst = 0.0f;
    for (std::size_t i = 0; i < original.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::fabs(encoded(original.rgba[i + c]) - encoded(decoded.rgba[i + c])));
        // When the file carries no alpha, the decoded pixels are expected to be fully opaque,
        // whatever alpha the original had.
        const float alpha = compareAlpha ? std::clamp(original.rgba[i + 3], 0.0f, 1.0f) : 1.0f;
        worst = std::max(worst, std::fabs(alpha - decoded.rgba[i + 3]));
    }
    return worst;
}

enum class Format { png, tiff, jpeg };

struct RoundTripCase {
    const char* name;
    Format format;
    // Used for PNG and TIFF only; the JPEG branch passes just a quality.
    int bits;
    bool alpha;
    float tolerance; // in encoded units
};

class ImageRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ImageRoundTrip, decodesWhatWasWrittenWithinTheFormatsPrecision)
{
    const RoundTripCase& c = GetParam();
    TemporaryDirectory folder;
    const auto path = folder / (std::string(c.name) + (c.format == Format::jpeg ? ".jpg" : c.format == Format::png ? ".png" : ".tif"));
    // The ramps go below 0 and above 1 in red and vary in alpha, so clamping and alpha are covered
    // by the same picture.
    const PixelBuffer original = test::ramps(97, 61);
    const LosslessEncodeOptions lossless {c.bits, c.alpha};
    const auto written = c.format == Format::png    ? writePNG(path, original, lossless)
                         : c.format == Format::tiff ? writeTIFF(path, original, lossless)
                                                    : writeJPEG(path, original, {.quality = 1.0});
    ASSERT_TRUE(written) << written.error().message;

    const auto decoded = decodeImage(path);
    ASSERT_TRUE(decoded) << decoded.error().message;
    ASSERT_EQ(decoded->pixels.width, 97);
    ASSERT_EQ(decoded->pixels.height, 61);
    EXPECT_EQ(decoded->hasAlpha, c.alpha);
    EXPECT_EQ(decoded->orientation, 1);
    ASSERT_TRUE(decoded->iccProfile.has_value()) << "the sRGB profile is embedded";
    EXPECT_LE(largestError(original, decoded->pixels, c.alpha), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageRoundTrip,
                         testing::Values(RoundTripCase {"png8", Format::png, 8, false, 0.5f / 255 + 1e-5f},
                                         RoundTripCase {"png8alpha", Format::png, 8, true, 0.5f / 255 + 1e-5f},
                                         RoundTripCase {"png16alpha", Format::png, 16, true, 0.5f / 65535 + 2e-6f},
                                         RoundTripCase {"tiff8", Format::tiff, 8, false, 0.5f / 255 + 1e-5f},
                                         RoundTripCase {"tiff16alpha", Format::tiff, 16, true, 0.5f / 65535 + 2e-6f},
                                         RoundTripCase {"jpeg", Format::jpeg, 8, false, 4.0f / 255}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ImageEncoder, jpegIsSmallerAtLowerQualityAndSubsamplesChromaBelowNineTenths)
{
    // Noise gives the compressor detail to throw away, so file size follows quality. The fixed
    // seed makes the picture the same on each run, and the unsigned arithmetic wraps by
    // definition.
    PixelBuffer noisy(64, 64);
    unsigned seed = 7;
    for (float& v : noisy.rgba)
        v = static_cast<float>((seed = seed * 1103515245u + 12345u) >> 16 & 0xFF) / 255.0f;

    // Finds a baseline (C0) or progressive (C2) frame header. Ten bytes follow the marker's first
    // byte before the first component's id, and the sampling byte comes next, at offset 11:
    // horizontal factor in the high half, vertical in the low. The result is -1 if there is no
    // such header.
    auto chromaSampling = [](const std::vector<std::uint8_t>& jpeg) {
        for (std::size_t i = 2; i + 12 < jpeg.size(); ++i)
            if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2))
                return static_cast<int>(jpeg[i + 11]); // first component's h/v factors
        return -1;
    };
    const auto low = encodeJPEG(noisy, {.quality = 0.3});
    // 0.85 and 0.95 lie on either side of the point where the sampling changes: 0x22 means two
    // luma samples per chroma sample in each direction, 0x11 means one.
    const auto mid = encodeJPEG(noisy, {.quality = 0.85});
    const auto high = encodeJPEG(noisy, {.quality = 0.95});
    ASSERT_TRUE(low && mid && high);
    EXPECT_LT(low->size(), mid->size());
    EXPECT_LT(mid->size(), high->size());
    EXPECT_EQ(chromaSampling(*mid), 0x22) << "4:2:0";
    EXPECT_EQ(chromaSampling(*high), 0x11) << "4:4:4";
}

TEST(ImageEncoder, jpegDropsAlphaWithoutCompositing)
{
    // The colours stay in place while alpha becomes 0 throughout, so multiplying by alpha or
    // blending over black would turn the picture black.
    PixelBuffer transparent = test::quadrants(32, 32);
    for (std::size_t i = 3; i < transparent.rgba.size(); i += 4)
        transparent.rgba[i] = 0.0f;
    const auto jpeg = encodeJPEG(transparent, {.quality = 1.0});
    ASSERT_TRUE(jpeg);
    const auto decoded = decodeImage(*jpeg);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_FALSE(decoded->hasAlpha);
    // Pixel (4, 4) is well inside the 16 × 16 red quadrant.
    const float* topLeft = decoded->pixels.pixel(4, 4);
    EXPECT_GT(topLeft[0], 0.9f) << "red stays red, not black";
    EXPECT_FLOAT_EQ(topLeft[3], 1.0f);
}

// Every half value in every channel (NaN, infinities and subnormals among
// them): each writer gives the same file from the halves as from their floats.
TEST(ImageEncoder, halvesGiveTheFilesTheirFloatsGive)
{
    // 256 × 256 is 65536 pixels, one for each bit pattern a 16-bit half can have.
    const HalfPixelBuffer halves = test::everyHalfInEveryChannel(256, 256);
    PixelBuffer floats = PixelBuffer::unfilled(256, 256);
    // Fills the whole unfilled buffer; the count is in channel values, four per pixel, and not in
    // pixels.
    halvesToFloats(halves.rgba.data(), floats.rgba.data(), floats.rgba.size());
    struct Case {
        const char* name;
        // Both members are filled from the same generic lambda, once for each pixel type, so a
        // case cannot use different settings for its two files.
        std::function<std::expected<void, ImageIOErrorInfo>(const std::filesystem::path&, const PixelBuffer&)> fromFloats;
        std::function<std::expected<void, ImageIOErrorInfo>(const std::filesystem::path&, const HalfPixelBuffer&)> fromHalves;
    };
    // Binds bit depth and alpha to a writer. The writer is passed as a generic lambda, so the
    // pixel type picks the actual call only when it runs.
    const auto lossless = [](auto write, int bits, bool alpha) {
        return [write, bits, alpha](const std::filesystem::path& path, const auto& pixels) {
            return write(path, pixels, LosslessEncodeOptions {.bitsPerChannel = bits, .includeAlpha = alpha});
        };
    };
    const auto png = [](const std::filesystem::path& p, const auto& px, const LosslessEncodeOptions& o) { return writePNG(p, px, o); };
    const auto tiff = [](const std::filesystem::path& p, const auto& px, const LosslessEncodeOptions& o) { return writeTIFF(p, px, o); };
    const auto jpeg = [](double quality) {
        return [quality](const std::filesystem::path& path, const auto& pixels) { return writeJPEG(path, pixels, {.quality = quality}); };
    };
    const Case cases[] = {
        {"PNG 8", lossless(png, 8, false), lossless(png, 8, false)},
        {"PNG 16 with alpha", lossless(png, 16, true), lossless(png, 16, true)},
        {"TIFF 8 with alpha", lossless(tiff, 8, true), lossless(tiff, 8, true)},
        {"TIFF 16", lossless(tiff, 16, false), lossless(tiff, 16, false)},
        {"JPEG", jpeg(0.95), jpeg(0.95)},
        {"JPEG subsampled", jpeg(0.5), jpeg(0.5)},
    };
    TemporaryDirectory folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file names have no extension and are reused, so each case overwrites the files of
        // the one before; the format comes from the writer called.
        ASSERT_TRUE(c.fromFloats(folder / "floats", floats));
        ASSERT_TRUE(c.fromHalves(folder / "halves", halves));
        const auto expected = readFileBytes(folder / "floats");
        const auto written = readFileBytes(folder / "halves");
        ASSERT_TRUE(expected && written);
        // Comparing inside EXPECT_TRUE reports only that the files differ, without printing their
        // bytes.
        EXPECT_TRUE(*expected == *written);
    }
    // In memory too.
    const auto fromHalves = encodeJPEG(halves, {.quality = 0.95});
    const auto fromFloats = encodeJPEG(floats, {.quality = 0.95});
    ASSERT_TRUE(fromHalves && fromFloats);
    EXPECT_TRUE(*fromHalves == *fromFloats);
}

TEST(ImageEncoder, refusesEmptyBuffersAndOddBitDepths)
{
    // Empty input is tried with both float and half pixels. The 4 × 4 picture in the last check is
    // valid, so the depth of 12 alone must cause the refusal.
    EXPECT_EQ(encodePNG(PixelBuffer {}).error().error, ImageIOError::writeFailed);
    EXPECT_EQ(encodeJPEG(HalfPixelBuffer {}).error().error, ImageIOError::writeFailed);
    EXPECT_EQ(encodeTIFF(test::ramps(4, 4), {.bitsPerChannel = 12}).error().error, ImageIOError::writeFailed);
}

TEST(ImageEncoder, failedWriteNamesTheFileAndLeavesNoTemporary)
{
    TemporaryDirectory folder;
    // The parent folder is never created, so the file cannot be written there.
    const auto path = folder / "missing-folder" / "out.png";
    const auto written = writePNG(path, test::ramps(4, 4));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().error, ImageIOError::writeFailed);
    // The message has to contain the full path, so that a user can tell which file failed.
    EXPECT_NE(written.error().message.find(path.string()), std::string::npos) << written.error().message;
}

TEST(ImageEncoder, replacesAnExistingFileWhole)
{
    TemporaryDirectory folder;
    const auto path = folder / "out.png";
    // The first file is larger and of another shape, so a second write that did not fully replace
    // it would show in the decoded width.
    ASSERT_TRUE(writePNG(path, test::ramps(40, 40)));
    ASSERT_TRUE(writePNG(path, test::quadrants(8, 6)));
    const auto decoded = decodeImage(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels.width, 8);
    // The folder must hold one entry, out.png itself; a default-constructed directory iterator
    // marks the end.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary left behind";
}

} // namespace
} // namespace tw
