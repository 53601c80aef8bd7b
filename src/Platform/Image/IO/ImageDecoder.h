#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>

#include "Platform/Image/IO/DecodedImage.h"
#include "Platform/Image/IO/ImageDecodeOptions.h"
#include "Platform/Image/IO/ImageIOError.h"

namespace tw {

// Decodes a JPEG, PNG, TIFF or HEIC file into extended linear sRGB.
// An embedded ICC profile is honoured (unbounded, so wide-gamut colours leave 0...1);
// untagged images are sRGB. Images over 30000 px per side or 300 megapixels are
// refused with `tooLarge` before any pixel memory is allocated.
std::expected<DecodedImage, ImageIOErrorInfo> decodeImage(const std::filesystem::path& path,
                                                          const ImageDecodeOptions& options = {});

// The same from bytes in memory (a stored preview, say); `nameForErrors` only labels messages.
std::expected<DecodedImage, ImageIOErrorInfo> decodeImage(std::span<const std::uint8_t> bytes,
                                                          const ImageDecodeOptions& options = {},
                                                          const std::filesystem::path& nameForErrors = {});

// A picture decoded but not yet turned into floats, for a caller that resamples
// it as it goes and so never needs it whole in float: each row comes in extended
// linear sRGB, the floats decodeImage gives for that row before any scaling or
// orientation. A large JPEG is reduced in its DCT as `reducedDecodeFloor` allows.
class DecodedRows {
public:
    DecodedRows(DecodedRows&&) noexcept;
    DecodedRows& operator=(DecodedRows&&) noexcept;
    ~DecodedRows();

    int width() const;
    int height() const;
    int orientation() const; // as in DecodedImage, not applied to the rows
    bool hasAlpha() const;
    // Whether every row's alpha comes out exactly 1.
    bool isOpaque() const;
    // Writes row `y`'s width() RGBA pixels to `out`; safe on several threads at once.
    void convertRow(int y, float* out) const;
    // What decodeImage gives with these options, taking the samples.
    DecodedImage decoded(const ImageDecodeOptions& options) &&;

private:
    friend std::expected<DecodedRows, ImageIOErrorInfo> decodeImageRows(std::span<const std::uint8_t>,
                                                                       const ImageDecodeOptions&,
                                                                       const std::filesystem::path&);
    struct Parts;
    explicit DecodedRows(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

std::expected<DecodedRows, ImageIOErrorInfo> decodeImageRows(std::span<const std::uint8_t> bytes,
                                                            const ImageDecodeOptions& options = {},
                                                            const std::filesystem::path& nameForErrors = {});
std::expected<DecodedRows, ImageIOErrorInfo> decodeImageRows(const std::filesystem::path& path,
                                                            const ImageDecodeOptions& options = {});

} // namespace tw
