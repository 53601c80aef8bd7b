#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/FilterError.h"
#include "Platform/Foundation/AppPaths.h"
#include "UI/Core/BitmapImage.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>

namespace tw {

// A graded photo made ready to leave the program: redrawn in sRGB with its
// longer side at most 4096 pixels, reduced once more when its best-quality
// JPEG would pass 768000 bytes, turned upright, and written as "Tintwell.jpg"
// (quality 0.95, with the source file's metadata) into a new folder of the
// program's temporary area. Without a file (the folder or the write failed)
// the prepared picture alone is shared.
struct SharedPhoto {
    BitmapImage original; // as the screen handed it over
    BitmapImage prepared;
    std::optional<std::filesystem::path> file;
};

inline constexpr double sharedPhotoMaxDimension = 4096;
inline constexpr std::size_t sharedPhotoByteLimit = 768000;
inline constexpr const char* sharedPhotoFileName = "Tintwell.jpg";

// Failures the user is told about: the photo could not be encoded, or not
// turned upright.
std::expected<SharedPhoto, FilterError> prepareSharedPhoto(const BitmapImage& image,
                                                           const std::optional<std::filesystem::path>& metadataSourceURL,
                                                           const AppPaths& paths = AppPaths::shared());

// The factor that brings a JPEG of `byteCount` bytes within the limit: 1 up
// to the limit, √(limit / byteCount) beyond it.
double sharedPhotoScale(std::size_t byteCount);

// The generic failure of a share step.
FilterError genericShareError();

} // namespace tw
