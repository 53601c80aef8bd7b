/*
 * Lists the asset image names the app uses and resolves a name to a file through the shared asset
 * catalogue. The two are independent: a path lookup does not consult the list.
 */
#include "UI/Core/AssetImage.h"

#include "Platform/Foundation/AssetCatalog.h"

namespace tw {

namespace {

// The size is written out, so a surplus name fails to compile, but a missing one would leave an
// empty name at the end.
constexpr std::array<std::string_view, 53> kImages{
    "Blacks", "BookmarkAdd", "CheckCircle", "Chevron left", "Close", "Dialog", "DotsThree", "Face Scan Square",
    "FilmStrip", "Filter", "Filters", "Folder", "Forward", "GalleryButton", "InstagramGlyph", "Leaf", "Like",
    "Minimize", "Mirror Left", "Notebook Minimalistic", "Pause", "Play", "Plus, Minus", "Profile", "ProfileHeader",
    "Project", "Setting", "Sharpen", "Shield Check", "Star Shine", "Stars", "Stars Minimalistic 1", "Successed",
    "Temperature", "Vector", "Vignette", "Waterdrop", "Whites", "check_off", "check_on", "chromatic", "crossCircle",
    "ic_block", "ic_bloom", "ic_chevron", "ic_grain", "ic_halation", "ic_new_close", "ic_rect", "ic_source",
    "overlay_scratch", "spinBlur", "star",
};

} // namespace

const std::array<std::string_view, 53>& assetImageNames() { return kImages; }

std::optional<std::filesystem::path> assetImagePath(std::string_view name) {
    return AssetCatalog::shared().imagePath(name);
}

} // namespace tw
