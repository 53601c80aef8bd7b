/*
 * Decodes and measures HEIF images with libheif. Decoding goes from bytes to context to primary
 * image handle to decoded image, with size checks on the way, then reads the colour description
 * and copies the interleaved samples into a four-channel RawImage. Measuring stops at the handle
 * and decodes no pixels. libheif's objects sit in owning pointers, declared in an order that
 * releases image and handle before their context, and its errors are turned into ImageIOErrorInfo
 * where they occur.
 */
#include "Platform/Image/IO/HeifCodec.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include <libheif/heif.h>

#include "Platform/Image/IO/ImageLimits.h"

namespace tw {

namespace {

struct ContextDeleter {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;

void prepareLibheif()
{
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

ImageIOError errorKind(const heif_error& error)
{
    switch (error.code) {
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature: return ImageIOError::unsupportedFormat;
    // A failed allocation is taken as a sign of the picture's size, so the caller sees tooLarge,
    // not corruptData.
    case heif_error_Memory_allocation_error: return ImageIOError::tooLarge;
    default: return ImageIOError::corruptData;
    }
}

ImageIOErrorInfo heifError(const heif_error& error, const std::filesystem::path& name)
{
    // The message may be null, and building a string from null is undefined.
    return makeImageIOError(errorKind(error), name, error.message ? error.message : "");
}

std::expected<Handle, ImageIOErrorInfo> primaryHandle(heif_context* context, const std::filesystem::path& name)
{
    heif_image_handle* handle = nullptr;
    const heif_error error = heif_context_get_primary_image_handle(context, &handle);
    if (error.code != heif_error_Ok)
        return std::unexpected(heifError(error, name));
    return Handle(handle);
}

// Takes ownership of `nclx` and frees it after copying out the two codes, so the caller must not
// use the pointer again.
std::optional<CicpColor> nclxOf(heif_color_profile_nclx* nclx)
{
    if (!nclx)
        return std::nullopt;
    CicpColor color {static_cast<int>(nclx->color_primaries), static_cast<int>(nclx->transfer_characteristics)};
    heif_nclx_color_profile_free(nclx);
    return color;
}

void readColor(const heif_image_handle* handle, const heif_image* image, RawImage& raw)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    // Both ICC kinds are read the same way. An empty or unreadable profile leaves raw.iccProfile
    // as it was, and the nclx lookup below runs either way.
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        std::vector<std::uint8_t> icc(heif_image_handle_get_raw_color_profile_size(handle));
        if (!icc.empty() && heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
            raw.iccProfile = std::move(icc);
    }
    // The container's nclx comes first; the one attached to the decoded image is asked for only if
    // the handle gives none.
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok)
        raw.cicp = nclxOf(nclx);
    else if (heif_image_get_nclx_color_profile(image, &nclx).code == heif_error_Ok)
        raw.cicp = nclxOf(nclx);
}

// Widens the interleaved RGBA plane to 16-bit storage: 8-bit samples keep their values 0...255,
// deeper ones are stretched to 0...65535. Returns false if there is no such plane.
bool copyPlane(const heif_image* image, bool highBitDepth, RawImage& raw)
{
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0)
        return false;
    raw.bitDepth = highBitDepth ? 16 : 8;
    raw.allocate(width, height);
    const int bits = heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved);
    const std::uint32_t sourceMax = highBitDepth ? (1u << bits) - 1 : 255;
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes and may exceed the row's pixels because of padding, so rows are
        // found by stride, not by width.
        const std::uint8_t* src = plane + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint16_t* dst = raw.row(y);
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * 4; ++i) {
            if (!highBitDepth) {
                dst[i] = src[i];
                continue;
            }
            // Two bytes, the low one first, joined by hand so that the result doesn't depend on
            // the machine's byte order.
            const std::uint32_t v = static_cast<std::uint32_t>(src[2 * i]) | static_cast<std::uint32_t>(src[2 * i + 1]) << 8;
            // Rounds to nearest by adding half the divisor: a 10-bit 512 gives (512 * 65535 + 511)
            // / 1023 = 32800. The clamp keeps stray high bits from passing 65535. Even at 16 bits
            // the sum, at most 65535 * 65535 + 32767, fits in 32 unsigned bits.
            dst[i] = static_cast<std::uint16_t>((std::min(v, sourceMax) * 65535u + sourceMax / 2) / sourceMax);
        }
    }
    return true;
}

} // namespace

std::expected<RawImage, ImageIOErrorInfo> decodeHEIF(std::span<const std::uint8_t> bytes, const std::filesystem::path& name)
{
    prepareLibheif();
    const Context context(heif_context_alloc());
    // The context reads `bytes` in place, so they must stay valid until it is freed at the end of
    // this function.
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
    if (error.code != heif_error_Ok)
        return std::unexpected(heifError(error, name));
    auto handle = primaryHandle(context.get(), name);
    if (!handle)
        return std::unexpected(handle.error());
    const int width = heif_image_handle_get_width(handle->get());
    const int height = heif_image_handle_get_height(handle->get());
    if (width <= 0 || height <= 0)
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name, "no image size"));
    if (exceedsImageLimits(width, height))
        return std::unexpected(makeImageIOError(ImageIOError::tooLarge, name, std::to_string(width) + " × " + std::to_string(height)));
    // A grid's canvas is made at the size its own description gives, which a
    // damaged file can set far above the declared size (a file of 567 bytes
    // had a 32 × 16 picture make a canvas of 8192 × 4096). Nothing coded may
    // be larger than the size the file declares before its rotation and crop,
    // but for the rounding up to whole coding blocks (at most 64 pixels a side).
    constexpr int kLargestCodingBlock = 64;
    const int declaredSide = std::max(heif_image_handle_get_ispe_width(handle->get()),
                                      heif_image_handle_get_ispe_height(handle->get()));
    // Must come before heif_decode_image to have an effect. A declared 4032 × 3024 gives 4032 + 64
    // = 4096; without a declared size libheif's own limit stays.
    if (declaredSide > 0)
        heif_context_set_maximum_image_size_limit(context.get(), declaredSide + kLargestCodingBlock);
    const bool highBitDepth = heif_image_handle_get_luma_bits_per_pixel(handle->get()) > 8;
    heif_image* decoded = nullptr;
    error = heif_decode_image(handle->get(), &decoded, heif_colorspace_RGB,
                              highBitDepth ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RGBA, nullptr);
    // Wrapped before the error is looked at, so a picture handed back is released on each return
    // below.
    const Image image(decoded);
    // Tested ahead of the general case, so hitting the limit reads as corruptData whatever
    // errorKind would make of its code.
    if (error.code != heif_error_Ok && error.subcode == heif_suberror_Security_limit_exceeded)
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name,
                                                "the file codes a larger picture than the " + std::to_string(width) +
                                                    " × " + std::to_string(height) + " it declares"));
    if (error.code != heif_error_Ok || !image)
        return std::unexpected(heifError(error, name));
    // The size the container declares is what the probe reports and the limits
    // were checked against; coded pixels of another size belong to a damaged
    // file. Told before the copy: a file of a few hundred bytes can code a
    // picture of many megapixels.
    const int codedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int codedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    // Sizes of zero or less mean there is no interleaved plane; they pass here and copyPlane
    // reports them.
    if (codedWidth > 0 && codedHeight > 0 && (codedWidth != width || codedHeight != height))
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name,
                                                "the file declares " + std::to_string(width) + " × " + std::to_string(height) +
                                                    " but codes " + std::to_string(codedWidth) + " × " + std::to_string(codedHeight)));
    RawImage raw;
    raw.hasAlpha = heif_image_handle_has_alpha_channel(handle->get()) != 0;
    readColor(handle->get(), image.get(), raw);
    if (!copyPlane(image.get(), highBitDepth, raw))
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, name, "no interleaved plane"));
    return raw;
}

// Uses the same two handle getters as decodeHEIF, so both agree on the size; exceedsImageLimits is
// not applied here.
std::expected<ImageSize, ImageIOErrorInfo> probeHEIF(const std::filesystem::path& path)
{
    prepareLibheif();
    const Context context(heif_context_alloc());
    const heif_error error = heif_context_read_from_file(context.get(), path.c_str(), nullptr);
    if (error.code != heif_error_Ok)
        return std::unexpected(heifError(error, path));
    auto handle = primaryHandle(context.get(), path);
    if (!handle)
        return std::unexpected(handle.error());
    const ImageSize size {heif_image_handle_get_width(handle->get()), heif_image_handle_get_height(handle->get())};
    if (size.isEmpty())
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, path, "no image size"));
    return size;
}

} // namespace tw
