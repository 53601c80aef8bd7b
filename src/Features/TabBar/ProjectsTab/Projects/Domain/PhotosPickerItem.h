#pragma once

#include "Platform/Photos/PhotoAsset.h"

namespace tw {

// One item picked in the photo picker. The desktop picker chooses straight from
// the library folders, so the picked item is the library asset itself: its
// identifier finds it again and its media type routes the import.
using PhotosPickerItem = PhotoAsset;

} // namespace tw
