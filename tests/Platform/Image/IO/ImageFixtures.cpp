/*
 * Builds the inputs the image tests share: float pixel buffers with known contents, encoded PNG
 * and ICC bytes, and edits to files that are already written. The pixel builders return buffers
 * for a test to encode, while flatPNG drives libpng directly, so its bytes do not come from the
 * encoder under test. The size patchers change header fields in place and leave the compressed
 * data alone, so a file can claim a size its data does not have. setExifOrientation works on a
 * file on disk, so the image must be written first.
 */
#include "ImageFixtures.h"

#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <lcms2.h>
#include <png.h>
#include <zlib.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace tw::test {

PixelBuffer quadrants(int width, int height)
{
    PixelBuffer buffer(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer halves put the extra column or row of an odd size in the right or bottom
            // part: width 5 gives columns 0 and 1 to the left and 2 to 4 to the right.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const Rgba& c = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
            std::copy(c.begin(), c.end(), buffer.pixel(x, y));
        }
    return buffer;
}

PixelBuffer ramps(int width, int height)
{
    // Both sides must be at least 2, since the ramps divide by width - 1 and height - 1 to reach
    // exactly 1 at the last pixel.
    PixelBuffer buffer(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width - 1);
            const float v = static_cast<float>(y) / static_cast<float>(height - 1);
            float* p = buffer.pixel(x, y);
            // Red runs from -0.2 at the left edge to 1.2 at the right, so encoders have to clamp
            // at both ends. Alpha falls from 1.0 in the top row to 0.2 in the bottom one and never
            // reaches 0.
            p[0] = u * 1.4f - 0.2f;
            p[1] = v;
            p[2] = (u + v) * 0.5f;
            p[3] = 1.0f - 0.8f * v;
        }
    return buffer;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty vector, not an exception.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> displayP3Profile()
{
    const cmsCIExyY d65 {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE p3 {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    // Parametric type 4 takes gamma, a, b, c, d: (a·x + b)^gamma from d upwards and c·x below it.
    const double params[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, params);
    // The three channels share one curve object, so it is freed once, after the profile is closed.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &p3, curves);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Display P3");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    cmsUInt32Number size = 0;
    // The call with a null buffer only reports the size needed; the second call fills a vector of
    // that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return bytes;
}

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer is the vector that writeFlatPNG hands to png_set_write_fn; libpng calls this for
    // each piece of output.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void writeFlatPNG(png_structp png, png_infop info, std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& row, int width,
                  int height, std::optional<std::span<const std::uint8_t>> icc)
{
    // A libpng error jumps back here and the function returns, leaving in out whatever was
    // appended before. The vectors live in the caller, so the jump skips no destructors, and the
    // caller still frees the PNG structs.
    if (setjmp(png_jmpbuf(png)))
        return;
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The profile must be set before png_write_info, which writes the chunks that precede the
    // pixels.
    if (icc)
        png_set_iCCP(png, info, "Display P3", PNG_COMPRESSION_TYPE_BASE, icc->data(), static_cast<png_uint_32>(icc->size()));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
}

// The bytes are widened before shifting because a byte promoted to int could overflow into the
// sign bit at << 24.
std::uint32_t readBigEndian32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]; }

void writeBigEndian32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

} // namespace

std::vector<std::uint8_t> flatPNG(int width, int height, std::array<std::uint8_t, 3> rgb, std::optional<std::span<const std::uint8_t>> icc)
{
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), rgb.begin(), rgb.end());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    writeFlatPNG(png, info, out, row, width, height, icc);
    png_destroy_write_struct(&png, &info);
    return out;
}

void patchJPEGSize(std::vector<std::uint8_t>& jpeg, int width, int height)
{
    // The scan starts after the two-byte SOI marker, and the bound keeps jpeg[i + 8] inside the
    // vector.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // After the marker come a two-byte length and one precision byte, then height before
            // width, high byte first: a height of 300 is stored as 01 2C.
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height & 0xFF);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
            return;
        }
    throw std::runtime_error("no SOF0 marker");
}

void patchPNGSize(std::vector<std::uint8_t>& png, int width, int height)
{
    // Signature (8), length (4), "IHDR" (4), then width and height; the CRC covers type and data.
    std::uint8_t* ihdr = png.data() + 12;
    writeBigEndian32(ihdr + 4, static_cast<std::uint32_t>(width));
    writeBigEndian32(ihdr + 8, static_cast<std::uint32_t>(height));
    // The CRC has to be computed after both sizes are written. With IHDR's length of 13 it covers
    // 17 bytes from offset 12 and lands at offset 29. The vector must already hold a complete IHDR
    // as its first chunk.
    const std::uint32_t length = readBigEndian32(png.data() + 8);
    writeBigEndian32(ihdr + 4 + length, static_cast<std::uint32_t>(crc32(0, ihdr, 4 + length)));
}

void setExifOrientation(const std::filesystem::path& path, int orientation)
{
    auto image = Exiv2::ImageFactory::open(path.string());
    // Reading first keeps the metadata already in the file, as writeMetadata writes back what the
    // image object holds.
    image->readMetadata();
    image->exifData()["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
    image->writeMetadata();
}

} // namespace tw::test

#pragma GCC diagnostic pop
