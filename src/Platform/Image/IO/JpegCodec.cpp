#include "Platform/Image/IO/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "Platform/Image/IO/ImageLimits.h"

namespace tw {

namespace {

// libjpeg's default error_exit calls exit(); ours jumps back to the call instead.
// The jumps never cross a frame with C++ objects: every object the decode touches
// lives in the job, owned by the caller of the function that calls setjmp.
struct JpegErrorManager {
    jpeg_error_mgr base {};
    std::jmp_buf jump {};
    char message[JMSG_LENGTH_MAX] {};
    bool truncated = false;
};

void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    ++cinfo->err->num_warnings;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
        err->truncated = true;
        (*cinfo->err->format_message)(cinfo, err->message);
    }
}

void installErrorManager(JpegErrorManager& err)
{
    jpeg_std_error(&err.base);
    err.base.error_exit = errorExit;
    err.base.emit_message = emitMessage;
    err.base.output_message = [](j_common_ptr) {};
}

enum class JobFailure { none, corrupt, tooLarge };

struct DecodeJob {
    std::span<const std::uint8_t> bytes;
    int maxPixelSize = 0;
    int reducedFloor = 0;
    jpeg_decompress_struct cinfo {};
    JpegErrorManager err;
    RawImage* raw = nullptr;
    std::vector<std::uint8_t>* row = nullptr;
    JobFailure failure = JobFailure::none;
};

// Huffman coding spends at least one bit on each 8 × 8 block of a component in
// a scan, so a file of n bytes holds at most 8n blocks of its smallest component.
// A header that declares more is damaged; refusing it before decompression starts
// keeps libjpeg from reserving a progressive image's coefficients, and us its
// samples, on the word of a few bytes. Arithmetic coding has no such floor: those
// (rare) files are held to the pixel limits alone.
bool declaresMoreThanItHolds(const jpeg_decompress_struct& cinfo, std::size_t fileBytes)
{
    if (cinfo.arith_code || cinfo.num_components <= 0)
        return false;
    std::uint64_t fewest = UINT64_MAX;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info& c = cinfo.comp_info[i];
        fewest = std::min(fewest, std::uint64_t {c.width_in_blocks} * c.height_in_blocks);
    }
    return fewest > std::uint64_t {fileBytes} * 8;
}

unsigned int dctScaleDenominator(unsigned int width, unsigned int height, int maxPixelSize)
{
    if (maxPixelSize <= 0)
        return 1;
    const unsigned int longest = std::max(width, height);
    for (unsigned int denom : {8u, 4u, 2u})
        if ((longest + denom - 1) / denom >= static_cast<unsigned int>(maxPixelSize))
            return denom;
    return 1;
}

// The fewest eighths that keep the longer side at least `floor` long, as libjpeg
// rounds a scaled side (up). Every eighth has its own reduced IDCT; the finer
// steps spend a little more on the IDCT than the halvings and save a resampling
// from a picture up to twice as large as needed.
unsigned int eighthsKeeping(unsigned int width, unsigned int height, int floor)
{
    const unsigned int longest = std::max(width, height);
    for (unsigned int eighths = 1; eighths < 8; ++eighths)
        if ((longest * eighths + 7) / 8 >= static_cast<unsigned int>(floor))
            return eighths;
    return 8;
}

void readIccProfile(DecodeJob& job)
{
    JOCTET* data = nullptr;
    unsigned int length = 0;
    if (jpeg_read_icc_profile(&job.cinfo, &data, &length) && data) {
        job.raw->iccProfile = std::vector<std::uint8_t>(data, data + length);
        std::free(data);
    }
}

// Adobe writes CMYK inverted; this is the naive conversion, without the CMYK profile.
void cmykRowToRGBA(const std::uint8_t* cmyk, std::uint16_t* rgba, std::size_t width, bool inverted)
{
    for (std::size_t x = 0; x < width; ++x) {
        int c = cmyk[x * 4], m = cmyk[x * 4 + 1], y = cmyk[x * 4 + 2], k = cmyk[x * 4 + 3];
        if (!inverted) {
            c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k;
        }
        rgba[x * 4] = static_cast<std::uint16_t>(c * k / 255);
        rgba[x * 4 + 1] = static_cast<std::uint16_t>(m * k / 255);
        rgba[x * 4 + 2] = static_cast<std::uint16_t>(y * k / 255);
        rgba[x * 4 + 3] = 255;
    }
}

void readPixels(DecodeJob& job)
{
    jpeg_decompress_struct& cinfo = job.cinfo;
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    const std::size_t width = cinfo.output_width;
    job.raw->allocate(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    job.row->resize(width * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {job.row->data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        std::uint16_t* dst = job.raw->row(y);
        if (cmyk) {
            cmykRowToRGBA(job.row->data(), dst, width, cinfo.saw_Adobe_marker);
            continue;
        }
        for (std::size_t i = 0; i < width * 4; i += 4) {
            dst[i] = (*job.row)[i];
            dst[i + 1] = (*job.row)[i + 1];
            dst[i + 2] = (*job.row)[i + 2];
            dst[i + 3] = 255;
        }
    }
}

void runDecode(DecodeJob& job)
{
    jpeg_decompress_struct& cinfo = job.cinfo;
    cinfo.err = &job.err.base;
    if (setjmp(job.err.jump)) {
        job.failure = JobFailure::corrupt;
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job.bytes.data(), static_cast<unsigned long>(job.bytes.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    if (exceedsImageLimits(cinfo.image_width, cinfo.image_height)) {
        job.failure = JobFailure::tooLarge;
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    if (declaresMoreThanItHolds(cinfo, job.bytes.size())) {
        std::snprintf(job.err.message, sizeof job.err.message, "it declares %u × %u pixels, more than its %zu bytes can hold",
                      static_cast<unsigned>(cinfo.image_width), static_cast<unsigned>(cinfo.image_height), job.bytes.size());
        job.failure = JobFailure::corrupt;
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    readIccProfile(job);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    if (job.maxPixelSize <= 0 && job.reducedFloor > 0) {
        cinfo.scale_num = eighthsKeeping(cinfo.image_width, cinfo.image_height, job.reducedFloor);
        cinfo.scale_denom = 8;
    } else {
        cinfo.scale_num = 1;
        cinfo.scale_denom = dctScaleDenominator(cinfo.image_width, cinfo.image_height, job.maxPixelSize);
    }
    jpeg_start_decompress(&cinfo);
    readPixels(job);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (job.err.truncated)
        job.failure = JobFailure::corrupt;
}

struct EncodeJob {
    const EncodedSamples* samples = nullptr;
    int quality = 90;
    bool subsample = true;
    std::span<const std::uint8_t> icc;
    jpeg_compress_struct cinfo {};
    JpegErrorManager err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool failed = false;
};

void runEncode(EncodeJob& job)
{
    jpeg_compress_struct& cinfo = job.cinfo;
    cinfo.err = &job.err.base;
    if (setjmp(job.err.jump)) {
        job.failed = true;
        jpeg_destroy_compress(&cinfo);
        return;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &job.buffer, &job.size);
    cinfo.image_width = static_cast<JDIMENSION>(job.samples->width);
    cinfo.image_height = static_cast<JDIMENSION>(job.samples->height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job.quality, TRUE);
    cinfo.optimize_coding = TRUE;
    if (!job.subsample) {
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    if (!job.icc.empty())
        jpeg_write_icc_profile(&cinfo, job.icc.data(), static_cast<unsigned int>(job.icc.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(job.samples->row8(static_cast<int>(cinfo.next_scanline)))};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

} // namespace

std::expected<RawImage, ImageIOErrorInfo> decodeJPEG(std::span<const std::uint8_t> bytes, int maxPixelSize,
                                                     const std::filesystem::path& name, int reducedFloor)
{
    RawImage raw;
    std::vector<std::uint8_t> row;
    DecodeJob job;
    job.bytes = bytes;
    job.maxPixelSize = maxPixelSize;
    job.reducedFloor = reducedFloor;
    job.raw = &raw;
    job.row = &row;
    installErrorManager(job.err);
    runDecode(job);
    if (job.failure == JobFailure::tooLarge)
        return std::unexpected(makeImageIOError(ImageIOError::tooLarge, name,
                                                std::to_string(job.cinfo.image_width) + " × " + std::to_string(job.cinfo.image_height)));
    if (job.failure == JobFailure::corrupt)
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name, job.err.message));
    return raw;
}

std::expected<std::vector<std::uint8_t>, std::string> encodeJPEGSamples(const EncodedSamples& samples, int quality,
                                                                         bool subsampleChroma,
                                                                         std::span<const std::uint8_t> iccProfile)
{
    EncodeJob job;
    job.samples = &samples;
    job.quality = std::clamp(quality, 1, 100);
    job.subsample = subsampleChroma;
    job.icc = iccProfile;
    installErrorManager(job.err);
    runEncode(job);
    std::vector<std::uint8_t> bytes;
    if (!job.failed && job.buffer)
        bytes.assign(job.buffer, job.buffer + job.size);
    std::free(job.buffer);
    if (job.failed)
        return std::unexpected(std::string(job.err.message));
    return bytes;
}

} // namespace tw
