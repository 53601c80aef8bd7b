#include "Platform/Image/IO/PngCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

#include "Platform/Image/IO/ImageLimits.h"

namespace tw {

namespace {

// libpng reports errors through png_error, which longjmps to png_jmpbuf. As with
// libjpeg, every C++ object the jump could skip lives in the job, outside the
// function that calls setjmp.
struct ErrorText {
    char text[256] {};
};

void onError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::strncpy(error->text, message, sizeof(error->text) - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->bytes.size() - reader->offset < length)
        png_error(png, "the file ends early");
    std::memcpy(out, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
}

// The largest ancillary chunk libpng may hold once inflated: comfortably above
// the largest colour profiles that photos carry.
constexpr png_alloc_size_t kMaximumChunkBytes = 16u << 20;

// libpng reserves an ancillary chunk's whole declared length before it reads a
// byte of it, and only warns when that length is absurd, so a few bytes that
// declare a 1.9 GB eXIf chunk cost 1.9 GB. The decoder reads none of the metadata
// chunks (EXIF comes from the file through Exiv2), so they are passed over
// unread, and what libpng still keeps (the colour profile) is capped.
void limitChunkMemory(png_structp png)
{
    png_set_chunk_malloc_max(png, kMaximumChunkBytes);
    static constexpr png_byte unread[] = "eXIf\0tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unread, static_cast<int>((sizeof unread - 1) / 5));
}

// Deflate writes at most 1032 bytes for each byte it reads (a 258-byte copy
// coded in two bits), so a file holds rows of at most that many times its own
// size. A header that declares more is damaged: refusing it before the rows are
// reserved keeps a few bytes from costing the gigabytes of a 300 MP image.
constexpr std::uint64_t kMaximumInflation = 1032;

bool declaresMoreThanItHolds(std::uint64_t storedRowBytes, png_uint_32 height, std::size_t fileBytes)
{
    return storedRowBytes * height > kMaximumInflation * fileBytes;
}

enum class PngJobFailure { none, corrupt, tooLarge };

struct PngDecodeJob {
    MemoryReader reader;
    ErrorText error;
    RawImage* raw = nullptr;
    std::vector<std::uint8_t>* buffer = nullptr;
    std::vector<png_bytep>* rows = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    PngJobFailure failure = PngJobFailure::none;
};

void configureExpansion(png_structp png, png_infop info)
{
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png); // palette → RGB, grey < 8 bit → 8 bit, tRNS → alpha
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

void readIccProfile(png_structp png, png_infop info, RawImage& raw)
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) && profile && length > 0)
        raw.iccProfile = std::vector<std::uint8_t>(profile, profile + length);
}

void copySamples(const PngDecodeJob& job, int bitDepth)
{
    RawImage& raw = *job.raw;
    const std::size_t count = static_cast<std::size_t>(job.width) * 4;
    for (int y = 0; y < raw.height; ++y) {
        const std::uint8_t* src = (*job.rows)[static_cast<std::size_t>(y)];
        std::uint16_t* dst = raw.row(y);
        for (std::size_t i = 0; i < count; ++i)
            dst[i] = bitDepth == 16 ? static_cast<std::uint16_t>(src[2 * i] << 8 | src[2 * i + 1]) : src[i];
    }
}

void runDecode(PngDecodeJob& job, png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png))) {
        job.failure = PngJobFailure::corrupt;
        return;
    }
    png_set_read_fn(png, &job.reader, readFromMemory);
    // Our own limit below decides, with a clear tooLarge, rather than libpng's.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    limitChunkMemory(png);
    png_read_info(png, info);
    job.width = png_get_image_width(png, info);
    job.height = png_get_image_height(png, info);
    if (exceedsImageLimits(job.width, job.height)) {
        job.failure = PngJobFailure::tooLarge;
        return;
    }
    // The rows as the file stores them, before any expansion.
    if (declaresMoreThanItHolds(png_get_rowbytes(png, info), job.height, job.reader.bytes.size())) {
        std::snprintf(job.error.text, sizeof job.error.text, "it declares %u × %u pixels, more than its %zu bytes can hold",
                      static_cast<unsigned>(job.width), static_cast<unsigned>(job.height), job.reader.bytes.size());
        job.failure = PngJobFailure::corrupt;
        return;
    }
    const int colorType = png_get_color_type(png, info);
    job.raw->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    readIccProfile(png, info, *job.raw);
    configureExpansion(png, info);
    const int bitDepth = png_get_bit_depth(png, info) == 16 ? 16 : 8;
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    job.buffer->resize(rowBytes * job.height);
    job.rows->resize(job.height);
    for (png_uint_32 y = 0; y < job.height; ++y)
        (*job.rows)[y] = job.buffer->data() + y * rowBytes;
    png_read_image(png, job.rows->data());
    png_read_end(png, nullptr);
    job.raw->bitDepth = bitDepth;
    job.raw->allocate(static_cast<int>(job.width), static_cast<int>(job.height));
    copySamples(job, bitDepth);
}

struct MemoryWriter {
    std::vector<std::uint8_t>* bytes = nullptr;
};

void writeToMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* writer = static_cast<MemoryWriter*>(png_get_io_ptr(png));
    writer->bytes->insert(writer->bytes->end(), data, data + length);
}

struct PngEncodeJob {
    const EncodedSamples* samples = nullptr;
    std::span<const std::uint8_t> icc;
    MemoryWriter writer;
    ErrorText error;
    std::vector<std::uint8_t>* rowBuffer = nullptr;
    bool failed = false;
};

void writeRows(png_structp png, PngEncodeJob& job)
{
    const EncodedSamples& s = *job.samples;
    job.rowBuffer->resize(s.rowLength() * 2);
    for (int y = 0; y < s.height; ++y) {
        if (s.bitDepth == 8) {
            png_write_row(png, s.row8(y));
            continue;
        }
        const std::uint16_t* src = s.row16(y);
        for (std::size_t i = 0; i < s.rowLength(); ++i) {
            (*job.rowBuffer)[2 * i] = static_cast<std::uint8_t>(src[i] >> 8);
            (*job.rowBuffer)[2 * i + 1] = static_cast<std::uint8_t>(src[i] & 0xFF);
        }
        png_write_row(png, job.rowBuffer->data());
    }
}

void runEncode(PngEncodeJob& job, png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png))) {
        job.failed = true;
        return;
    }
    const EncodedSamples& s = *job.samples;
    png_set_write_fn(png, &job.writer, writeToMemory, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), s.bitDepth,
                 s.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!job.icc.empty())
        png_set_iCCP(png, info, "sRGB", PNG_COMPRESSION_TYPE_BASE, job.icc.data(), static_cast<png_uint_32>(job.icc.size()));
    png_write_info(png, info);
    writeRows(png, job);
    png_write_end(png, info);
}

} // namespace

std::expected<RawImage, ImageIOErrorInfo> decodePNG(std::span<const std::uint8_t> bytes, const std::filesystem::path& name)
{
    RawImage raw;
    std::vector<std::uint8_t> buffer;
    std::vector<png_bytep> rows;
    PngDecodeJob job;
    job.reader.bytes = bytes;
    job.raw = &raw;
    job.buffer = &buffer;
    job.rows = &rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job.error, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::unexpected(makeImageIOError(ImageIOError::unreadable, name, "out of memory"));
    }
    runDecode(job, png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    if (job.failure == PngJobFailure::tooLarge)
        return std::unexpected(makeImageIOError(ImageIOError::tooLarge, name, std::to_string(job.width) + " × " + std::to_string(job.height)));
    if (job.failure == PngJobFailure::corrupt)
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name, job.error.text));
    return raw;
}

std::expected<std::vector<std::uint8_t>, std::string> encodePNGSamples(const EncodedSamples& samples,
                                                                        std::span<const std::uint8_t> iccProfile)
{
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> rowBuffer;
    PngEncodeJob job;
    job.samples = &samples;
    job.icc = iccProfile;
    job.writer.bytes = &bytes;
    job.rowBuffer = &rowBuffer;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job.error, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::unexpected(std::string("out of memory"));
    }
    runEncode(job, png, info);
    png_destroy_write_struct(&png, &info);
    if (job.failed)
        return std::unexpected(std::string(job.error.text));
    return bytes;
}

} // namespace tw
