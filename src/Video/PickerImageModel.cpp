/*
 * Turns picked bytes into a decoded picture kept with those bytes, and finds the extension they
 * can be stored under. The extension comes from the leading bytes alone, so having one does not
 * prove that the picture decodes.
 */
#include "Video/PickerImageModel.h"

#include "Platform/Foundation/Localizer.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageFileType.h"
#include "Persistence/Projects/AcceptedMediaExtensions.h"

#include <algorithm>
#include <cctype>

namespace tw {

std::string TransferError::description() const { return localized("error.import.image_transfer_failed", "Localizable"); }

std::expected<PickerImageModel, TransferError> PickerImageModel::fromData(Bytes data) {
    auto image = decodeImage(std::span<const std::uint8_t>(data), {}, "picked image");
    if (!image) return std::unexpected(TransferError{TransferError::Code::importFailed, image.error().message});
    return PickerImageModel{std::move(*image), std::move(data)};
}

std::optional<std::string> imageFileExtension(std::span<const std::uint8_t> data) {
    // The clamp keeps first() in range for short or empty data: 5 bytes give a span of 5, not 16.
    const ImageFileType type = sniffImageFileType(data.first(std::min<std::size_t>(data.size(), 16)));
    if (type == ImageFileType::unknown) return std::nullopt;
    auto extension = uniformType(type).preferredFilenameExtension();
    if (!extension) return std::nullopt;
    // Lower-cased before the lookup, so "JPG" is looked up as "jpg".
    std::ranges::transform(*extension, extension->begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!acceptedMediaExtensions().contains(*extension)) return std::nullopt;
    return extension;
}

} // namespace tw
