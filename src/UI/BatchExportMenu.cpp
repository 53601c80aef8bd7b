/*
 * Builds the menu's two titles from localised text, choosing the photo or clip wording by the item
 * noun.
 */
#include "UI/BatchExportMenu.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

namespace tw {

std::string BatchExportMenu::exportAllTitle() const {
    const std::string format =
        isPhotos() ? localized("batch.strip.export_all_photos") : localized("batch.strip.export_all_clips");
    // Plain digits without grouping: 1200 is passed on as "1200".
    const std::string number = std::to_string(count);
    return formatLocalized(format, {number});
}

std::string BatchExportMenu::exportThisTitle() const {
    return isPhotos() ? localized("batch.strip.export_this_photo") : localized("batch.strip.export_this_clip");
}

} // namespace tw
