#pragma once

#include "Persistence/Records/SharedImage.h"
#include "UI/Core/BitmapImage.h"
#include "UI/Core/ImageOrientation.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace tw {

// A photo made ready for editing. The pixels of both stills are upright;
// `orientation` is the one the file gave.
struct PreparedPhoto {
    ImageOrientation orientation = ImageOrientation::up;
    SharedImage original; // longer side at most kMaximumSide when read from a file
    SharedImage resized;  // fitted into kThumbnailSide x kThumbnailSide

    static constexpr double kMaximumSide = 1980;
    static constexpr double kThumbnailSide = 200;
};

// Reads a photo project's media file; none when it does not decode as an image.
std::optional<PreparedPhoto> loadPreparedPhoto(const std::filesystem::path& url);

// A photo read for the editor at the size it draws it, upright, with the
// orientation its file gave (kept for the record only).
struct EditingCopy {
    BitmapImage image;
    ImageOrientation fileOrientation = ImageOrientation::up;
};

// The longer side at most PreparedPhoto::kMaximumSide. A large JPEG is reduced
// in its DCT as far as that size allows and resampled after, so a 100 MP photo
// never stands whole in memory; the export reads the file again at full size.
// None when the file does not decode as an image.
std::optional<EditingCopy> readEditingCopy(const std::filesystem::path& url);
// The same from the file's bytes in memory.
std::optional<EditingCopy> readEditingCopy(std::span<const std::uint8_t> bytes);

} // namespace tw
