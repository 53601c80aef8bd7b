/*
 * Checks what can be learnt from an image file without a full-size decode: its type, its size and
 * how it looks when reduced. Type detection is fed hand-made leading bytes, and the probe is run
 * on files the encoders have just written. The thumbnail tests encode a buffer in memory, decode
 * it with a size limit or a reduction floor, and compare the result with values worked out by hand
 * or with a separate downscale. maxPixelSize caps the longest side, while reducedDecodeFloor is a
 * lower bound that a JPEG's reduced decode must not go below.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "Platform/Image/IO/Downscale.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/IO/ImageFileType.h"
#include "Platform/Image/IO/ImageProbe.h"

namespace tw {
namespace {

// One row of the detection table: the leading bytes of a file, its name, and the type the two
// together should give.
struct SniffCase {
    std::vector<std::uint8_t> head;
    const char* fileName;
    ImageFileType expected;
};

TEST(ImageFileType, contentDecidesAndTheExtensionIsTheFallback)
{
    // Builds the start of an ISO media file: a big-endian box size, the box type, then the major
    // brand at offset 8. The brand must have at least four characters, so short ones are padded,
    // as in "qt  ".
    auto ftyp = [](const char* brand) {
        std::vector<std::uint8_t> h {0, 0, 0, 24, 'f', 't', 'y', 'p'};
        h.insert(h.end(), brand, brand + 4);
        return h;
    };
    // The first row sets JPEG bytes against a .png name, so content has to win. The rows with two
    // stray bytes or no bytes leave the name to decide, in upper case too, and a name that says
    // nothing gives unknown.
    const std::vector<SniffCase> cases {
        {{0xFF, 0xD8, 0xFF, 0xE0}, "photo.png", ImageFileType::jpeg},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, "x", ImageFileType::png},
        {{'I', 'I', 42, 0}, "x", ImageFileType::tiff},
        {{'M', 'M', 0, 42}, "x", ImageFileType::tiff},
        {ftyp("heic"), "x", ImageFileType::heic},
        {ftyp("mif1"), "x", ImageFileType::heic},
        {ftyp("qt  "), "clip.mov", ImageFileType::unknown},
        {{'a', 'b'}, "IMG_0001.JPG", ImageFileType::jpeg},
        {{}, "scan.TIFF", ImageFileType::tiff},
        {{}, "IMG_0002.HEIC", ImageFileType::heic},
        {{'a', 'b'}, "notes.txt", ImageFileType::unknown},
    };
    for (const SniffCase& c : cases)
        EXPECT_EQ(imageFileType(c.head, c.fileName), c.expected) << c.fileName;
    EXPECT_EQ(uniformType(ImageFileType::heic), UniformType::heic());
    EXPECT_EQ(uniformType(ImageFileType::unknown), UniformType::data());
}

TEST(ImageProbe, readsSizeAndTypeOfEachWrittenFormat)
{
    test::TemporaryDirectory folder;
    // The sides differ, so a probe that swapped width and height would fail.
    const PixelBuffer pixels = test::ramps(37, 21);
    ASSERT_TRUE(writeJPEG(folder / "a.jpg", pixels));
    ASSERT_TRUE(writePNG(folder / "a.png", pixels));
    ASSERT_TRUE(writeTIFF(folder / "a.tif", pixels, {.bitsPerChannel = 16}));
    const std::vector<std::pair<std::string, ImageFileType>> files {
        {"a.jpg", ImageFileType::jpeg}, {"a.png", ImageFileType::png}, {"a.tif", ImageFileType::tiff}};
    for (const auto& [file, type] : files) {
        const auto probe = probeImage(folder / file);
        ASSERT_TRUE(probe) << probe.error().message;
        EXPECT_EQ(probe->type, type) << file;
        EXPECT_EQ(probe->width, 37) << file;
        EXPECT_EQ(probe->height, 21) << file;
        EXPECT_EQ(probe->orientation, 1) << file;
    }
}

TEST(ImageThumbnail, areaAverageHappensInLinearLight)
{
    // A one-pixel checkerboard of black and white averages to linear 0.5 (sRGB 188),
    // not to the 0.21 an average of the encoded values would give.
    PixelBuffer checker(64, 64);
    // Going from 64 to 8 pixels, each thumbnail pixel covers an 8 × 8 block with 32 black and 32
    // white pixels, so its linear mean is exactly 0.5. Black and white also survive 8-bit encoding
    // without rounding.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float v = (x + y) % 2 ? 1.0f : 0.0f;
            float* p = checker.pixel(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 1.0f;
        }
    const auto png = encodePNG(checker);
    ASSERT_TRUE(png);
    const auto thumb = decodeImage(*png, {.maxPixelSize = 8});
    ASSERT_TRUE(thumb);
    ASSERT_EQ(thumb->pixels.width, 8);
    // Red stands for the three colour channels, which are equal. ASSERT stops at the first bad
    // pixel instead of reporting each one.
    for (std::size_t i = 0; i < thumb->pixels.rgba.size(); i += 4)
        ASSERT_NEAR(thumb->pixels.rgba[i], 0.5f, 1e-4f);
}

// Colour has to be weighted by alpha: (1 × blue + 0 × red) / 1 stays pure blue, while alpha
// averages to (1 + 0) / 2 = 0.5. A plain mean of the colours would give 0.5 red and 0.5 blue.
TEST(ImageThumbnail, transparentPixelsDoNotBleedIntoTheAverage)
{
    PixelBuffer edge(2, 1);
    const float visibleBlue[4] = {0, 0, 1, 1};
    const float hiddenRed[4] = {1, 0, 0, 0};
    std::copy_n(visibleBlue, 4, edge.pixel(0, 0));
    std::copy_n(hiddenRed, 4, edge.pixel(1, 0));
    // The alpha channel must be in the file, or the hidden red would come back opaque.
    const auto png = encodePNG(edge, {.includeAlpha = true});
    ASSERT_TRUE(png);
    const auto thumb = decodeImage(*png, {.maxPixelSize = 1});
    ASSERT_TRUE(thumb);
    const float* p = thumb->pixels.pixel(0, 0);
    EXPECT_NEAR(p[0], 0.0f, 1e-6f);
    EXPECT_NEAR(p[2], 1.0f, 1e-6f);
    EXPECT_NEAR(p[3], 0.5f, 1e-6f);
}

TEST(ImageThumbnail, jpegAndPNGThumbnailsFitTheLimitAndKeepTheLayout)
{
    // The limit of 50 scales 300 × 120 by one sixth to 50 × 20, so the quadrants meet at (25, 10).
    // The sampled points lie well inside the red, green and blue parts.
    const PixelBuffer pixels = test::quadrants(300, 120);
    for (const auto& bytes : {encodeJPEG(pixels, {.quality = 1.0}), encodePNG(pixels)}) {
        ASSERT_TRUE(bytes);
        const auto thumb = decodeImage(*bytes, {.maxPixelSize = 50});
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->pixels.width, 50);
        EXPECT_EQ(thumb->pixels.height, 20);
        // The 0.9 threshold leaves room for JPEG loss.
        EXPECT_GT(thumb->pixels.pixel(5, 5)[0], 0.9f);
        EXPECT_GT(thumb->pixels.pixel(45, 5)[1], 0.9f);
        EXPECT_GT(thumb->pixels.pixel(5, 15)[2], 0.9f);
    }
    const auto small = decodeImage(*encodePNG(pixels), {.maxPixelSize = 1000});
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixels.width, 300) << "never scaled up";
}

// A thumbnail is scaled as the decoder turns its rows into floats, never holding
// the picture whole in float: its pixels are those of the decode it scales (a
// JPEG's reduced in its DCT as far as the limit allows) scaled after, bit for
// bit, whatever the samples' depth, alpha and colour space.
TEST(ImageThumbnail, aThumbnailHasThePixelsOfTheWholeDecodeScaledAfter)
{
    // Neither side is a multiple of its reduced size, so source pixels straddle the edges of
    // output pixels and the weights have to match as well.
    const PixelBuffer pixels = test::ramps(1201, 803);
    const auto p3 = test::displayP3Profile();
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases {
        {"8-bit PNG", *encodePNG(pixels)},
        {"16-bit PNG with alpha", *encodePNG(pixels, {.bitsPerChannel = 16, .includeAlpha = true})},
        {"JPEG", *encodeJPEG(pixels)},
        {"Display P3 PNG", test::flatPNG(1201, 803, {200, 40, 90}, std::span<const std::uint8_t>(p3))},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // For the JPEG, a floor of 300 allows a scale of 2/8, which turns 1201 into 301 after
        // rounding up; 1/8 would give 151. The PNGs come back at full size, and downscaleToFit
        // does the rest in each case.
        const auto whole = decodeImage(bytes, {.reducedDecodeFloor = 300});
        const auto thumb = decodeImage(bytes, {.maxPixelSize = 300});
        ASSERT_TRUE(whole && thumb);
        EXPECT_EQ(thumb->sourceColorSpaceName, whole->sourceColorSpaceName);
        const PixelBuffer expected = downscaleToFit(whole->pixels, 300);
        EXPECT_EQ(thumb->pixels.width, expected.width);
        EXPECT_EQ(thumb->pixels.height, expected.height);
        // The floats are compared for equality, with no tolerance, so a change in the order of
        // arithmetic in either path can fail here.
        EXPECT_EQ(thumb->pixels.rgba, expected.rgba);
    }
}

// A reduced decode stops at the smallest DCT scale in eighths that keeps the
// floor and resamples nothing after; formats without such a scale keep their
// full size.
TEST(ImageThumbnail, aReducedDecodeKeepsTheFloorAndTheLayout)
{
    const PixelBuffer pixels = test::quadrants(1000, 600);
    const auto jpeg = encodeJPEG(pixels, {.quality = 1.0});
    const auto png = encodePNG(pixels);
    ASSERT_TRUE(jpeg && png);
    struct Case {
        // Points at the encoded bytes above instead of copying them, so those must outlive the
        // loop.
        const std::vector<std::uint8_t>* bytes;
        int floor, width, height;
    };
    // With a longest side of 1000, 4/8 gives exactly 500 and meets that floor, but 501 needs 5/8,
    // or 625. A floor of 130 rules out 1/8 (125) and takes 2/8; 876 rules out 7/8 (875) and keeps
    // the full size. A floor of 0 asks for no reduction.
    for (const Case& c : {Case {&*jpeg, 0, 1000, 600}, Case {&*jpeg, 500, 500, 300}, Case {&*jpeg, 501, 625, 375},
                          Case {&*jpeg, 130, 250, 150}, Case {&*jpeg, 100, 125, 75}, Case {&*jpeg, 876, 1000, 600},
                          Case {&*png, 100, 1000, 600}}) {
        const auto decoded = decodeImage(*c.bytes, {.reducedDecodeFloor = c.floor});
        ASSERT_TRUE(decoded) << c.floor;
        EXPECT_EQ(decoded->pixels.width, c.width) << c.floor;
        EXPECT_EQ(decoded->pixels.height, c.height) << c.floor;
        const PixelBuffer& p = decoded->pixels;
        // Sample points are fractions of the decoded size, so they stay inside the same quadrants
        // at each scale: for 125 × 75 they are (12, 7), (112, 7) and (12, 67).
        EXPECT_GT(p.pixel(p.width / 10, p.height / 10)[0], 0.9f) << c.floor;
        EXPECT_GT(p.pixel(p.width * 9 / 10, p.height / 10)[1], 0.9f) << c.floor;
        EXPECT_GT(p.pixel(p.width / 10, p.height * 9 / 10)[2], 0.9f) << c.floor;
    }
}

} // namespace
} // namespace tw
