/*
 * Gives the user-facing text for a lack of disk space; every other code yields none.
 */
#include "Video/ProExportError.h"

#include "Platform/Foundation/Localizer.h"
#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/ExportOptions/ExportSizeText.h"
#include "Video/ExportOptions/LocalizedArgument.h"

namespace tw {

std::optional<std::string> ProExportError::errorDescription() const {
    if (code != Code::insufficientDiskSpace) return std::nullopt;
    // The amount to free counts from the storage threshold, not from the bare estimate.
    const std::int64_t shortfall = ExportOptionRules::storageThreshold(neededBytes) - freeBytes;
    return withLocalizedArgument(localized("error.pro_export.no_space", "Localizable"), exportSizeText(shortfall));
}

} // namespace tw
