#pragma once

#include "UI/Core/BitmapImage.h"

#include <filesystem>
#include <optional>

namespace tw {

// The photo in `file` read again for more detail than the editor holds: upright,
// its longer side at most `side` pixels (the whole photo when it is smaller).
// None when the file holds no more than `heldSide` pixels on its longer side, so
// a small photo is never read twice, or when it does not decode. Blocks; called
// off the main thread.
std::optional<BitmapImage> readPhotoDetail(const std::filesystem::path& file, int side, int heldSide);

} // namespace tw
