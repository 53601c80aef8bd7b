#include "Common/Utils/MediaImport/MediaImportError.h"

#include "Platform/Foundation/Localizer.h"
#include "Video/ExportOptions/LocalizedArgument.h"

namespace tw {

std::string_view MediaImportError::descriptionKey() const {
    switch (code) {
    case Code::unreadableImage: return "error.import.unreadable_image";
    case Code::unsupportedVideo: return "error.import.unsupported_video";
    }
    return "error.import.unreadable_image";
}

std::string MediaImportError::errorDescription() const {
    return withLocalizedArgument(localized(descriptionKey(), "Localizable"), originalFileName);
}

} // namespace tw
