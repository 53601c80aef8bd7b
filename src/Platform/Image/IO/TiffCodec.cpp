#include "Platform/Image/IO/TiffCodec.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <tiffio.h>

#include "Platform/Image/IO/ImageLimits.h"

namespace tw {

namespace {

// A libtiff client stream over memory: reads from a span, or writes into a growing vector.
struct MemoryStream {
    std::span<const std::uint8_t> input;
    std::vector<std::uint8_t>* output = nullptr;
    toff_t offset = 0;
    std::string error;

    std::size_t size() const { return output ? output->size() : input.size(); }
    const std::uint8_t* data() const { return output ? output->data() : input.data(); }
};

tmsize_t streamRead(thandle_t handle, void* buffer, tmsize_t length)
{
    auto* s = static_cast<MemoryStream*>(handle);
    if (s->offset >= s->size() || length <= 0)
        return 0;
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(length), s->size() - s->offset);
    std::memcpy(buffer, s->data() + s->offset, n);
    s->offset += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t streamWrite(thandle_t handle, void* buffer, tmsize_t length)
{
    auto* s = static_cast<MemoryStream*>(handle);
    if (!s->output || length < 0)
        return -1;
    const std::size_t end = s->offset + static_cast<std::size_t>(length);
    if (end > s->output->size())
        s->output->resize(end);
    std::memcpy(s->output->data() + s->offset, buffer, static_cast<std::size_t>(length));
    s->offset = end;
    return length;
}

toff_t streamSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* s = static_cast<MemoryStream*>(handle);
    const auto signedOffset = static_cast<std::int64_t>(offset);
    std::int64_t base = whence == SEEK_CUR ? static_cast<std::int64_t>(s->offset) : whence == SEEK_END ? static_cast<std::int64_t>(s->size()) : 0;
    if (base + signedOffset < 0)
        return static_cast<toff_t>(-1);
    s->offset = static_cast<toff_t>(base + signedOffset);
    return s->offset;
}

int streamClose(thandle_t) { return 0; }
toff_t streamSize(thandle_t handle) { return static_cast<MemoryStream*>(handle)->size(); }
int streamMap(thandle_t, void**, toff_t*) { return 0; }
void streamUnmap(thandle_t, void*, toff_t) {}

std::string formatted(const char* format, va_list args)
{
    char text[256];
    std::vsnprintf(text, sizeof(text), format, args);
    return text;
}

void keepFirstError(void* user, const char* module, const std::string& text)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (s->error.empty())
        s->error = (module ? std::string(module) + ": " : std::string()) + text;
}

int recordError(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    keepFirstError(user, module, formatted(format, args));
    return 1;
}

// Most warnings are harmless (unknown tags, sloppy ASCII), but libtiff only warns
// when a tag's data lies past the end of a truncated file, and drops the tag;
// losing the colour profile that way must not pass for a clean read.
int recordTruncationWarning(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    const std::string text = formatted(format, args);
    if (text.starts_with("IO error"))
        keepFirstError(user, module, text);
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle openStream(MemoryStream& stream, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, recordError, &stream);
    TIFFOpenOptionsSetWarningHandlerExtR(options, recordTruncationWarning, &stream);
    // libtiff's own strip and tile buffers stay within what a decodable image needs.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxDecodedSampleBytes));
    TIFF* tif = TIFFClientOpenExt("memory", mode, &stream, streamRead, streamWrite, streamSeek, streamClose, streamSize,
                                  streamMap, streamUnmap, options);
    TIFFOpenOptionsFree(options);
    return TiffHandle(tif);
}

struct Layout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bitsPerSample = 1, samplesPerPixel = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, sampleFormat = SAMPLEFORMAT_UINT;
    std::uint16_t alphaKind = EXTRASAMPLE_UNSPECIFIED;
    bool hasAlpha = false;

    int colorChannels() const { return photometric == PHOTOMETRIC_RGB ? 3 : 1; }
    bool direct() const
    {
        const bool depthOK = bitsPerSample == 8 || bitsPerSample == 16;
        const bool colorOK = (photometric == PHOTOMETRIC_RGB && samplesPerPixel >= 3) ||
                             ((photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) && samplesPerPixel >= 1);
        return depthOK && colorOK && planar == PLANARCONFIG_CONTIG && sampleFormat == SAMPLEFORMAT_UINT;
    }
};

Layout readLayout(TIFF* tif)
{
    Layout l;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.sampleFormat);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    std::uint16_t extraCount = 0;
    std::uint16_t* extraTypes = nullptr;
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0 && extraTypes) {
        l.alphaKind = extraTypes[0];
        l.hasAlpha = l.alphaKind == EXTRASAMPLE_ASSOCALPHA || l.alphaKind == EXTRASAMPLE_UNASSALPHA;
    }
    return l;
}

// Whether a JPEG stream's frame is coded arithmetically (SOF9 to SOF15 but the
// DAC marker); a stream without a frame header is one libjpeg refuses anyway.
bool codesArithmetically(std::span<const std::uint8_t> jpeg)
{
    for (std::size_t i = 2; i + 4 <= jpeg.size() && jpeg[i] == 0xFF;) {
        const std::uint8_t marker = jpeg[i + 1];
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker >= 0xC9;
        i += 2 + (std::size_t {jpeg[i + 2]} << 8 | jpeg[i + 3]);
    }
    return false;
}

// The most bytes of samples that one stored byte codes, for the compressions
// whose ratio has a ceiling: PackBits 64 (a run of 128 in two bytes), deflate
// 1032 (a 258-byte copy in two bits), LZW 4551 (codes of nine bits at least,
// none longer than the 5119 entries of libtiff's table), Zstandard 32768 (a
// block of 128 KiB at most in four bytes at least). Huffman-coded JPEG spends a
// bit at least on each 8 × 8 block of each component, and a component sampled
// a quarter as finely each way still has a block per 32 × 32 pixels. The rest
// (arithmetic-coded JPEG, LZMA, the fax codings: a blank fax row costs a bit)
// have no such ceiling and keep the pixel limits alone.
std::optional<std::uint64_t> mostSampleBytesPerStoredByte(TIFF* tif, const Layout& l, std::span<const std::uint8_t> file)
{
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        return 64;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return 1032;
    case COMPRESSION_LZW:
        return 4551;
    case COMPRESSION_ZSTD:
        return 32768;
    case COMPRESSION_JPEG: {
        const std::uint64_t offset = TIFFGetStrileOffset(tif, 0);
        if (offset < file.size() && codesArithmetically(file.subspan(offset, std::min<std::uint64_t>(TIFFGetStrileByteCount(tif, 0), file.size() - offset))))
            return std::nullopt;
        return std::uint64_t {1024} * l.bitsPerSample; // 8192 pixels per byte, at bitsPerSample / 8 bytes each
    }
    default:
        return std::nullopt;
    }
}

// Every pixel has one sample at least, so the strips must hold that many bytes
// of samples within the file, at the compression's greatest ratio, and tiles as
// much for each whole tile. A header that declares more is damaged: refusing it
// before the image or a tile is reserved keeps a few bytes from costing the
// gigabytes of a 300 MP image, or of a 16384 × 16384 tile on a small one.
bool declaresMoreThanItHolds(TIFF* tif, const Layout& l, std::span<const std::uint8_t> file, std::uint64_t& stored)
{
    stored = 0;
    const auto ratio = mostSampleBytesPerStoredByte(tif, l, file);
    if (!ratio)
        return false;
    const auto rowBytes = [&l](std::uint64_t width) { return (width * l.bitsPerSample + 7) / 8; };
    std::uint64_t needed = rowBytes(l.width) * l.height;
    if (TIFFIsTiled(tif)) {
        std::uint32_t tileW = 0, tileH = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileW);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileH);
        if (tileW == 0 || tileH == 0 || exceedsImageLimits(tileW, tileH))
            return false; // refused as the tiles are read
        const std::uint64_t across = (l.width + std::uint64_t {tileW} - 1) / tileW, down = (l.height + std::uint64_t {tileH} - 1) / tileH;
        needed = across * down * rowBytes(tileW) * tileH;
    }
    // Until the data suffices or libtiff has no more strips or tiles on record.
    for (std::uint32_t strile = 0; stored * *ratio < needed; ++strile) {
        int missing = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tif, strile, &missing);
        const std::uint64_t count = TIFFGetStrileByteCountWithErr(tif, strile, &missing);
        if (missing)
            break;
        if (offset < file.size())
            stored += std::min<std::uint64_t>(count, file.size() - offset);
    }
    return stored * *ratio < needed;
}

// The whole image as contiguous scanlines, from strips or tiles.
bool readContiguous(TIFF* tif, const Layout& l, std::vector<std::uint8_t>& image, std::size_t& rowBytes)
{
    rowBytes = static_cast<std::size_t>(l.width) * l.samplesPerPixel * (l.bitsPerSample / 8);
    image.assign(rowBytes * l.height, 0);
    if (!TIFFIsTiled(tif)) {
        std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max<tmsize_t>(TIFFScanlineSize(tif), static_cast<tmsize_t>(rowBytes))));
        for (std::uint32_t y = 0; y < l.height; ++y) {
            if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
                return false;
            std::memcpy(image.data() + y * rowBytes, line.data(), rowBytes);
        }
        return true;
    }
    std::uint32_t tileW = 0, tileH = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileW);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileH);
    if (tileW == 0 || tileH == 0)
        return false;
    // Tiles are sized by their own tags, apart from the image: bound them as firmly.
    if (exceedsImageLimits(tileW, tileH) || exceedsSampleLimits(tileW, tileH, std::int64_t {l.samplesPerPixel} * l.bitsPerSample))
        return false;
    const std::size_t pixelBytes = static_cast<std::size_t>(l.samplesPerPixel) * (l.bitsPerSample / 8);
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(TIFFTileSize(tif)));
    for (std::uint32_t ty = 0; ty < l.height; ty += tileH)
        for (std::uint32_t tx = 0; tx < l.width; tx += tileW) {
            if (TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0)
                return false;
            const std::uint32_t rows = std::min(tileH, l.height - ty), cols = std::min(tileW, l.width - tx);
            for (std::uint32_t r = 0; r < rows; ++r)
                std::memcpy(image.data() + (ty + r) * rowBytes + tx * pixelBytes, tile.data() + r * tileW * pixelBytes, cols * pixelBytes);
        }
    return true;
}

void toRGBA(const Layout& l, const std::vector<std::uint8_t>& image, std::size_t rowBytes, RawImage& raw)
{
    const std::uint32_t maxValue = raw.maxValue();
    const int colors = l.colorChannels();
    const bool invert = l.photometric == PHOTOMETRIC_MINISWHITE;
    for (std::uint32_t y = 0; y < l.height; ++y) {
        const std::uint8_t* line = image.data() + y * rowBytes;
        std::uint16_t* dst = raw.row(static_cast<int>(y));
        for (std::uint32_t x = 0; x < l.width; ++x) {
            auto sample = [&](int c) -> std::uint32_t {
                const std::size_t i = static_cast<std::size_t>(x) * l.samplesPerPixel + static_cast<std::size_t>(c);
                if (l.bitsPerSample == 16) {
                    std::uint16_t v;
                    std::memcpy(&v, line + i * 2, 2);
                    return v;
                }
                return line[i];
            };
            std::uint32_t a = l.hasAlpha && l.samplesPerPixel > colors ? sample(colors) : maxValue;
            for (int c = 0; c < 3; ++c) {
                std::uint32_t v = sample(colors == 3 ? c : 0);
                if (invert)
                    v = maxValue - v;
                if (l.alphaKind == EXTRASAMPLE_ASSOCALPHA && l.hasAlpha)
                    v = a == 0 ? 0 : std::min(maxValue, (v * maxValue + a / 2) / a);
                dst[x * 4 + static_cast<std::uint32_t>(c)] = static_cast<std::uint16_t>(v);
            }
            dst[x * 4 + 3] = static_cast<std::uint16_t>(a);
        }
    }
}

bool readViaRGBA(TIFF* tif, const Layout& l, RawImage& raw)
{
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message))
        return false;
    // Orientation is applied later, uniformly; stop libtiff from flipping the raster itself.
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(l.width) * l.height);
    if (!TIFFReadRGBAImageOriented(tif, l.width, l.height, raster.data(), ORIENTATION_TOPLEFT, 0))
        return false;
    raw.bitDepth = 8;
    raw.allocate(static_cast<int>(l.width), static_cast<int>(l.height));
    for (std::size_t i = 0; i < raster.size(); ++i) {
        const std::uint32_t p = raster[i];
        raw.samples[i * 4] = static_cast<std::uint16_t>(TIFFGetR(p));
        raw.samples[i * 4 + 1] = static_cast<std::uint16_t>(TIFFGetG(p));
        raw.samples[i * 4 + 2] = static_cast<std::uint16_t>(TIFFGetB(p));
        raw.samples[i * 4 + 3] = static_cast<std::uint16_t>(TIFFGetA(p));
    }
    return true;
}

bool readPixels(TIFF* tif, const Layout& l, RawImage& raw)
{
    if (!l.direct())
        return readViaRGBA(tif, l, raw);
    std::vector<std::uint8_t> image;
    std::size_t rowBytes = 0;
    if (!readContiguous(tif, l, image, rowBytes))
        return false;
    raw.bitDepth = l.bitsPerSample;
    raw.allocate(static_cast<int>(l.width), static_cast<int>(l.height));
    toRGBA(l, image, rowBytes, raw);
    return true;
}

void readProfile(TIFF* tif, RawImage& raw)
{
    std::uint32_t iccLength = 0;
    void* icc = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &iccLength, &icc) && icc && iccLength > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(icc);
        raw.iccProfile = std::vector<std::uint8_t>(bytes, bytes + iccLength);
    }
}

} // namespace

std::expected<RawImage, ImageIOErrorInfo> decodeTIFF(std::span<const std::uint8_t> bytes, const std::filesystem::path& name)
{
    MemoryStream stream;
    stream.input = bytes;
    const TiffHandle tif = openStream(stream, "rm");
    if (!tif)
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name, stream.error));
    const Layout layout = readLayout(tif.get());
    if (layout.width == 0 || layout.height == 0)
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name, "no image size"));
    if (exceedsImageLimits(layout.width, layout.height))
        return std::unexpected(makeImageIOError(ImageIOError::tooLarge, name, std::to_string(layout.width) + " × " + std::to_string(layout.height)));
    // A header may claim thousands of samples per pixel on a modest image; every
    // factor of the decoded size counts before a buffer is made for it.
    if (exceedsSampleLimits(layout.width, layout.height, std::int64_t {layout.samplesPerPixel} * layout.bitsPerSample))
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name,
                                                std::to_string(layout.samplesPerPixel) + " samples of " +
                                                    std::to_string(layout.bitsPerSample) + " bits per pixel"));
    if (std::uint64_t stored = 0; declaresMoreThanItHolds(tif.get(), layout, bytes, stored))
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name,
                                                "it declares " + std::to_string(layout.width) + " × " + std::to_string(layout.height) +
                                                    " pixels, more than its " + std::to_string(stored) + " bytes of image data can hold"));
    RawImage raw;
    raw.hasAlpha = layout.hasAlpha;
    readProfile(tif.get(), raw);
    if (!layout.direct() && !TIFFRGBAImageOK(tif.get(), std::array<char, 1024>{}.data()))
        return std::unexpected(makeImageIOError(ImageIOError::unsupportedFormat, name, "TIFF sample layout"));
    // libtiff reports some damage (a tag whose data lies past the end, say) as an
    // error yet carries on without it; a photo missing its profile is not a success.
    if (!readPixels(tif.get(), layout, raw) || !stream.error.empty())
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name, stream.error));
    if (!layout.direct())
        raw.hasAlpha = layout.hasAlpha || layout.samplesPerPixel == 2 || layout.samplesPerPixel > 3;
    return raw;
}

namespace {

bool writeDirectory(TIFF* tif, const EncodedSamples& s, std::span<const std::uint8_t> icc)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(s.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(s.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(s.channels));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(s.bitDepth));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (s.channels == 4) {
        const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (!icc.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(icc.size()), icc.data());
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    const std::size_t rowBytes = s.rowLength() * static_cast<std::size_t>(s.bitDepth / 8);
    std::vector<std::uint8_t> line(rowBytes);
    for (int y = 0; y < s.height; ++y) {
        const void* src = s.bitDepth == 16 ? static_cast<const void*>(s.row16(y)) : static_cast<const void*>(s.row8(y));
        std::memcpy(line.data(), src, rowBytes);
        if (TIFFWriteScanline(tif, line.data(), static_cast<std::uint32_t>(y), 0) < 0)
            return false;
    }
    return TIFFWriteDirectory(tif) != 0;
}

} // namespace

std::expected<std::vector<std::uint8_t>, std::string> encodeTIFFSamples(const EncodedSamples& samples,
                                                                         std::span<const std::uint8_t> iccProfile)
{
    std::vector<std::uint8_t> bytes;
    MemoryStream stream;
    stream.output = &bytes;
    TiffHandle tif = openStream(stream, "w");
    if (!tif)
        return std::unexpected(stream.error.empty() ? std::string("libtiff could not start the file") : stream.error);
    const bool ok = writeDirectory(tif.get(), samples, iccProfile);
    tif.reset();
    if (!ok || !stream.error.empty())
        return std::unexpected(stream.error.empty() ? std::string("libtiff could not write the image") : stream.error);
    return bytes;
}

} // namespace tw
