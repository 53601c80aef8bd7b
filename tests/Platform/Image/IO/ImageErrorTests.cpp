/*
 * Feeds damaged, oversized, falsely labelled and missing files to decodeImage and checks which
 * ImageIOError comes back. Most inputs start as valid files from the project's encoders and are
 * then cut, overwritten or given a false size; tiffClaiming writes a TIFF by hand where the header
 * must lie freely. Two tests go the other way: flat images that compress extremely well must still
 * decode, which keeps the check of size against file length from being too strict.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <tiffio.h>

#include "ImageFixtures.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/IO/ImageProbe.h"

namespace tw {
namespace {

// A name other than jpeg or png gives a TIFF. A failed encode returns an empty vector, which the
// damage test rules out before it cuts anything.
std::vector<std::uint8_t> encoded(const char* format)
{
    const PixelBuffer pixels = test::ramps(48, 40);
    const std::string f = format;
    auto bytes = f == "jpeg" ? encodeJPEG(pixels) : f == "png" ? encodePNG(pixels) : encodeTIFF(pixels);
    return bytes ? *bytes : std::vector<std::uint8_t> {};
}

// damage is "truncated" or "headerOnly"; other text selects the noise branch.
struct DamageCase {
    const char* format;
    const char* damage;
};

class DamagedFile : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, isReportedAsCorruptNamingTheFile)
{
    auto bytes = encoded(GetParam().format);
    ASSERT_FALSE(bytes.empty());
    const std::string damage = GetParam().damage;
    // Truncation drops the last eighth, so 800 bytes become 700. In the noise branch 37 is odd, so
    // the low byte of i * 37 takes all 256 values before it repeats.
    if (damage == "truncated")
        bytes.resize(bytes.size() - bytes.size() / 8); // inside the last of the compressed data
    else if (damage == "headerOnly")
        bytes.resize(std::min<std::size_t>(bytes.size(), 40));
    else // overwrite the second half with noise, keeping the length
        for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 37);

    // The bytes go through a real file because the error message must contain its path.
    test::TemporaryDirectory folder;
    const auto path = folder / (std::string("damaged.") + GetParam().format);
    test::writeBytes(path, bytes);
    const auto decoded = decodeImage(path);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().error, ImageIOError::corruptData) << decoded.error().message;
    EXPECT_NE(decoded.error().message.find(path.string()), std::string::npos) << decoded.error().message;
}

// Only PNG gets the noise case. The generated names, such as png_scrambled, keep to letters and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Formats, DamagedFile,
                         testing::Values(DamageCase {"jpeg", "truncated"}, DamageCase {"jpeg", "headerOnly"},
                                         DamageCase {"png", "truncated"}, DamageCase {"png", "scrambled"},
                                         DamageCase {"png", "headerOnly"}, DamageCase {"tiff", "truncated"},
                                         DamageCase {"tiff", "headerOnly"}),
                         [](const auto& testCase) { return std::string(testCase.param.format) + "_" + testCase.param.damage; });

struct SizeCase {
    const char* format;
    int width;
    int height;
};

class AbsurdSize : public testing::TestWithParam<SizeCase> {};

TEST_P(AbsurdSize, isRefusedAsTooLargeWhileProbingStillReportsIt)
{
    const SizeCase& c = GetParam();
    auto bytes = encoded(c.format);
    // Only the size in the header changes; the compressed data is still that of the 48x40 image.
    if (std::string(c.format) == "jpeg")
        test::patchJPEGSize(bytes, c.width, c.height);
    else
        test::patchPNGSize(bytes, c.width, c.height);
    test::TemporaryDirectory folder;
    const auto path = folder / (std::string("huge.") + c.format);
    test::writeBytes(path, bytes);

    const auto decoded = decodeImage(path);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().error, ImageIOError::tooLarge) << decoded.error().message;
    // Probing reports what the header claims, so a caller can still show the size of an image that
    // will not be decoded.
    const auto probe = probeImage(path);
    ASSERT_TRUE(probe) << probe.error().message;
    EXPECT_EQ(probe->width, c.width);
    EXPECT_EQ(probe->height, c.height);
}

// A long side is enough for refusal: 40000x16 is only 640,000 pixels. The 20000-wide cases claim
// 400 and 320 million pixels.
INSTANTIATE_TEST_SUITE_P(Limits, AbsurdSize,
                         testing::Values(SizeCase {"jpeg", 40000, 16}, SizeCase {"jpeg", 16, 30001},
                                         SizeCase {"jpeg", 20000, 20000}, SizeCase {"png", 65000, 40},
                                         SizeCase {"png", 20000, 16000}),
                         [](const auto& testCase) {
                             return std::string(testCase.param.format) + "_" + std::to_string(testCase.param.width) + "x" + std::to_string(testCase.param.height);
                         });

// An uncompressed little-endian TIFF of 16-bit grey samples whose header claims
// `samples` per pixel, with a few bytes where its one strip should be.
std::vector<std::uint8_t> tiffClaiming(std::uint32_t width, std::uint32_t height, std::uint16_t samples)
{
    // Byte order mark, the number 42 and the offset of the directory, which follows at byte 8.
    std::vector<std::uint8_t> b {'I', 'I', 42, 0, 8, 0, 0, 0};
    // Writes the lowest byte first, so put(256, 2) appends 0 and then 1.
    const auto put = [&b](std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Header, entry count, ten entries of 12 bytes and the closing offset: 8 + 2 + 120 + 4 = 134,
    // the first byte after the directory. Adding or removing an entry changes this sum as well as
    // the array size.
    const std::uint32_t stripAt = 8 + 2 + 10 * 12 + 4;
    // Rows are tag, type and value, in the ascending tag order that TIFF demands. Type 3 is a
    // 16-bit and type 4 a 32-bit integer.
    const std::array<std::array<std::uint32_t, 3>, 10> entries {{
        {256, 4, width}, {257, 4, height}, {258, 3, 16}, {259, 3, 1}, {262, 3, 1},
        {273, 4, stripAt}, {277, 3, samples}, {278, 4, height}, {279, 4, 8}, {284, 3, 1},
    }};
    put(entries.size(), 2);
    for (const auto& [tag, type, value] : entries) {
        put(tag, 2);
        put(type, 2);
        put(1, 4);
        // Four bytes suit both types: in little-endian order a 16-bit value lands in the first two
        // bytes of the field, where readers look for it.
        put(value, 4);
    }
    // An offset of 0 says that no further directory follows.
    put(0, 4);
    // Eight bytes of strip data, matching the byte count given under tag 279.
    b.resize(b.size() + 8, 0x55);
    return b;
}

TEST(ImageDecoderErrors, aSizeWithinTheLimitsThatTheFileCannotHoldIsRefusedBeforeDecoding)
{
    // Well within the pixel limits, and far past what a few kilobytes can code:
    // the JPEG decoder took such a file for a whole grey photo (a 289 MP claim
    // cost 16 GB), the PNG and TIFF decoders reserved the whole image before
    // finding no data for it.
    for (const char* format : {"jpeg", "png", "tiff"}) {
        auto bytes = encoded(format);
        if (std::string(format) == "jpeg")
            test::patchJPEGSize(bytes, 6000, 6000);
        else if (std::string(format) == "png")
            test::patchPNGSize(bytes, 6000, 6000);
        else
            bytes = tiffClaiming(6000, 6000, 1);
        const auto decoded = decodeImage(bytes, {}, "declared");
        ASSERT_FALSE(decoded) << format;
        EXPECT_EQ(decoded.error().error, ImageIOError::corruptData) << decoded.error().message;
        // The wording singles out the check of the claimed size against the file length, since a
        // codec failing later could also end in corruptData.
        EXPECT_NE(decoded.error().message.find("more than its"), std::string::npos) << decoded.error().message;
    }
}

TEST(ImageDecoderErrors, aFlatImageThatCompressesFarIsNotMistakenForADamagedOne)
{
    // Six million white pixels shrink to very little data, so the ratio of pixels to bytes is
    // extreme though the file is whole.
    PixelBuffer flat(3000, 2000);
    std::fill(flat.rgba.begin(), flat.rgba.end(), 1.0f);
    for (const auto& bytes : {*encodeJPEG(flat), test::flatPNG(3000, 2000, {255, 255, 255}, std::nullopt)}) {
        const auto decoded = decodeImage(bytes, {}, "flat");
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(decoded->pixels.width, 3000);
        EXPECT_EQ(decoded->pixels.height, 2000);
    }
}

// A flat grey TIFF in one strip, written straight through libtiff.
void writeFlatTIFF(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height, std::uint16_t compression)
{
    // The helper returns void because the ASSERT macros return from the function they stand in.
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t {1});
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t {8});
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    // Setting the rows per strip to the full height puts the whole image into one strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    std::vector<std::uint8_t> row(width, 200);
    for (std::uint32_t y = 0; y < height; ++y)
        ASSERT_GE(TIFFWriteScanline(tif, row.data(), y, 0), 0);
    // Closing writes out the remaining data and the directory, so it has to happen before the file
    // is decoded.
    TIFFClose(tif);
}

TEST(ImageDecoderErrors, aFlatTiffInEachCompressionIsNotMistakenForADamagedOne)
{
    // One sample per pixel, one strip: as far as each coding compresses, which
    // for deflate and Zstandard is close to the most any input reaches.
    test::TemporaryDirectory folder;
    for (const std::uint16_t compression : {COMPRESSION_NONE, COMPRESSION_PACKBITS, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE,
                                            COMPRESSION_JPEG, COMPRESSION_ZSTD}) {
        // libtiff can be built without some codecs; those are passed over and do not fail the
        // test.
        if (!TIFFIsCODECConfigured(compression))
            continue;
        const auto path = folder / ("flat-" + std::to_string(compression) + ".tiff");
        writeFlatTIFF(path, 3000, 2000, compression);
        const auto decoded = decodeImage(path);
        ASSERT_TRUE(decoded) << compression << ": " << decoded.error().message;
        EXPECT_EQ(decoded->pixels.width, 3000) << compression;
        EXPECT_EQ(decoded->pixels.height, 2000) << compression;
    }
}

TEST(ImageDecoderErrors, everyFactorOfATiffsSampleSizeIsBoundedBeforeAllocating)
{
    // A modest image whose header claims thousands of samples per pixel asked for
    // gigabytes (with 65535, an uncaught std::bad_alloc) on the strength of 150 bytes.
    for (const std::uint16_t samples : {std::uint16_t {4000}, std::uint16_t {65535}}) {
        // At 16 bits a sample, 1000 * 1000 * 4000 * 2 is 8 GB, although width and height are
        // harmless by themselves.
        const auto bytes = tiffClaiming(1000, 1000, samples);
        const auto decoded = decodeImage(bytes, {}, "samples.tiff");
        ASSERT_FALSE(decoded) << samples;
        EXPECT_EQ(decoded.error().error, ImageIOError::corruptData) << decoded.error().message;
    }
}

TEST(ImageDecoderErrors, aProfileOfAnUnknownColourSpaceIsIgnoredNotMisread)
{
    auto bytes = encoded("jpeg");
    const std::string tag = "ICC_PROFILE";
    const auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    // The test depends on encodeJPEG embedding a profile; without one there would be nothing to
    // alter.
    ASSERT_NE(at, bytes.end());
    // The data colour space field, 16 bytes into the profile after the marker's 14.
    std::fill_n(at + 14 + 16, 4, 0xFF);
    const auto decoded = decodeImage(bytes, {}, "space.jpg");
    ASSERT_TRUE(decoded) << decoded.error().message;
    // This name differs from the one for an unreadable profile: here only the colour space field
    // is spoiled.
    EXPECT_EQ(decoded->sourceColorSpaceName, "sRGB (embedded profile not applicable)");
}

// Goes through the ways a path can fail before any pixels exist, and the error tells them apart.
TEST(ImageDecoderErrors, missingUnknownAndEmptyFilesAreTold)
{
    test::TemporaryDirectory folder;
    const auto missing = decodeImage(folder / "nothing.jpg");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().error, ImageIOError::fileNotFound);
    EXPECT_NE(missing.error().message.find("nothing.jpg"), std::string::npos);
    EXPECT_EQ(probeImage(folder / "nothing.jpg").error().error, ImageIOError::fileNotFound);

    const std::string text = "plain words, not pixels";
    test::writeBytes(folder / "notes.txt", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // Neither the content nor the extension points to an image format, so this is unsupported and
    // not corrupt.
    EXPECT_EQ(decodeImage(folder / "notes.txt").error().error, ImageIOError::unsupportedFormat);
    EXPECT_EQ(probeImage(folder / "notes.txt").error().error, ImageIOError::unsupportedFormat);

    // With no bytes to recognise, the extension decides, so an empty .png counts as a damaged PNG.
    test::writeBytes(folder / "empty.png", {});
    EXPECT_EQ(decodeImage(folder / "empty.png").error().error, ImageIOError::corruptData);
    // The extension is only a fallback: garbage named .jpg is a damaged JPEG, not a crash.
    test::writeBytes(folder / "words.jpg", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_EQ(decodeImage(folder / "words.jpg").error().error, ImageIOError::corruptData);

    // A directory exists but cannot be read as a file, which is reported apart from both a missing
    // and a damaged one.
    std::filesystem::create_directory(folder / "folder.png");
    EXPECT_EQ(decodeImage(folder / "folder.png").error().error, ImageIOError::unreadable);
}

} // namespace
} // namespace tw
