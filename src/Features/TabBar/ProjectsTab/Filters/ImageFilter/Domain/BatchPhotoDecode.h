#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"
#include "UI/Core/BitmapImage.h"

#include <filesystem>
#include <optional>

namespace tw {

// A batch member's photo read for the editor: the decoded picture (upright)
// and what the panel needs of it.
struct DecodedBatchPhoto {
    BitmapImage image;
    PreparedPhoto photo;
};

// Reads the file's editing copy (readEditingCopy: at most 1980 pixels on its
// longer side) and the thumbnail that fits 200 x 200 made from it. None when
// the file is missing or is not a picture.
std::optional<DecodedBatchPhoto> decodeBatchPhoto(const std::filesystem::path& url);

} // namespace tw
