/*
 * Checks that the decoder and the probe agree on EXIF orientation and that pixels come out
 * upright. A parameterised test stores one four-colour JPEG, sets its tag to a value from 1 to 8,
 * and compares the decoded corners with a table of expected colours. Two further tests cover a
 * size limit on a rotated picture and a TIFF whose orientation entry is damaged. Colours are
 * reduced to letters before comparing, so JPEG loss does not matter and a failure shows which
 * corner went where.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/IO/ImageProbe.h"

namespace tw {
namespace {

using test::Rgba;

// The stored image is 64 × 32 with red, green / blue, white quadrants. Each row
// says which stored colour EXIF puts at each upright corner.
struct OrientationCase {
    int orientation;
    Rgba topLeft, topRight, bottomLeft, bottomRight;
};

// Adds nothing to the gtest base but the parameter type; each test creates its own folder and
// file.
class ExifOrientation : public testing::TestWithParam<OrientationCase> {};

// The gaps between 0.8 and 0.2 absorb compression error, and a colour that fits none of the four
// gives '?'. Alpha is not looked at.
char dominant(const float* p)
{
    if (p[0] > 0.8f && p[1] > 0.8f && p[2] > 0.8f)
        return 'W';
    if (p[0] > 0.8f && p[1] < 0.2f && p[2] < 0.2f)
        return 'R';
    if (p[1] > 0.8f && p[0] < 0.2f && p[2] < 0.2f)
        return 'G';
    if (p[2] > 0.8f && p[0] < 0.2f && p[1] < 0.2f)
        return 'B';
    return '?';
}

// Runs the expected colour through the same classifier, so both sides of a comparison are letters.
// The table's four colours never give '?', so an unclear decoded pixel cannot match.
char name(const Rgba& c) { return dominant(c.data()); }

TEST_P(ExifOrientation, decodesUprightAndReportsTheStoredTag)
{
    const OrientationCase& c = GetParam();
    test::TemporaryDirectory folder;
    const auto path = folder / "oriented.jpg";
    ASSERT_TRUE(writeJPEG(path, test::quadrants(64, 32), {.quality = 1.0}));
    // This changes the metadata after the pixels are written, so the stored picture is the same
    // for each of the eight values.
    test::setExifOrientation(path, c.orientation);

    const auto upright = decodeImage(path);
    ASSERT_TRUE(upright) << upright.error().message;
    EXPECT_EQ(upright->orientation, c.orientation);
    // Values 5 to 8 include a quarter turn or a transpose, which exchanges width and height.
    const bool swapped = c.orientation >= 5;
    const PixelBuffer& p = upright->pixels;
    ASSERT_EQ(p.width, swapped ? 32 : 64);
    ASSERT_EQ(p.height, swapped ? 64 : 32);
    // Four pixels in from the corner is clear of the picture's edge and far from the middle, where
    // the colours meet and JPEG blurs them.
    const int inset = 4;
    EXPECT_EQ(dominant(p.pixel(inset, inset)), name(c.topLeft));
    EXPECT_EQ(dominant(p.pixel(p.width - 1 - inset, inset)), name(c.topRight));
    EXPECT_EQ(dominant(p.pixel(inset, p.height - 1 - inset)), name(c.bottomLeft));
    EXPECT_EQ(dominant(p.pixel(p.width - 1 - inset, p.height - 1 - inset)), name(c.bottomRight));

    // Without the turn, the pixels stay as stored, 64 wide with red at the top left, yet the tag
    // is still reported.
    const auto stored = decodeImage(path, {.applyOrientation = false});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->orientation, c.orientation);
    EXPECT_EQ(stored->pixels.width, 64);
    EXPECT_EQ(dominant(stored->pixels.pixel(inset, inset)), 'R');

    const auto probe = probeImage(path);
    ASSERT_TRUE(probe) << probe.error().message;
    EXPECT_EQ(probe->orientation, c.orientation);
    // The probe gives the stored width whatever the tag; uprightSize applies the exchange and must
    // match the decoded buffer. For tag 6 that is 64 stored and 32 × 64 upright.
    EXPECT_EQ(probe->width, 64);
    EXPECT_EQ(probe->uprightSize(), (ImageSize {p.width, p.height}));
}

using namespace test;
// Tag 6 asks for a quarter turn clockwise: the stored bottom left (blue) moves to the top left and
// the stored top left (red) to the top right. The last argument names each case after its tag
// number.
INSTANTIATE_TEST_SUITE_P(AllEight, ExifOrientation,
                         testing::Values(OrientationCase {1, kRed, kGreen, kBlue, kWhite},
                                         OrientationCase {2, kGreen, kRed, kWhite, kBlue},
                                         OrientationCase {3, kWhite, kBlue, kGreen, kRed},
                                         OrientationCase {4, kBlue, kWhite, kRed, kGreen},
                                         OrientationCase {5, kRed, kBlue, kGreen, kWhite},
                                         OrientationCase {6, kBlue, kRed, kWhite, kGreen},
                                         OrientationCase {7, kWhite, kGreen, kBlue, kRed},
                                         OrientationCase {8, kGreen, kWhite, kRed, kBlue}),
                         [](const auto& testCase) { return std::to_string(testCase.param.orientation); });

// gtest registers the cases above under the prefix AllEight/, so a plain TEST may use the same
// suite name without that fixture class.
TEST(ExifOrientation, thumbnailLimitAppliesToTheLongestSideWhateverTheRotation)
{
    test::TemporaryDirectory folder;
    const auto path = folder / "rotated.jpg";
    ASSERT_TRUE(writeJPEG(path, test::quadrants(64, 32), {.quality = 1.0}));
    test::setExifOrientation(path, 6);
    // Upright, the picture is 32 × 64, so a limit of 16 scales it by a quarter to 8 × 16. Blue at
    // the top left shows that the turn was applied as well.
    const auto thumb = decodeImage(path, {.maxPixelSize = 16});
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->pixels.width, 8);
    EXPECT_EQ(thumb->pixels.height, 16);
    EXPECT_EQ(dominant(thumb->pixels.pixel(1, 1)), 'B');
}

// A TIFF whose orientation tag names no known type (a damaged file the
// fuzzer made): the probe and the decoder must read it alike, or the editor
// lays out a picture of the other shape.
TEST(ExifOrientation, aTiffTagOfNoKnownTypeTurnsThePixelsAsTheProbeSays)
{
    test::TemporaryDirectory folder;
    const auto path = folder / "odd-tag.tiff";
    ASSERT_TRUE(writeTIFF(path, test::quadrants(64, 32)));
    std::vector<std::uint8_t> bytes = test::readBytes(path);
    ASSERT_EQ(bytes[0], 'I'); // libtiff writes in the machine's order
    // Reads a 16-bit value low byte first, which is why the byte order is asserted before.
    const auto u16 = [&](std::size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    // Bytes 4 to 7 of the header hold the offset of the first directory.
    const std::size_t ifd = u16(4) | u16(6) << 16;
    bool patched = false;
    // A directory is a two-byte entry count followed by 12-byte entries: tag at 0, type at 2,
    // count at 4, value at 8. Tag 274 is Orientation.
    for (std::size_t entry = ifd + 2; entry < ifd + 2 + 12 * u16(ifd); entry += 12)
        if (u16(entry) == 274) {
            bytes[entry + 2] = 255, bytes[entry + 3] = 0; // the type
            bytes[entry + 8] = 8, bytes[entry + 9] = 0;   // the value: a quarter turn
            patched = true;
        }
    // Without this check, a writer that left the tag out would let the test pass on an undamaged
    // file.
    ASSERT_TRUE(patched);
    test::writeBytes(path, bytes);

    const auto probe = probeImage(path);
    const auto decoded = decodeImage(path);
    ASSERT_TRUE(probe) << probe.error().message;
    ASSERT_TRUE(decoded) << decoded.error().message;
    // The two are compared with each other and not with a fixed value, as either reading of the
    // tag is acceptable if both share it. The unequal sides make a disagreement about a quarter
    // turn show in the size.
    EXPECT_EQ(decoded->orientation, probe->orientation);
    EXPECT_EQ(probe->uprightSize(), (ImageSize {decoded->pixels.width, decoded->pixels.height}));
}

} // namespace
} // namespace tw
